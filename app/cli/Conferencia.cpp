/*
 * Runs the file conference. It compares the file with another file or with the previous period,
 * then writes the tables as text, CSV or PDF. Errors from comparing or writing are printed with
 * the program's prefix and end with kSaidaOpcao. Text and CSV go to standard output unless --saida
 * names a file, and that file is replaced only by renaming a completed temporary beside it.
 */
#include "Conferencia.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ConferenciaComAnterior.h"
#include "conferencia/SaidaConferencia.h"
#ifdef VUDI_COM_PDF
#include "RelatorioPdf.h"
#endif

namespace {

int Falha(const std::string& mensagem) {
  std::fprintf(stderr, "vudirozazezav-cli: %s\n", Visivel(mensagem).c_str());
  return kSaidaOpcao;
}

// "30" or "12,5" (already checked) as a percent.
Currency Limite(const std::optional<std::string>& texto) {
  // 30 percent unless --limite was given; the option parser has already stripped its '%'.
  Currency v(30);
  if (texto) LeDecimal(*texto, v);
  return v;
}

}  // namespace

int ExecutaConferencia(const TOpcoes& o) {
#ifndef VUDI_COM_PDF
  if (o.Formato == "pdf") return Falha("--formato pdf não está disponível: este programa foi compilado sem Qt");
#endif
  const TConferenciaComAnterior r = ConfereComAnterior(*o.Conferencia, o.Comparar, Limite(o.Limite));
  if (!r.Ok()) return Falha(r.Erro);
  if (!r.Observacao.empty()) std::fprintf(stderr, "%s\n", r.Observacao.c_str());

  std::string erro;
  if (o.Formato == "pdf") {
#ifdef VUDI_COM_PDF
    int paginas = 0;
    // --saida is present here because the option parser refuses pdf without it.
    if (!GravaPdfConferencia(r.Atual, r.Tabelas, *o.Saida, erro, &paginas)) return Falha(erro);
    std::printf("Conferência gravada em %s (%d páginas)\n", o.Saida->c_str(), paginas);
#endif
    return kSaidaOk;
  }
  const std::string texto =
      o.Formato == "csv" ? CsvConferencia(r.Atual, r.Tabelas) : TextoConferencia(r.Atual, r.Tabelas);
  if (!o.Saida) {
    std::fwrite(texto.data(), 1, texto.size(), stdout);
    return kSaidaOk;
  }
  // Written beside the target and renamed, so a failure never leaves half a report.
  const std::string temporario = *o.Saida + ".tmp";
  std::error_code ec;
  {
    std::ofstream f(temporario, std::ios::binary);
    f << texto;
    // flush reports a write failure while the stream is still open; the partial temporary is then
    // removed before failing.
    if (!f.flush()) {
      std::filesystem::remove(temporario, ec);
      return Falha("não foi possível gravar \"" + *o.Saida + "\"");
    }
  }
  std::filesystem::rename(temporario, *o.Saida, ec);
  if (ec) {
    std::filesystem::remove(temporario, ec);
    return Falha("não foi possível gravar \"" + *o.Saida + "\"");
  }
  std::printf("Conferência gravada em %s\n", o.Saida->c_str());
  return kSaidaOk;
}

/*
 * Reads a file's conference and hash, then picks what to compare it with. A file the caller names
 * must be readable or the whole result fails, while the archive's previous period is optional and
 * only noted in Observacao. MesesDoArquivoMensal reads each archived month for the month-by-month
 * figures.
 */
#include "ConferenciaComAnterior.h"

#include <algorithm>
#include <filesystem>

#include "ArquivoMensal.h"
#include "HashArquivo.h"
#include "conferencia/ComparacaoConferencia.h"

namespace {
bool Le(const std::string& caminho, TConferencia& c, std::string& erro) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(caminho, ec)) {
    erro = "não foi possível ler o arquivo \"" + caminho + "\"";
    return false;
  }
  c = ConfereArquivoEfd(caminho);
  if (!c.Legivel) {
    erro = c.Erro;
    return false;
  }
  // The hash is taken only after the conference has found the file readable.
  c.Hash = Sha256DoArquivo(caminho);
  return true;
}
}  // namespace

TConferenciaComAnterior ConfereComAnterior(const std::string& arquivo, const std::optional<std::string>& comparar,
                                           Currency limite) {
  TConferenciaComAnterior r;
  if (!Le(arquivo, r.Atual, r.Erro)) return r;
  if (comparar) {
    TConferencia a;
    // If a named file cannot be read, Erro is set and Anterior and Tabelas stay empty.
    if (!Le(*comparar, a, r.Erro)) return r;
    r.Anterior = std::move(a);
  } else {
    const std::filesystem::path p = CaminhoArquivoMensal(r.Atual.Cnpj, PeriodoAnterior(r.Atual.Periodo));
    std::error_code ec;
    std::string erro;
    TConferencia a;
    if (!std::filesystem::is_regular_file(p, ec)) {
      r.Observacao = "Sem o arquivo do período anterior (" + p.string() + "): conferência sem comparação";
    } else if (Le(p.string(), a, erro)) {
      r.Observacao = "Comparando com o período anterior: " + p.string();
      r.Anterior = std::move(a);
    } else {
      r.Observacao = "O arquivo do período anterior não pôde ser lido (" + erro + "): conferência sem comparação";
    }
  }
  // Without a previous file the tables are the current file's own, uncompared.
  r.Tabelas = r.Anterior ? ComparaConferencias(r.Atual, *r.Anterior, limite) : r.Atual.Tabelas;
  return r;
}

std::vector<TMesConferido> MesesDoArquivoMensal(const TConferencia& c) {
  std::vector<TMesConferido> meses;
  for (const auto& [periodo, caminho] : ArquivosMensais(c.Cnpj)) {
    if (periodo == c.Periodo) continue;  // the file at hand stands for its own month
    const TConferencia m = ConfereArquivoEfd(caminho.string());
    // Archived months that cannot be read are dropped without notice.
    if (m.Legivel) meses.push_back({periodo, m.Receita, m.Creditos, m.Recolher});
  }
  meses.push_back({c.Periodo, c.Receita, c.Creditos, c.Recolher});
  std::sort(meses.begin(), meses.end(), [](const auto& a, const auto& b) { return a.Periodo < b.Periodo; });
  return meses;
}

/*
 * Handles --validar, which must be the very first argument: the rest of the command line names one
 * file and may add --json. The file is checked by the EFD validator and its findings are printed,
 * either as JSON or as plain lines with a per-type summary. The exit code tells whether errors
 * were found. PedeValidacao chooses this route before any configuration or option parsing, and
 * ExecutaValidacao does the whole run with no database.
 */
#include "Validar.h"

#include <cstdio>
#include <filesystem>

#include "Opcoes.h"
#include "TextoVisivel.h"
#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"

bool PedeValidacao(const std::vector<std::string>& args) { return !args.empty() && args[0] == "--validar"; }

int ExecutaValidacao(const std::vector<std::string>& args) {
  std::string arquivo;
  bool json = false;
  // The first argument not starting with "--" becomes the file. A second such name, or any option
  // other than --json, stops the run with kSaidaOpcao.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") json = true;
    else if (arquivo.empty() && args[i].rfind("--", 0) != 0) arquivo = args[i];
    else {
      std::fprintf(stderr, "vudirozazezav-cli: opção inválida com --validar: \"%s\"\n", TextoVisivel(args[i]).c_str());
      return kSaidaOpcao;
    }
  }
  if (arquivo.empty()) {
    std::fprintf(stderr, "vudirozazezav-cli: --validar precisa do nome do arquivo\n");
    return kSaidaOpcao;
  }
  std::error_code ec;
  // A missing path, a directory or a path whose status cannot be read all exit with kSaidaOpcao
  // before the validator opens anything.
  if (!std::filesystem::is_regular_file(arquivo, ec)) {
    std::fprintf(stderr, "vudirozazezav-cli: não foi possível ler o arquivo \"%s\"\n", TextoVisivel(arquivo).c_str());
    return kSaidaOpcao;
  }
  const TResultadoValidacao r = ValidaArquivoEfd(arquivo);
  if (!r.Legivel) {
    std::fprintf(stderr, "vudirozazezav-cli: %s\n", TextoVisivel(r.ErroLeitura, 2000).c_str());
    return kSaidaOpcao;
  }
  if (json) {
    std::fputs(JsonValidacao(r).c_str(), stdout);
  } else {
    // Findings quote the file's fields: a hostile file must not drive the terminal.
    for (const std::string& l : MensagensValidacao(r)) std::printf("%s\n", TextoVisivel(l, 2000).c_str());
    for (const std::string& l : ResumoPorTipo(r)) std::printf("%s\n", l.c_str());
    std::printf("%s\n", ResumoValidacao(r).c_str());
  }
  // Only counted errors give kSaidaValidacao. A readable file with zero errors exits 0 even when
  // lines were printed above.
  return r.Erros > 0 ? kSaidaValidacao : kSaidaOk;
}

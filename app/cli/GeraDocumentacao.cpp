// Build tool: writes the manual page and the bash completion of vudirozazezav-cli from its
// options table and help text, with the build-time connection defaults.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "Documentacao.h"
#include "RunOptions.h"
#include "SessaoErp.h"
#include "Versao.h"

namespace {

// Keeps each item's text up to its first space (the whole item when it has none) as the code the
// completion offers.
std::vector<std::string> Codigos(const std::vector<std::string>& itens) {
  std::vector<std::string> c;
  for (const std::string& item : itens) c.push_back(item.substr(0, item.find(' ')));
  return c;
}

bool Grava(const std::string& caminho, const std::string& texto) {
  std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
  out << texto;
  out.close();
  if (!out) std::fprintf(stderr, "gera-documentacao: não foi possível gravar %s\n", caminho.c_str());
  // Checked after close, so an error while flushing the last bytes also counts as a failure.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: gera-documentacao PAGINA.1 COMPLETACAO\n");
    return 2;
  }
  using L = TListasGeracao;
  // The lists' defaults are the layout version at index kVersaoPadrao and the criterio at
  // kCriterioDetalhado.
  const TListasJanela listas{L::Versoes(), L::Criterios(), L::Detalhamentos(), L::Versoes()[L::kVersaoPadrao],
                             L::kCriterioDetalhado};
  const std::string ajuda = TextoAjuda(TAppSettings::BuildTime().Conexao, listas);
  const TValoresDeOpcao valores{{"--versao", L::Versoes()},
                                {"--criterio", Codigos(L::Criterios())},
                                {"--detalhamento", Codigos(L::Detalhamentos())}};
  // && stops at the first failed write, so the completion is not written after a page failure. The
  // exit code is 1 for a write failure and 2 for wrong arguments.
  const bool ok = Grava(argv[1], PaginaDeManual(ajuda, VUDI_VERSAO)) &&
                  Grava(argv[2], CompletacaoBash(TabelaDeOpcoes(), ajuda, valores));
  return ok ? 0 : 1;
}

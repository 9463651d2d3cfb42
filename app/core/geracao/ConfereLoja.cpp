/*
 * Checks the store's tax regime before a run. An empty or non-numeric tp_tributacao refuses the
 * store, while any value other than 1 or 2 only warns.
 */
#include "ConfereLoja.h"

#include "Erro.h"
#include "TextoVisivel.h"

namespace {
std::string Nome(const TLinhaLoja& loja) { return "a loja " + TextoVisivel(loja.Texto("cd_loja")); }
}  // namespace

std::optional<std::string> RecusaConfiguracaoLoja(const TLinhaLoja& loja) {
  if (loja.Texto("tp_tributacao").empty())
    return Nome(loja) + " não tem configurações da empresa (nenhuma linha de empresa com o cd_loja da filial, ou "
                        "empresa.tp_tributacao vazio): o regime de tributação decide quais documentos entram no arquivo";
  try {
    // Called only for its exception: a value that is not a number becomes the refusal, carrying
    // Inteiro's own message.
    loja.Inteiro("tp_tributacao");
  } catch (const Erro& e) {
    return Nome(loja) + ": " + e.what();
  }
  return std::nullopt;
}

std::optional<std::string> AvisoRegimeLoja(const TLinhaLoja& loja) {
  const std::string regime = loja.Texto("tp_tributacao");
  if (regime == "1" || regime == "2") return std::nullopt;
  return "AVISO: " + Nome(loja) + " tem regime de tributação " + TextoVisivel(regime) +
         " em empresa.tp_tributacao (1 lucro presumido, 2 lucro real): as notas de entrada não entram no bloco C";
}

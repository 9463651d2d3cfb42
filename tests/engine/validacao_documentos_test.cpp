// File check of the documents' content: cancelled documents, totals against items, accounts,
// consolidated registers, own series and block M's codes against 0110. Each case is a small
// file; only the findings of these rules are looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"

namespace {
using Linhas = std::vector<std::string>;

std::string L(const std::string& reg, const Linhas& campos) {
  // Builds "|REG|f1|...|fn|": every field, empty ones too, is followed by the delimiter.
  std::string s = "|" + reg + "|";
  for (const std::string& c : campos) s += c + "|";
  return s;
}

// A C100 of 28 fields: the first ten given, the values after them.
std::string C100(const Linhas& ident, const std::string& pis, const std::string& cofins, bool vazio = false) {
  // Ten identifying fields plus these eighteen make the 28; vazio blanks every value, PIS and
  // COFINS included, which the cancelled case uses for the C100 expected to pass.
  Linhas c = ident;
  const Linhas valores = {"100,00", "0", "0,00", "0,00", "100,00", "9", "0,00", "0,00", "0,00", "0,00", "0,00",
                          "0,00", "0,00", "0,00", pis, cofins, "0,00", "0,00"};
  for (const std::string& v : valores) c.push_back(vazio ? "" : v);
  return L("C100", c);
}

std::string C170(const std::string& cst, const std::string& pis, const std::string& cofins, const std::string& conta) {
  // The CST goes to both PIS and COFINS, at 1,6500 and 7,6000 on a base of 100,00, and the account
  // is the last field.
  return L("C170", {"1", "P1", "", "1,00000", "UN", "100,00", "0,00", "0", "000", "5102", "N1", "0,00", "0,00", "0,00",
                    "0,00", "0,00", "0,00", "0", "49", "", "", "", "", cst, "100,00", "1,6500", "", "", pis, cst,
                    "100,00", "7,6000", "", "", cofins, conta});
}

std::vector<std::string> Achados(const Linhas& corpo, const std::string& inicio = "01032024",
                                 const std::string& incTrib = "1") {
  std::string texto = L("0000", {"006", "0", "", "", inicio, "31032024", "EMPRESA TESTE LTDA", "11222333000181", "SP",
                                 "3550308", "", "00", "2"}) + "\r\n";
  texto += L("0110", {incTrib, "1", "1", ""}) + "\r\n";
  texto += L("C010", {"11222333000181", "2"}) + "\r\n";
  for (const std::string& l : corpo) texto += l + "\r\n";
  std::istringstream entrada(texto);
  return MensagensValidacao(ValidaConteudoEfd(entrada), 1000);
}

// The findings that contain `trecho`.
std::vector<std::string> Com(const std::vector<std::string>& achados, const std::string& trecho) {
  std::vector<std::string> out;
  // Plain substring match, so one finding can match several fragments.
  for (const std::string& a : achados)
    if (a.find(trecho) != std::string::npos) out.push_back(a);
  return out;
}

// A fragment of each rule's messages; a finding belongs to these rules when it contains one.
const std::vector<std::string> kRegras = {"cancelado", "soma dos seus itens", "conta contábil obrigatória", "NCM",
                                          "consolida só", "participante é um estabelecimento", "importação",
                                          "três posições", "regime"};

TEST(ValidacaoDocumentos, DocumentoCorretoNaoTemAchadosDessasRegras) {
  // Totals equal the item's 1,65 and 7,60, the account is filled, the series has three positions
  // and block M uses codes the 0110 regime 1 accepts.
  const auto a = Achados({C100({"1", "0", "F1", "55", "00", "001", "123", "", "05032024", "05032024"}, "1,65", "7,60"),
                          C170("01", "1,65", "7,60", "3.01"),
                          L("C190", {"55", "01032024", "31032024", "P1", "10063021", "", "100,00"}),
                          L("C191", {"", "50", "3102", "100,00", "0,00", "100,00", "2,1000", "", "", "2,10", "1.1"}),
                          L("M210", {"01", "100,00", "100,00", "0,00", "0,00", "100,00", "1,6500", "", "", "1,65",
                                     "0,00", "0,00", "", "", "1,65"}),
                          L("M205", {"08", "691201", "1,65"})});
  for (const std::string& r : kRegras) EXPECT_EQ(Com(a, r), std::vector<std::string>{}) << r;
}

TEST(ValidacaoDocumentos, CadaRegraAcusaSeuErro) {
  struct Caso {
    const char* nome;
    Linhas corpo;
    std::string inicio, incTrib;
    std::vector<std::string> esperado;  // "linha N, REG, CAMPO: ..." prefixes of the rule's findings
  };
  const std::vector<Caso> casos = {
      {"cancelado com valores e item",
       {C100({"1", "0", "", "55", "02", "001", "124", "", "", ""}, "", "", true),
        C100({"1", "0", "", "55", "02", "001", "125", "", "", ""}, "1,65", "7,60"), C170("01", "1,65", "7,60", "3.01")},
       "01032024", "1",
       {"linha 5, C100, VL_DOC", "linha 6, C170"}},
      {"totais diferentes dos itens",
       {C100({"1", "0", "F1", "55", "00", "001", "123", "", "05032024", "05032024"}, "1,66", "7,60"),
        C170("01", "1,65", "7,60", "3.01")},
       "01032024", "1", {"linha 4, C100, VL_PIS"}},
      {"conta em branco desde 11/2017",
       {C100({"1", "0", "F1", "55", "00", "001", "123", "", "05032024", "05032024"}, "1,65", "7,60"),
        C170("01", "1,65", "7,60", "")},
       "01032024", "1", {"linha 5, C170, COD_CTA"}},
      {"conta em branco antes de 11/2017",
       {C100({"1", "0", "F1", "55", "00", "001", "123", "", "05032016", "05032016"}, "1,65", "7,60"),
        C170("01", "1,65", "7,60", "")},
       "01032016", "1", {}},
      {"série própria sem três posições",
       {C100({"1", "0", "", "65", "00", "1", "123", "", "05032024", "05032024"}, "0,00", "0,00")},
       "01032024", "1", {"linha 4, C100, SER"}},
      {"consolidação: NCM, modelo e participantes",
       {L("C180", {"55", "01032024", "31032024", "P1", "", "", "100,00"}),
        L("C190", {"04", "01032024", "31032024", "P1", "10063021", "", "100,00"}),
        L("C191", {"11222333000181", "50", "1102", "100,00", "0,00", "100,00", "1,6500", "", "", "1,65", "1.1"}),
        L("C191", {"11444777000161", "50", "3102", "100,00", "0,00", "100,00", "2,1000", "", "", "2,10", "1.1"})},
       "01032024", "1",
       {"linha 4, C180, COD_NCM", "linha 5, C190, COD_MOD", "linha 6, C191, CNPJ_CPF_PART",
        "linha 7, C191, CNPJ_CPF_PART"}},
      {"bloco M de outro regime",
       {L("M210", {"51", "100,00", "100,00", "0,00", "0,00", "100,00", "0,6500", "", "", "0,65", "0,00", "0,00", "",
                   "", "0,65"}),
        L("M205", {"12", "691201", "0,65"}), L("M205", {"08", "810902", "0,65"})},
       "01032024", "1",
       {"linha 4, M210, COD_CONT", "linha 5, M205, NUM_CAMPO", "linha 5, M205, COD_REC", "linha 6, M205, COD_REC"}},
      {"regime cumulativo com código não cumulativo",
       {L("M210", {"01", "100,00", "100,00", "0,00", "0,00", "100,00", "1,6500", "", "", "1,65", "0,00", "0,00", "",
                   "", "1,65"}),
        L("M205", {"08", "691201", "1,65"})},
       "01032024", "2", {"linha 4, M210, COD_CONT", "linha 5, M205, NUM_CAMPO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto achados = Achados(c.corpo, c.inicio, c.incTrib);
    std::vector<std::string> nossos;
    // A finding matching several fragments is kept once, in the order first seen.
    for (const std::string& r : kRegras)
      for (const std::string& a : Com(achados, r))
        if (std::find(nossos.begin(), nossos.end(), a) == nossos.end()) nossos.push_back(a);
    std::vector<std::string> prefixos;
    for (const std::string& a : nossos) {
      // Strips the "(VALIDAÇÃO) " tag by its byte length and keeps the text before the first
      // colon, leaving "linha N, REG, CAMPO".
      const std::string s = a.substr(std::string("(VALIDAÇÃO) ").size());
      prefixos.push_back(s.substr(0, s.find(':')));
    }
    // Both lists are sorted, so the order of findings does not matter, but their count does.
    std::sort(prefixos.begin(), prefixos.end());
    std::vector<std::string> esperado = c.esperado;
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(prefixos, esperado);
  }
}

}  // namespace

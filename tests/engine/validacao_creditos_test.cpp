// The check of a file's credits against its own detail lines, on the fixture month's file with
// one fault at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "validacao/ValidadorEfd.h"

namespace {
std::string Fixture() {
  // Binary mode keeps the file's bytes, CRLF included, exactly as stored.
  std::ifstream f(std::string(TESTS_SOURCE_DIR) + "/fixtures/erp/expected/arquivo_loja001_2024-03.txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The findings of the credit rules only: a changed line also upsets the file's other sums,
// which other tests cover.
std::vector<std::string> AchadosDeCredito(const std::string& texto) {
  std::istringstream entrada(texto);
  std::vector<std::string> out;
  for (const TAchado& a : ValidaConteudoEfd(entrada).Achados)
    if (a.Regra == "credito-dos-detalhes" || a.Regra == "quantidade-vazia" || a.Regra == "saldo-credito-1100")
      out.push_back(a.Mensagem);
  return out;
}

void Troca(std::string& t, const std::string& de, const std::string& para) {
  const size_t p = t.find(de);
  // ASSERT in a void helper returns only from the helper, so the case then runs on the unchanged
  // text and its own expectation fails too; only the first match is replaced.
  ASSERT_NE(p, std::string::npos) << de;
  t.replace(p, de.size(), para);
}
}  // namespace

TEST(ValidacaoCreditos, FixtureMonthHasTheCreditsItsLinesGenerate) {
  // The unchanged month yields no credit findings at all.
  EXPECT_EQ(AchadosDeCredito(Fixture()), std::vector<std::string>{});
}

TEST(ValidacaoCreditos, EachFaultIsNamed) {
  struct Caso {
    const char* nome;
    std::function<void(std::string&)> falha;
    std::vector<std::string> esperado;
  };
  // Each case breaks one field of a consistent file: 5166,86 at 1,65% is 85,253..., rounded to
  // 85,25, and 2000,00 at 9,65% is 193,00. Moving a record to another code or nature gives two
  // findings, one for what the lines generate but cannot find and one for the record nothing
  // generates.
  const std::vector<Caso> casos = {
      {"base de uma natureza",
       [](std::string& t) { Troca(t, "|M105|03|50|2125,00|0,00|2125,00|2125,00|", "|M105|03|50|2125,00|0,00|2125,00|2100,00|"); },
       {"base de NAT_BC_CRED 03 e CST 50 do COD_CRED 101 à alíquota 1,6500 2100,00; os registros somam 2125,00"}},
      {"crédito arredondado de outro modo",
       [](std::string& t) { Troca(t, "|85,25|0,00|0,00|0,00|85,25|", "|85,26|0,00|0,00|0,00|85,26|"); },
       {"crédito COD_CRED 101 à alíquota 1,6500 85,26; os registros geram 85,25"}},
      {"importação como crédito de alíquota básica",
       [](std::string& t) { Troca(t, "|M500|108|", "|M500|101|"); },
       {"os registros com CST de crédito geram o crédito COD_CRED 108 à alíquota 9,6500 (base 2000,00, crédito "
        "193,00), ausente dos M500",
        "crédito COD_CRED 101 à alíquota 9,6500 sem registro com CST de crédito que o gere"}},
      {"natureza sem registro que a gere",
       [](std::string& t) { Troca(t, "|M105|14|50|", "|M105|13|50|"); },
       {"os registros geram a base 1000,00 de NAT_BC_CRED 14 e CST 50 do COD_CRED 101 à alíquota 1,6500, ausente "
        "dos M105",
        "NAT_BC_CRED 13 e CST 50 do COD_CRED 101 à alíquota 1,6500 sem registro com CST de crédito que os gere"}},
      {"quantidades num crédito pelo valor",
       [](std::string& t) { Troca(t, "|M100|101|0|5166,86|1,6500|||", "|M100|101|0|5166,86|1,6500|0,000|0,0000|"); },
       {"campos de quantidade preenchidos num crédito que não é por unidade de produto (COD_CRED 101): devem "
        "ficar vazios"}},
      {"quantidades numa contribuição pelo valor",
       [](std::string& t) { Troca(t, "|1,6500|||42,50|", "|1,6500|0,000|0,0000|42,50|"); },
       {"campos de quantidade preenchidos numa contribuição apurada pelo valor (COD_CONT 01): devem ficar vazios"}},
      {"saldo sem controle de créditos",
       [](std::string& t) { Troca(t, "|1100|032024|01||108|", "|1100|022024|01||108|"); },
       {"saldo de crédito 42,00 do COD_CRED 108 sem 1100 do período que o leve aos períodos seguintes"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh copy per case, so faults never add up.
    std::string t = Fixture();
    c.falha(t);
    // Messages are compared in full and in order, so an extra or reordered finding fails the case.
    EXPECT_EQ(AchadosDeCredito(t), c.esperado);
  }
}

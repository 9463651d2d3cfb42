// The file check's rules one by one: the small valid file with a fault put in by hand, and a near
// case without it. Each case looks only at the findings of the rules it is about, so a rule added
// later does not change it; the findings are compared by line, register, field and rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ArquivoEfdTeste.h"
#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"
#include "validacao/VerificacaoEfd.h"

namespace {
using namespace arquivo_teste;

std::string Local(const TAchado& a) {
  std::string s = a.Linha > 0 ? "linha " + std::to_string(a.Linha) : "arquivo";
  if (!a.Reg.empty()) s += ", " + a.Reg;
  if (!a.Campo.empty()) s += ", " + a.Campo;
  return s + " [" + std::string(a.Regra) + "]";
}

// Keeps only the findings whose rule is in the case's set, in the order the validator produced
// them. An expected list must follow that order, and findings of other rules never make a case
// fail.
std::vector<std::string> AchadosDe(const TResultadoValidacao& r, const std::set<std::string_view>& regras) {
  std::vector<std::string> out;
  for (const TAchado& a : r.Achados)
    if (regras.count(a.Regra)) out.push_back(Local(a));
  return out;
}

// One rule case: a name for the failure message, the rules whose findings are compared, an edit
// applied to a fresh copy of the base lines, and the exact located findings those rules must give.
struct Caso {
  const char* nome;
  std::set<std::string_view> regras;
  // Edits the lines in place. The lambdas may capture the test's helpers by reference because
  // Confere runs them before the test body returns.
  std::function<void(Linhas&)> falha;
  std::vector<std::string> esperado;  // empty: the near case the rule must leave alone
};

// Each case starts from its own Base() copy, so edits never leak into the next case. The file is
// assembled with Monta, validated, filtered to the case's rules and compared as a whole vector. A
// missing, extra or reordered finding therefore fails, with the case name in the message.
void Confere(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    Linhas corpo = Base();
    c.falha(corpo);
    EXPECT_EQ(AchadosDe(Valida(Monta(corpo)), c.regras), c.esperado) << c.nome;
  }
}

void Depois(Linhas& l, const std::string& prefixo, std::vector<std::string> novas) {
  const auto it = std::find_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefixo, 0) == 0; });
  // An ASSERT in a void helper returns only from Depois, so the test goes on without the insertion
  // but is already marked failed, with the missing prefix in the message.
  ASSERT_NE(it, l.end()) << prefixo;
  l.insert(it + 1, novas.begin(), novas.end());
}

// A C175 with the same CFOP 1102 and CST 50 as the base purchase item, so it conflicts with no
// operation rule and only the rules under test react to it.
const std::string kC175 = "|C175|1102|100,00||50|100,00|1,6500|||1,65|50|100,00|7,6000|||7,60|3.01||";
// kM215 and kM615 differ only in the register name, so together they form a matching adjustment
// and its counterpart. Their DT_REF 01022024 is not the 05032024 the own-month case uses, which is
// why the period rule accepts them.
const std::string kM215 = "|M215|1|10,00|01|123||01022024|3.01|11222333000181||";
const std::string kM615 = "|M615|1|10,00|01|123||01022024|3.01|11222333000181||";
// A 1050 with the same date and CNPJ as kM215 and kM615, added only in the case where the
// adjustments must come with it.
const std::string k1050 = "|1050|01022024|01|11222333000181|10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||";
}  // namespace

TEST(ValidacaoRegras, OperacaoDoDocumentoContraSeusItens) {
  Confere({
      {"CST de saída numa compra", {"cst-operacao"}, [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|50|", "|49|100,00|1,6500|||1,65|01|"); },
       {"linha 17, C170, CST_PIS [cst-operacao]", "linha 17, C170, CST_COFINS [cst-operacao]"}},
      {"CST 98 e 99 numa compra", {"cst-operacao"}, [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|50|", "|98|100,00|1,6500|||1,65|99|"); }, {}},
      {"venda com CST e CFOP de entrada", {"cst-operacao", "cfop-operacao"}, [](Linhas& l) { Troca(l, "|C100|0|1|", "|C100|1|1|"); },
       {"linha 17, C170, CST_PIS [cst-operacao]", "linha 17, C170, CST_COFINS [cst-operacao]", "linha 17, C170, CFOP [cfop-operacao]"}},
      {"CFOP de saída numa compra", {"cfop-operacao"}, [](Linhas& l) { Troca(l, "|000|1102|", "|000|5102|"); },
       {"linha 17, C170, CFOP [cfop-operacao]"}},
      {"CFOP interestadual de entrada numa compra", {"cfop-operacao"}, [](Linhas& l) { Troca(l, "|000|1102|", "|000|2102|"); }, {}},
      {"C175 de saída sob uma compra", {"cst-operacao", "cfop-operacao"},
       [](Linhas& l) { Depois(l, "|C170|", {"|C175|5102|100,00||01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|3.01||"}); },
       {"linha 18, C175, CST_PIS [cst-operacao]", "linha 18, C175, CST_COFINS [cst-operacao]", "linha 18, C175, CFOP [cfop-operacao]"}},
  });
}

TEST(ValidacaoRegras, IcmsNaBaseDoCreditoDaCompra) {
  // Builds an edit that gives the item an ICMS of 18,00 on 100,00 and then sets both credit bases
  // to the given value. The base is captured by value because the returned lambda runs after
  // comIcms has returned.
  const auto comIcms = [](const std::string& base) {
    return [base](Linhas& l) {
      Troca(l, "|1102|N1|0,00|0,00|0,00|", "|1102|N1|100,00|18,0000|18,00|");
      Troca(l, "|50|100,00|1,6500|||1,65|50|100,00|", "|50|" + base + "|1,6500|||1,65|50|" + base + "|");
    };
  };
  // With 100,00 the ICMS stays in the PIS base and VL_BC_PIS is flagged, while 82,00 is 100,00
  // minus the 18,00 of ICMS and passes. CFOPs 3102 and 1202 are left out of the rule. A document
  // freight of 18,00, in the field after IND_FRT, covers the ICMS kept in the base; 10,00 does
  // not.
  Confere({
      {"ICMS deixado na base", {"base-credito-icms"}, comIcms("100,00"), {"linha 17, C170, VL_BC_PIS [base-credito-icms]"}},
      {"base sem o ICMS", {"base-credito-icms"}, comIcms("82,00"), {}},
      {"importação fica de fora", {"base-credito-icms"},
       [&](Linhas& l) { comIcms("100,00")(l); Troca(l, "|000|1102|", "|000|3102|"); }, {}},
      {"devolução de venda fica de fora", {"base-credito-icms"},
       [&](Linhas& l) { comIcms("100,00")(l); Troca(l, "|000|1102|", "|000|1202|"); }, {}},
      {"frete do documento na base", {"base-credito-icms"},
       [&](Linhas& l) { comIcms("100,00")(l); Troca(l, "|100,00|9|0,00|0,00|0,00|", "|100,00|9|18,00|0,00|0,00|"); }, {}},
      {"frete do documento não cobre o ICMS", {"base-credito-icms"},
       [&](Linhas& l) { comIcms("100,00")(l); Troca(l, "|100,00|9|0,00|0,00|0,00|", "|100,00|9|10,00|0,00|0,00|"); },
       {"linha 17, C170, VL_BC_PIS [base-credito-icms]"}},
  });
}

TEST(ValidacaoRegras, ChavesUnicasSobOMesmoPai) {
  // A whole M210 reused as the repeat; substr(8) drops "|M210|01", so the same line can be
  // rewritten with code 02.
  const std::string m210 = "|M210|01|200,00|200,00|0,00|0,00|200,00|1,6500|||3,30|0,00|0,00|||3,30|";
  Confere({
      {"C175 repetido (alíquota escrita de outro jeito)", {"unico-c175"},
       [&](Linhas& l) { Depois(l, "|C170|", {kC175, "|C175|1102|50,00||50|50,00|1,65|||0,83|50|50,00|7,6|||3,80|3.01||"}); },
       {"linha 19, C175, CFOP [unico-c175]"}},
      {"C175 de outro CFOP", {"unico-c175"},
       [&](Linhas& l) { Depois(l, "|C170|", {kC175, "|C175|2102|50,00||50|50,00|1,65|||0,83|50|50,00|7,6|||3,80|3.01||"}); }, {}},
      {"M210 repetido", {"unico-m210"}, [&](Linhas& l) { Depois(l, "|M210|", {m210}); }, {"linha 33, M210, COD_CONT [unico-m210]"}},
      {"M210 de outro código", {"unico-m210"}, [&](Linhas& l) { Depois(l, "|M210|", {"|M210|02" + m210.substr(8)}); }, {}},
      {"M400 repetido", {"unico-m400"}, [](Linhas& l) { Depois(l, "|M210|", {"|M400|06|50,00|||", "|M400|06|10,00|||"}); },
       {"linha 34, M400, CST_PIS [unico-m400]"}},
      {"M410 repetido e não repetido", {"unico-m410"},
       [](Linhas& l) { Depois(l, "|M210|", {"|M400|06|60,00|||", "|M410|999|40,00|||", "|M410|999|10,00|||", "|M410|999|10,00||OUTRA|"}); },
       {"linha 35, M410, NAT_REC [unico-m410]"}},
      {"M105 repetido", {"unico-m105"}, [](Linhas& l) { Depois(l, "|M105|", {"|M105|01|50|0,00|||0,00||||"}); },
       {"linha 31, M105, NAT_BC_CRED [unico-m105]"}},
      {"M105 de outro CST", {"unico-m105"}, [](Linhas& l) { Depois(l, "|M105|", {"|M105|01|51|0,00|||0,00||||"}); }, {}},
      {"item com o número de outro", {"num-item"}, [](Linhas& l) { Depois(l, "|C170|", {"|C170|001" + Base()[14].substr(7)}); },
       {"linha 18, C170, NUM_ITEM [num-item]"}},
      {"itens 1 e 2", {"num-item"}, [](Linhas& l) { Depois(l, "|C170|", {"|C170|2" + Base()[14].substr(7)}); }, {}},
      // Past 16 lines under one parent the keys move to a hash table; the next parent starts afresh.
      {"documento de 20 itens com três repetidos, e outro documento", {"num-item"},
       [](Linhas& l) {
         std::vector<std::string> itens;
         for (const char* n : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18",
                               "19", "20", "1", "3", "19"})
           itens.push_back("|C170|" + std::string(n) + Base()[14].substr(7));
         itens.push_back(Base()[13]);
         itens.push_back(Base()[14]);
         Depois(l, "|C170|", itens);
       },
       {"linha 37, C170, NUM_ITEM [num-item]", "linha 38, C170, NUM_ITEM [num-item]", "linha 39, C170, NUM_ITEM [num-item]"}},
  });
}

TEST(ValidacaoRegras, DocumentosRepetidos) {
  // c100 is the base C100, and outro rewrites the first occurrence of a piece of it. semChave is
  // the piece from model 55 through the access key, so replacing it gives a copy with another
  // series or number and an empty key.
  const std::string c100 = Base()[13];
  const auto outro = [&](const std::string& de, const std::string& para) {
    std::string s = c100;
    s.replace(s.find(de), de.size(), para);
    return s;
  };
  const std::string semChave = "|55|00|1|123|35240311444777000161550010000001231123456788|";
  // An exact copy breaks both rules, and the key finding is listed first. Series 001 against 1
  // with no key still counts as the same document, while number 124 does not. Setting the C100's
  // first two fields to 1 and 0 makes the copy the company's own note, which does not repeat the
  // supplier's note with the same number.
  Confere({
      {"o mesmo C100 duas vezes", {"documento-repetido", "documento-chave-repetida"},
       [&](Linhas& l) { Depois(l, "|C170|", {c100}); },
       {"linha 18, C100, CHV_NFE [documento-chave-repetida]", "linha 18, C100, NUM_DOC [documento-repetido]"}},
      {"mesmo número e série escrita 001, sem chave", {"documento-repetido", "documento-chave-repetida"},
       [&](Linhas& l) { Depois(l, "|C170|", {outro(semChave, "|55|00|001|123||")}); }, {"linha 18, C100, NUM_DOC [documento-repetido]"}},
      {"outro número", {"documento-repetido", "documento-chave-repetida"},
       [&](Linhas& l) { Depois(l, "|C170|", {outro(semChave, "|55|00|1|124||")}); }, {}},
      {"nota própria com o número da do fornecedor", {"documento-repetido"},
       [&](Linhas& l) { Depois(l, "|C170|", {outro("|C100|0|1|F1|55|00|1|123|35240311444777000161550010000001231123456788|", "|C100|1|0|F1|55|00|1|123||")}); }, {}},
  });
}

TEST(ValidacaoRegras, CodigosRepetidosNoBloco0) {
  Confere({
      {"participante repetido", {"codigo-repetido"}, [](Linhas& l) { Depois(l, "|0150|", {"|0150|F1|OUTRO|01058|11444777000161|||||||||"}); },
       {"linha 7, 0150, COD_PART [codigo-repetido]"}},
      {"conta repetida", {"codigo-repetido"}, [](Linhas& l) { Depois(l, "|0500|", {"|0500|01012024|04|A|5|3.01|CONTA|||"}); },
       {"linha 11, 0500, COD_CTA [codigo-repetido]"}},
      {"o mesmo código em outro estabelecimento", {"codigo-repetido"},
       [](Linhas& l) { Depois(l, "|0400|", {"|0140|002|LOJA 002|11222333000262|SP||3550308|||", "|0150|F1|FORNECEDOR|01058|11444777000161|||||||||"}); }, {}},
  });
}

// A finding about a code is at the line that defines it, not at the first line of its kind.
TEST(ValidacaoRegras, CadaAchadoNaLinhaDoSeuRegistro) {
  Confere({
      {"três contas e dois participantes sem uso", {"codigo-nao-usado"},
       [](Linhas& l) {
         Depois(l, "|0150|", {"|0150|F2|OUTRO|01058|11444777000161|||||||||", "|0150|F3|OUTRO|01058|11444777000161|||||||||"});
         Depois(l, "|0500|", {"|0500|01012024|04|A|5|3.02|OUTRA|||", "|0500|01012024|04|A|5|3.03|OUTRA|||"});
       },
       {"linha 7, 0150 [codigo-nao-usado]", "linha 8, 0150 [codigo-nao-usado]", "linha 13, 0500 [codigo-nao-usado]",
        "linha 14, 0500 [codigo-nao-usado]"}},
  });
}

TEST(ValidacaoRegras, ValoresImpossiveisECodificacao) {
  // A negative VL_DESC and a four-digit NUM_ITEM are refused, and so is a VL_DOC with 16 integer
  // digits even though the field has no width. UTF-8 text in two registers gives a single finding,
  // on the first of them, while the Windows-1252 text gives none.
  Confere({
      {"desconto negativo", {"campo-negativo"}, [](Linhas& l) { Troca(l, "|100,00|0,00|0|000|", "|100,00|-5,00|0|000|"); },
       {"linha 17, C170, VL_DESC [campo-negativo]"}},
      {"número com dígitos a mais", {"campo-numero"}, [](Linhas& l) { Troca(l, "|1|P1||", "|1000|P1||"); },
       {"linha 17, C170, NUM_ITEM [campo-numero]"}},
      {"valor de 16 dígitos num campo sem largura", {"campo-numero"}, [](Linhas& l) { Troca(l, "|05032024|100,00|", "|05032024|1234567890123456,00|"); },
       {"linha 16, C100, VL_DOC [campo-numero]"}},
      {"texto em UTF-8 em duas linhas", {"codificacao"},
       [](Linhas& l) { Troca(l, "|FORNECEDOR|", "|FORNECEDOR S\xC3\x83O PAULO|"); Troca(l, "|PRODUTO|", "|PRODU\xC3\x87\xC3\x83O|"); },
       {"linha 6 [codificacao]"}},
      {"texto em Windows-1252", {"codificacao"}, [](Linhas& l) { Troca(l, "|FORNECEDOR|", "|FORNECEDOR S\xC3O PAULO|"); }, {}},
  });
}

TEST(ValidacaoRegras, ArredondamentoDoDetalhe) {
  Confere({
      {"dez centavos a mais", {"arredondamento", "arredondamento-centavo"}, [](Linhas& l) { Troca(l, "|1,6500|||1,65|", "|1,6500|||1,75|"); },
       {"linha 17, C170, VL_PIS [arredondamento]"}},
      {"um centavo a menos", {"arredondamento", "arredondamento-centavo"}, [](Linhas& l) { Troca(l, "|7,6000|||7,60|3.01|", "|7,6000|||7,59|3.01|"); },
       {"linha 17, C170, VL_COFINS [arredondamento-centavo]"}},
      {"empate arredondado para baixo", {"arredondamento-centavo"}, [](Linhas& l) { Troca(l, "|1,6500|||1,65|", "|1,6450|||1,64|"); },
       {"linha 17, C170, VL_PIS [arredondamento-centavo]"}},
      {"empate arredondado para cima", {"arredondamento", "arredondamento-centavo"}, [](Linhas& l) { Troca(l, "|1,6500|||1,65|", "|1,6450|||1,65|"); }, {}},
      {"consolidado", {"arredondamento"}, [](Linhas& l) { Troca(l, "|1,6500|||3,30|3.01|", "|1,6500|||3,50|3.01|"); },
       {"linha 19, C181, VL_PIS [arredondamento]"}},
      // Exact ties that a binary double puts just below the half cent.
      {"850,00 × 1,65% = 14,025 → 14,03", {"arredondamento", "arredondamento-centavo"},
       [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|", "|50|850,00|1,6500|||14,03|"); }, {}},
      {"850,00 × 1,65% informado 14,02", {"arredondamento", "arredondamento-centavo"},
       [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|", "|50|850,00|1,6500|||14,02|"); },
       {"linha 17, C170, VL_PIS [arredondamento-centavo]"}},
      {"100,50 × 1% = 1,005 → 1,01", {"arredondamento", "arredondamento-centavo"},
       [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|", "|50|100,50|1,0000|||1,01|"); }, {}},
      {"1,000 × 1,0050 por unidade = 1,01", {"arredondamento", "arredondamento-centavo"},
       [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|", "|50|||1,000|1,0050|1,01|"); }, {}},
      {"1,000 × 1,0050 por unidade informado 1,00", {"arredondamento", "arredondamento-centavo"},
       [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|", "|50|||1,000|1,0050|1,00|"); },
       {"linha 17, C170, VL_PIS [arredondamento-centavo]"}},
      {"produto além de qualquer valor", {"arredondamento", "arredondamento-centavo"},
       [](Linhas& l) { Troca(l, "|50|100,00|1,6500|||1,65|", "|50|1000000000,00|99999999,0000|||1,65|"); },
       {"linha 17, C170, VL_PIS [arredondamento]"}},
  });
  // The message tells a tie from a plain difference.
  Linhas l = Base();
  // Reuses the tie case, where 1,64 is written for 1,645, to check the message text and that the
  // finding is a warning, not an error.
  Troca(l, "|1,6500|||1,65|", "|1,6450|||1,64|");
  const TResultadoValidacao r = Valida(Monta(l));
  // Looks up the first arredondamento-centavo finding. The ASSERT stops the test if there is none,
  // so it->Mensagem is never read from end().
  const auto it = std::find_if(r.Achados.begin(), r.Achados.end(), [](const TAchado& a) { return a.Regra == "arredondamento-centavo"; });
  ASSERT_NE(it, r.Achados.end());
  EXPECT_EQ(it->Mensagem, "VL_PIS 1,64 ≠ VL_BC_PIS 100,00 × ALIQ_PIS_PERC 1,6450% = 1,65: o valor exato termina em meio centavo "
                          "(empate ,xx5) e foi arredondado para baixo; arredonde à metade para cima");
  EXPECT_EQ(it->Severidade, TSeveridade::Aviso);
}

TEST(ValidacaoRegras, AjustesDaBaseDeCalculo) {
  const auto emM = [](std::vector<std::string> m210, std::vector<std::string> m610) {
    return [m210, m610](Linhas& l) {
      Depois(l, "|M210|", m210);
      Depois(l, "|M610|", m610);
    };
  };
  // A lone M215, or an M615 of another value (11,00 against 10,00), breaks the pair and flags each
  // unmatched line. DT_REF 05032024 in both lines flags each of them, while kM215 and kM615 are
  // accepted. Only the M215 line carries the 1050 finding. The last case changes the 1001's second
  // field from 1 to 0 and adds k1050 after it.
  Confere({
      {"M215 sem M615", {"ajuste-bc-par"}, emM({kM215}, {}), {"linha 33, M215, COD_AJ_BC [ajuste-bc-par]"}},
      {"M615 de outro valor", {"ajuste-bc-par"}, emM({kM215}, {"|M615|1|11,00|01|123||01022024|3.01|11222333000181||"}),
       {"linha 33, M215, COD_AJ_BC [ajuste-bc-par]", "linha 38, M615, COD_AJ_BC [ajuste-bc-par]"}},
      {"M215 e M615 do mesmo ajuste", {"ajuste-bc-par"}, emM({kM215}, {kM615}), {}},
      {"cancelamento do próprio mês ajustado", {"ajuste-bc-periodo"},
       emM({"|M215|1|10,00|01|123||05032024|3.01|11222333000181||"}, {"|M615|1|10,00|02|123||05032024|3.01|11222333000181||"}),
       {"linha 33, M215, DT_REF [ajuste-bc-periodo]", "linha 38, M615, DT_REF [ajuste-bc-periodo]"}},
      {"cancelamento de mês anterior", {"ajuste-bc-periodo"}, emM({kM215}, {kM615}), {}},
      {"ajustes sem 1050", {"ajuste-bc-1050"}, emM({kM215}, {kM615}), {"linha 33, M215 [ajuste-bc-1050]"}},
      {"ajustes com 1050", {"ajuste-bc-1050"}, [&](Linhas& l) { emM({kM215}, {kM615})(l); Troca(l, "|1001|1|", "|1001|0|"); Depois(l, "|1001|", {k1050}); }, {}},
  });
}

TEST(ValidacaoRegras, IdentificadoresDasRegras) {
  std::set<std::string_view> ids;
  // Every rule needs a non-empty id and description, and inserting each id into a set fails on a
  // repeat.
  for (const TRegraEfd* r : RegrasEfd()) {
    EXPECT_FALSE(r->Id.empty());
    EXPECT_FALSE(r->Descricao.empty()) << r->Id;
    EXPECT_TRUE(ids.insert(r->Id).second) << "regra repetida: " << r->Id;
  }
  // Every finding names one of them, in the text and in JSON.
  Linhas l = Base();
  // CFOP 5102 on the purchase item yields exactly three errors: the CFOP error, listed first, and
  // the two credit errors noted below.
  Troca(l, "|000|1102|", "|000|5102|");
  const TResultadoValidacao r = Valida(Monta(l));
  // Its M100/M500 credit is no longer generated by any item either: two more errors, further down.
  ASSERT_EQ(r.Erros, 3);
  EXPECT_EQ(MensagensValidacao(r)[0], "(VALIDAÇÃO) linha 17, C170, CFOP: CFOP 5102 de saída num documento de entrada (C100 da linha 16, "
                                      "IND_OPER 0): use um CFOP que comece por 1, 2 ou 3 [cfop-operacao]");
  // The JSON is searched for fragments rather than compared whole. Only the finding's location
  // keys and the end of its message with the rule id are pinned.
  const std::string json = JsonValidacao(r);
  EXPECT_NE(json.find("{\"linha\":17,\"registro\":\"C170\",\"campo\":\"CFOP\""), std::string::npos) << json;
  EXPECT_NE(json.find("use um CFOP que comece por 1, 2 ou 3\",\"regra\":\"cfop-operacao\"}"), std::string::npos) << json;
}

// The fixture month's file as the generation writes it passes every rule.
TEST(ValidacaoRegras, ArquivoDoMesDeReferenciaSemErros) {
  // Reads the expected output file under TESTS_SOURCE_DIR. It must be readable before its error
  // count means anything.
  const TResultadoValidacao r = ValidaArquivoEfd(TESTS_SOURCE_DIR "/fixtures/erp/expected/arquivo_loja001_2024-03.txt");
  ASSERT_TRUE(r.Legivel);
  std::string erros;
  // Gathers only Erro findings, with location and message, so a failure prints them; warnings do
  // not fail this test.
  for (const TAchado& a : r.Achados)
    if (a.Severidade == TSeveridade::Erro) erros += Local(a) + ": " + a.Mensagem + "\n";
  EXPECT_EQ(r.Erros, 0) << erros;
}

// The company's file: the head office in 0000, every X010 an establishment of 0140 (once per
// block) and every own NF-e/NFC-e key agreeing with its C010, its 0140 and its C100.
TEST(ValidacaoRegras, EstabelecimentosEChavesPropriasDoArquivo) {
  const std::string propria = "|C100|1|0||55|00|001|124|35240311222333000181550010000001241000001240|05032024|05032024|100,00|0|0,00|"
                              "0,00|100,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|1,65|7,60|0,00|0,00|";
  const auto comChave = [propria](const std::string& chave) {
    return [propria, chave](Linhas& l) {
      std::string c = propria;
      c.replace(c.find("35240311222333000181550010000001241000001240"), 44, chave);
      Depois(l, "|C170|", {c});
    };
  };
  // All three rules apply to every case, so each case also shows that the two other rules stay
  // silent.
  const std::set<std::string_view> regras{"matriz-0000", "estabelecimento-x010", "chave-propria"};
  Confere({
      {"NF-e própria de acordo", regras, comChave("35240311222333000181550010000001241000001240"), {}},
      {"sem chave", regras, comChave(""), {"linha 18, C100, CHV_NFE [chave-propria]"}},
      {"número inutilizado, sem chave", regras,
       [&](Linhas& l) { comChave("")(l); Troca(l, "|C100|1|0||55|00|", "|C100|1|0||55|05|"); }, {}},
      {"chave de outro estabelecimento", regras, comChave("35240311222333000262550010000001241000001243"),
       {"linha 18, C100, CHV_NFE [chave-propria]"}},
      {"chave de outra UF", regras, comChave("33240311222333000181550010000001241000001246"),
       {"linha 18, C100, CHV_NFE [chave-propria]"}},
      {"chave de outro modelo", regras, comChave("35240311222333000181650010000001241000001243"),
       {"linha 18, C100, CHV_NFE [chave-propria]"}},
      {"chave de outra série", regras, comChave("35240311222333000181550020000001241000001247"),
       {"linha 18, C100, CHV_NFE [chave-propria]"}},
      {"chave de outro número", regras, comChave("35240311222333000181550010000001251000001248"),
       {"linha 18, C100, CHV_NFE [chave-propria]"}},
      {"C010 fora do 0140", regras, [](Linhas& l) { Troca(l, "|C010|11222333000181|", "|C010|11222333000262|"); },
       {"linha 15, C010, CNPJ [estabelecimento-x010]"}},
      {"C010 de outra raiz", regras, [](Linhas& l) { Troca(l, "|C010|11222333000181|", "|C010|99888777000100|"); },
       {"linha 15, C010, CNPJ [estabelecimento-x010]", "linha 15, C010, CNPJ [estabelecimento-x010]"}},
      {"dois C010 do mesmo CNPJ", regras, [](Linhas& l) { Depois(l, "|C170|", {"|C010|11222333000181|2|"}); },
       {"linha 18, C010, CNPJ [estabelecimento-x010]"}},
      {"0000 de uma filial", regras,
       [](Linhas& l) {
         Troca(l, "|EMPRESA TESTE LTDA|11222333000181|", "|EMPRESA TESTE LTDA|11222333000262|");
       },
       {"linha 1, 0000, CNPJ [matriz-0000]"}},
  });
}

#include <gtest/gtest.h>

#include <algorithm>

#include "support/JanelaErp.h"
#include "support/OpcoesMarco2024.h"

namespace {
struct Bloco0Extracao : JanelaErp {
  // Block 0 lines of the file after "Inicio" and "Bloco 0".
  std::vector<std::string> Bloco0() {
    frm->btnInicioClick();
    frm->btnB_0Click();
    return FileLines(Gravado());
  }
};
}  // namespace

TEST_F(Bloco0Extracao, BlockFromTheFixture) {
  Open();
  // Block 0 of store 001 for March 2024, as the seed gives it: the company header, the
  // accountant, the regime, the three establishments of the company, participants (a foreign one without
  // municipality), units once each, items (a variant found through grade, services with rate
  // 0), operation natures with the store prefix, the advance payment note and the accounts.
  const std::vector<std::string> expected = SplitCrLf(ReadErpFixture("expected/bloco0_loja001_2024-03.txt"), nullptr);
  ASSERT_EQ(expected.size(), 53u);

  EXPECT_EQ(Bloco0(), expected);
  // Only the note that no earlier month's file carries credit balances and the own CT-e without values.
  ASSERT_EQ(frm->memoError.Lines.size(), 2u);
  EXPECT_EQ(frm->memoError.Lines[0].rfind("Saldos de créditos: não há arquivo de 02/2024", 0), 0u)
      << frm->memoError.Lines[0];
  EXPECT_EQ(frm->memoError.Lines[1], kAvisoCteMarco2024);
  EXPECT_EQ(host.captions.back(), "Registro 0450 - Tabela de Informação Complementar do Documento Fiscal");
}

TEST_F(Bloco0Extracao, FallbacksAndOptions) {
  // An item moved in the period that is neither a product nor a variant; a unit of an item
  // left empty; no advance payment record; a company activity the layout lists as "other".
  Sql("update nfentit set cd_mat = '999999' where cd_mat = '000107'");
  Sql("update nfitem set nm_unid = '' where cd_mat = '000101'");
  Sql("update nfentit set un_prod = '' where cd_mat = '000101'");
  Sql("delete from nfentantec");
  Sql("update empresa set tp_ativvudirozazezav = 9");
  Open();
  frm->RadioGroup1.ItemIndex = 0;  // consolidated: no operation natures
  frm->RadioGroup3.ItemIndex = 1;
  auto lines = Bloco0();
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("|0200|999999||999999||UN|00|10000000||||0,00|"));
  // A purchase item without a unit is kept in its product's, as its C170 says.
  EXPECT_TRUE(has("|0200|000101|ARROZ TIPO 1 5KG|000101||PCT|00|10063021||10||7,00|"));
  EXPECT_EQ(lines[0], "|0000|006|0|||01032024|31032024|LOJA CENTRO|12345678000195|SP|3550308||00|9|");
  EXPECT_TRUE(has("|0110|1|1|1||"));
  // Only the nature of the producer's invoice, which the consolidated method lists one by one.
  std::vector<std::string> naturezas;
  for (auto& l : lines) {
    if (l.substr(0, 6) == "|0400|") naturezas.push_back(l);
    EXPECT_NE(l.substr(0, 6), "|0450|");
  }
  EXPECT_EQ(naturezas, std::vector<std::string>{"|0400|0011102|COMPRA PARA COMERCIALIZACAO|"});
}

TEST_F(Bloco0Extracao, FailuresStopTheBlock) {
  Sql("update contador set cd_municipio = ''");
  Open();
  frm->btnInicioClick();
  try {
    frm->btnB_0Click();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("MARIA DA SILVA"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(frm->btnB_0.Enabled);
  EXPECT_TRUE(frm->btnB_C.Enabled);

  Sql("update contador set cd_municipio = '3550308'");
}

// An account row with a code outside the layout's lists never stops the file: it is named and left out.
TEST_F(Bloco0Extracao, ABadAccountRowIsReportedAndLeftOut) {
  Sql("update contascontabeis set COD_NAT_CC = '07' where cod_cta = '1'");
  Open();
  const auto linhas = Bloco0();
  EXPECT_TRUE(std::none_of(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("|0500|", 0) == 0 && l.find("|1|") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const std::string& l) { return l.rfind("|0500|", 0) == 0; }));
  const auto& erros = frm->memoError.Lines;
  EXPECT_NE(std::find_if(erros.begin(), erros.end(),
                         [](const std::string& m) {
                           return m.find("a conta contábil \"1\" (contascontabeis, cnpj_est 12345678000195): Valor "
                                         "informado [07] deve estar entre (01,02,03,04,05 e 09); a conta ficou fora do "
                                         "registro 0500") != std::string::npos;
                         }),
            erros.end());
}

TEST_F(Bloco0Extracao, ErpValuesThatOutgrowTheOldWorkingTables) {
  // A 13-digit barcode as item code, a CFOP stored with a dot, a "|" and a long name of a
  // participant, a foreign participant without municipality and a country code of five digits.
  Sql("update material set cd_mat = '7891234567895' where cd_mat = '000107'");
  Sql("update nfentit set cd_mat = '7891234567895' where cd_mat = '000107'");
  Sql("update nfitem set cd_mat = '7891234567895' where cd_mat = '000107'");
  Sql("update forn set nm_forn = 'DISTRIBUIDORA ALFA | FILIAL MOOCA COMERCIO DE ALIMENTOS E BEBIDAS EM GERAL LTDA', cd_pais = '01058' where cd_forn = '11122233000183'");
  Sql("update forn set cd_cid = '' where cd_pais <> '1058' and cd_pais <> '01058'");
  Sql("update cliente set cd_cid = 'EXTERIOR' where cd_pais <> '1058' and cd_pais <> '01058'");
  Sql("update cfop set nr_cfop = '5.102' where nr_cfop = '5102'");
  Open();
  auto lines = Bloco0();
  auto has = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("|0200|7891234567895|SABAO EM PO 1KG|7891234567895|"));
  EXPECT_TRUE(has("|0150|11122233000183|DISTRIBUIDORA ALFA  FILIAL MOOCA COMERCIO DE ALIMENTOS E BEBIDAS EM GERAL LTDA|01058|"));
  EXPECT_TRUE(has("|0150|EX0001|EXPORTADORA ANDINA S.A.|0639|||||"));
  EXPECT_TRUE(has("|0400|0015.102|"));
  // The "|" of the name was dropped: every 0150 line keeps its 14 delimiters.
  for (auto& l : lines)
    if (l.rfind("|0150|", 0) == 0) {
      EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 14) << l;
    }
}

TEST_F(Bloco0Extracao, BrazilianParticipantWithoutMunicipalityStops) {
  Sql("update forn set cd_cid = '' where cd_forn = '11122233000183'");
  Open();
  frm->btnInicioClick();
  try {
    frm->btnB_0Click();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("11122233000183"), std::string::npos) << e.what();
  }
}

// Block C by consolidation on the fixture month: store 001, "Indicador da Apuração" consolidated
// with the consolidated criterion, the whole run as the run context does it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Erro.h"
#include "Geracao.h"
#include "validacao/ValidadorEfd.h"
#include "support/BlocoMLido.h"
#include "support/ErpDatabase.h"
#include "support/OpcoesMarco2024.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"

namespace {

struct BlocoCConsolidado : ::testing::Test {
  std::optional<ErpDatabase> erp;
  TempDir dir;
  std::vector<std::string> mensagens;
  bool incluiCupons = true;  // "Inclui CUPOM FISCAL"

  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
  }
  // Changes the fixture for one case.
  void Sql(const std::string& statement) {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    db.ExecSQL(statement);
    db.Commit();
  }
  TRunOptions Opcoes(TDbConnection& db, bool consolidado) {
    TRunOptions o;
    for (const TLinhaLoja& l : LeLojas(db))
      if (l.Texto("cd_loja") == "001") o.Loja = l;
    o.DataInicial = EncodeDate(2024, 3, 1);
    o.DataFinal = EncodeDate(2024, 3, 31);
    o.Detalhamento = DetalhamentoDaLoja(o.Loja, static_cast<int>(TListasGeracao::Detalhamentos().size()));
    o.ReceitaM205 = PadraoDaLoja(o.Loja).ReceitaM205;
    if (consolidado) {
      o.Apuracao = TListasGeracao::kApuracaoConsolidada;
      o.Criterio = TListasGeracao::kCriterioConsolidadoCompetencia;
    }
    o.IncluiCupomFiscal = incluiCupons;
    o.Arquivo = dir.File(consolidado ? "consolidado.txt" : "individual.txt");
    // The tests check the file themselves; the message list keeps only what block C says.
    o.ValidaArquivo = false;
    return o;
  }
  // The whole run; returns the file's path.
  std::string Roda(bool consolidado = true) {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    TGeracao g(db);
    mensagens.clear();
    g.Arquivo().SetOnError([&](const std::string& m) { mensagens.push_back(m); });
    const TRunOptions o = Opcoes(db, consolidado);
    g.Arquivo().SetArquivo(o.Arquivo);
    g.Todos(o);
    return o.Arquivo;
  }
  static std::vector<std::string> Linhas(const std::string& arquivo, const std::string& prefixo) {
    std::vector<std::string> out;
    for (auto& l : FileLines(arquivo))
      if (l.rfind(prefixo, 0) == 0) out.push_back(l);
    return out;
  }
  // The family of one product: its parent line and the lines below it up to the next parent.
  static std::vector<std::string> Familia(const std::string& arquivo, const std::string& pai, const std::string& item) {
    std::vector<std::string> out;
    bool dentro = false;
    for (auto& l : FileLines(arquivo)) {
      const std::string reg = l.size() > 5 ? l.substr(1, 4) : "";
      if (reg == pai) dentro = Fields(l)[4] == item;
      else if (reg.substr(0, 3) != pai.substr(0, 3)) dentro = false;
      if (dentro) out.push_back(l);
    }
    return out;
  }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(BlocoCConsolidado, FixtureMonthPerFamilyAndTheFileChecksClean) {
  const std::string f = Roda();
  EXPECT_TRUE(FileCountsAgree(f));
  EXPECT_EQ(Linhas(f, "|C0"), (V{"|C001|0|", "|C010|12345678000195|1|", "|C010|12345678000276|1|",
                                  "|C010|12345678000357|1|"}));
  // The sales the individual method lists, per establishment, model and product: the sales
  // stores' own NF-e (store 003's under its own C010; not the return, the cancelled or disabled
  // ones, nor invoice 1007, whose CFOP stays out of the file) with the invoice's discount shared
  // among its items, then the NFC-e.
  EXPECT_EQ(Linhas(f, "|C18"),
            (V{"|C180|55|07032024|07032024|000101|10063021||400,00|",
               "|C181|01|5102|400,00|8,00|392,00|1,6500|||6,47|3.1.1.01|",
               "|C185|01|5102|400,00|8,00|392,00|7,6000|||29,79|3.1.1.01|",
               "|C180|55|07032024|07032024|000103|22030000||100,00|",
               "|C181|04|5405|100,00|2,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C185|04|5405|100,00|2,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C180|55|26032024|26032024|000104|61091000||0,00|",
               "|C181|01|5102|0,00|0,00|0,00|1,6500|||0,00|3.1.1.01|",
               "|C185|01|5102|0,00|0,00|0,00|7,6000|||0,00|3.1.1.01|",
               // NF-e 1008: 850,00 x 1,65 % = 14,025, rounded half up.
               "|C180|55|29032024|29032024|000107|34022000||850,00|",
               "|C181|01|5102|850,00|0,00|850,00|1,6500|||14,03|3.1.1.01|",
               "|C185|01|5102|850,00|0,00|850,00|7,6000|||64,60|3.1.1.01|",
               "|C180|65|09032024|09032024|000101|10063021||30,00|",
               "|C181|01|5102|30,00|0,00|30,00|1,6500|||0,50|3.1.1.01|",
               "|C185|01|5102|30,00|0,00|30,00|7,6000|||2,28|3.1.1.01|",
               "|C180|65|09032024|09032024|000103|22030000||30,00|",
               "|C181|04|5405|30,00|0,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C185|04|5405|30,00|0,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C180|65|09032024|09032024|000106|15091000||60,00|",
               "|C181|01|5102|60,00|6,00|54,00|1,6500|||0,89|3.1.1.01|",
               "|C185|01|5102|60,00|6,00|54,00|7,6000|||4,10|3.1.1.01|",
               "|C180|55|14032024|14032024|000106|15091000||300,00|",
               "|C181|01|5102|300,00|0,00|300,00|1,6500|||4,95|3.1.1.01|",
               "|C185|01|5102|300,00|0,00|300,00|7,6000|||22,80|3.1.1.01|",
               "|C180|65|16032024|16032024|000102|07133319||16,00|",
               "|C181|06|5102|16,00|0,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C185|06|5102|16,00|0,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C180|65|16032024|16032024|000104|61091000||50,00|",
               "|C181|01|5102|50,00|0,00|50,00|1,6500|||0,83|3.1.1.01|",  // 0,825 rounded half up
               "|C185|01|5102|50,00|0,00|50,00|7,6000|||3,80|3.1.1.01|"}));
  // Purchases per product: two suppliers of 000101 each get their lines under its one C190;
  // an item without codes of its own takes the product's purchase codes (000104); the import
  // (000106) names no participant and lists its import document.
  EXPECT_EQ(Linhas(f, "|C19"),
            (V{"|C190|55|05032024|25032024|000101|10063021||786,00|",
               "|C191|10203040000194|50|1202|100,00|0,00|100,00|1,6500|||1,65|1.1.3.01|",
               "|C191|11122233000183|50|1102|600,00|0,00|600,00|1,6500|||9,90|1.1.3.01|",
               "|C191|11122233000183|50|1949|6,00|0,00|6,00|1,6500|||0,10|1.1.3.01|",
               "|C191|98765432100|50|1102|80,00|0,00|80,00|1,6500|||1,32|1.1.3.01|",
               "|C195|10203040000194|50|1202|100,00|0,00|100,00|7,6000|||7,60|1.1.3.01|",
               "|C195|11122233000183|50|1102|600,00|0,00|600,00|7,6000|||45,60|1.1.3.01|",
               "|C195|11122233000183|50|1949|6,00|0,00|6,00|7,6000|||0,46|1.1.3.01|",
               "|C195|98765432100|50|1102|80,00|0,00|80,00|7,6000|||6,08|1.1.3.01|",
               "|C190|55|05032024|05032024|000104|61091000||300,00|",
               "|C191|11122233000183|50|1102|300,00|0,00|300,00|1,6500|||4,95|1.1.3.01|",
               "|C195|11122233000183|50|1102|300,00|0,00|300,00|7,6000|||22,80|1.1.3.01|",
               "|C190|55|05032024|05032024|000105|61091000||100,00|",
               "|C191|11122233000183|50|1102|100,00|0,00|100,00|1,6500|||1,65|1.1.3.01|",
               "|C195|11122233000183|50|1102|100,00|0,00|100,00|7,6000|||7,60|1.1.3.01|",
               "|C190|55|15032024|15032024|000106|15091000||2000,00|",
               "|C191||50|3102|2000,00|0,00|2000,00|2,1000|||42,00|1.1.3.01|",
               "|C195||50|3102|2000,00|0,00|2000,00|9,6500|||193,00|1.1.3.01|",
               "|C199|0|2403456789|42,00|193,00||",
               "|C190|55|12032024|12032024|000102|07133319||150,00|",
               "|C191|44455566000183|73|1102|150,00|0,00|0,00|0,0000|||0,00|1.1.3.01|",
               "|C195|44455566000183|73|1102|150,00|0,00|0,00|0,0000|||0,00|1.1.3.01|",
               "|C190|55|12032024|12032024|000107|34022000||100,00|",
               "|C191|44455566000183|50|1102|100,00|0,00|100,00|1,6500|||1,65|1.1.3.01|",
               "|C195|44455566000183|50|1102|100,00|0,00|100,00|7,6000|||7,60|1.1.3.01|"}));
  // The store's coupons only, net of the coupon's discount (45,00 of 50,00); the cancelled
  // coupon and store 003's are left out.
  EXPECT_EQ(Linhas(f, "|C49"), (V{"|C490|02032024|02032024|2D|",
                                  "|C491|000101|01|5102|27,00|27,00|1,6500|0,000|0,0000|0,45|3.1.1.01|",
                                  "|C491|000103|04|5405|18,00|0,00|0,0000|0,000|0,0000|0,00|3.1.1.01|",
                                  "|C495|000101|01|5102|27,00|27,00|7,6000|0,000|0,0000|2,05|3.1.1.01|",
                                  "|C495|000103|04|5405|18,00|0,00|0,0000|0,000|0,0000|0,00|3.1.1.01|"}));
  // The own CT-e without values, the note that no earlier month's file carries credit balances, and the purchase of CFOP 1949
  // whose credit CST the CFOP does not back.
  const std::string fora = "AVISO: CST de crédito com um CFOP que não gera crédito; o item ficou fora dos créditos (";
  ASSERT_EQ(mensagens.size(), 4u);
  EXPECT_EQ(mensagens[0].rfind("Saldos de créditos: não há arquivo de 02/2024", 0), 0u) << mensagens[0];
  EXPECT_EQ(mensagens[1], kAvisoCteMarco2024);
  EXPECT_EQ(mensagens[2], fora + "C191 do produto 000101, CFOP 1949, participante 11122233000183)");
  EXPECT_EQ(mensagens[3], fora + "C195 do produto 000101, CFOP 1949, participante 11122233000183)");

  const TResultadoValidacao v = ValidaArquivoEfd(f);
  for (const TAchado& a : v.Achados)
    if (a.Severidade == TSeveridade::Erro && !a.Reg.empty() && a.Reg[0] == 'C')
      ADD_FAILURE() << a.Linha << " " << a.Reg << " " << a.Campo << " " << a.Valor << ": " << a.Mensagem;
  EXPECT_EQ(v.ErrosPorTipo[static_cast<size_t>(TTipoAchado::Contagem)], 0);
}

TEST_F(BlocoCConsolidado, LinesSplitByCstAndRateAndKeepToTheirParentsDocuments) {
  // Under one CFOP a second CST and rate; a store that sells nothing (002) has an invoice with
  // the same number, dated earlier and selling the same product: its item is not a sale of the
  // sales stores, nor an item of store 001's invoice 1001.
  Sql("insert into nfitem (cd_fil, nr_nf, nr_item, nr_loja, cd_mat, cd_prod, qt_prod, vl_totalnf, tt_item, cd_cfop, "
      "cd_pis, tx_pis, cd_cofins, tx_cofins) values ('001', '1001', 3, '001', '000101', '000101', 5, 50, 50, '201', "
      "'06', 0, '06', 0), ('001', '1001', 4, '001', '000101', '000101', 1, 10, 10, '201', '01', 0.65, '01', 3)");
  Sql("insert into nf (cd_fil, nr_nf, nr_loja, cd_cfop, dt_emis, sn_transmitida, sn_inutil, sn_canc, tp_nf) values "
      "('002', '1001', '002', '201', '2024-03-02', '1', '0', '0', '1')");
  Sql("insert into nfitem (cd_fil, nr_nf, nr_item, nr_loja, cd_mat, cd_prod, qt_prod, vl_totalnf, tt_item, cd_cfop, "
      "cd_pis, tx_pis, cd_cofins, tx_cofins) values ('002', '1001', 1, '002', '000101', '000101', 7, 70, 70, '201', "
      "'01', 1.65, '01', 7.6)");
  const std::string f = Roda();
  // The invoice's 2 % discount on each item: 10,00 gives 9,80, 50,00 gives 49,00.
  EXPECT_EQ(Familia(f, "C180", "000101"),
            (V{"|C180|55|07032024|07032024|000101|10063021||460,00|",
               "|C181|01|5102|10,00|0,20|9,80|0,6500|||0,06|3.1.1.01|",
               "|C181|01|5102|400,00|8,00|392,00|1,6500|||6,47|3.1.1.01|",
               "|C181|06|5102|50,00|1,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C185|01|5102|10,00|0,20|9,80|3,0000|||0,29|3.1.1.01|",
               "|C185|01|5102|400,00|8,00|392,00|7,6000|||29,79|3.1.1.01|",
               "|C185|06|5102|50,00|1,00|0,00|0,0000|||0,00|3.1.1.01|",
               "|C180|65|09032024|09032024|000101|10063021||30,00|",
               "|C181|01|5102|30,00|0,00|30,00|1,6500|||0,50|3.1.1.01|",
               "|C185|01|5102|30,00|0,00|30,00|7,6000|||2,28|3.1.1.01|"}));
  EXPECT_TRUE(FileCountsAgree(f));
}

TEST_F(BlocoCConsolidado, CouponProductWithoutItsCfopRowIsWrittenAndReported) {
  Sql("delete from prodze where cd_prod = '000101'");
  const std::string f = Roda();
  EXPECT_EQ(Linhas(f, "|C491|000101|"), (V{"|C491|000101|01|5102|27,00|27,00|1,6500|0,000|0,0000|0,45|3.1.1.01|"}));
  EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                      "AVISO: Produto 000101 sem registro em prodze; C491/C495 com o CFOP do cadastro do produto (5102)"),
            mensagens.end());
}

TEST_F(BlocoCConsolidado, BadCodesStopNamingTheProduct) {
  struct Caso {
    std::string sql, mensagem;
  } casos[] = {
      {"update nfitem, material set nfitem.cd_pis = '', material.cd_pis = '' where nfitem.cd_mat = material.cd_mat and "
       "material.cd_mat = '000103'",
       "Produto 000103 sem CST para o registro C181"},
      {"update produto set cd_cofins = '' where cd_prod = '000103'", "Produto 000103 sem CST para o registro C495"},
      {"update cfop set nr_cfop = 'X102' where cd_cfop = '204'",
       "CFOP 'X102' do produto 000103 no registro C491 não é um valor inteiro válido"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    erp.emplace();
    Sql(c.sql);
    try {
      Roda();
      ADD_FAILURE() << "the run went on";
    } catch (const Erro& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
}

TEST_F(BlocoCConsolidado, SalesContributionReachesBlockM) {
  // The C181/C185 and C491/C495 bases of the month are assessed in M210/M610 with the other
  // detail records of the file, and M200/M600 are the sums of those lines.
  const std::string f = Roda();
  const blocom::ArquivoLido a(f);
  ASSERT_FALSE(Linhas(f, "|C181|").empty());
  blocom::ConfereBlocoM(a);
}

TEST_F(BlocoCConsolidado, BothMethodsAssessTheSameContribution) {
  // The same sales summarised per document or per product: block M's contribution lines,
  // totals and revenues without contribution agree, with and without the fiscal coupons (store
  // 003's printer taken out: the consolidated coupons are the chosen store's alone).
  auto apuracao = [](const std::string& arquivo) {
    V out;
    for (const char* prefixo : {"|M200|", "|M210|", "|M400|", "|M410|", "|M600|", "|M610|", "|M800|", "|M810|"})
      for (std::string l : Linhas(arquivo, prefixo)) {
        // VL_REC_BRT is left out: C175 takes the NFC-e's discount off its value, C181 lists it.
        if (l.rfind("|M210|", 0) == 0 || l.rfind("|M610|", 0) == 0) l.erase(7, l.find('|', 10) - 7);
        out.push_back(l);
      }
    return out;
  };
  for (bool cupons : {false, true}) {
    SCOPED_TRACE(cupons ? "com cupons" : "sem cupons");
    erp.emplace();
    Sql("delete from ze12 where nr_loja = '003'");
    Sql("delete from ze15 where nr_loja = '003'");
    incluiCupons = cupons;
    const V individual = apuracao(Roda(false));
    const std::string f = Roda(true);
    ASSERT_FALSE(individual.empty());
    EXPECT_EQ(apuracao(f), individual);
    // "Inclui CUPOM FISCAL" decides for the consolidated file too.
    EXPECT_EQ(Linhas(f, "|C490|").empty(), !cupons);
  }
}

// PIS/COFINS credits summed from the detail records a run writes, and the balances carried
// from one month to the next through the archive of files (1100/1500, M200/M600).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "Erro.h"
#include "Geracao.h"
#include "support/BlocoMLido.h"
#include "support/ErpDatabase.h"
#include "support/FileCounts.h"
#include "support/OpcoesMarco2024.h"
#include "support/TempDir.h"

using blocom::Campos;

namespace {
std::vector<std::string> Registros(const std::string& arquivo, const std::string& reg) {
  std::vector<std::string> r;
  for (const std::string& l : FileLines(arquivo))
    if (l.rfind("|" + reg + "|", 0) == 0) r.push_back(l);
  return r;
}

struct Creditos : ::testing::Test {
  std::optional<ErpDatabase> erp;
  TempDir dir;
  std::string xdgAntes;
  std::vector<std::string> mensagens;

  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
    // This test's own archive: another test of the process may have kept a different March.
    if (const char* x = std::getenv("XDG_DATA_HOME")) xdgAntes = x;
    setenv("XDG_DATA_HOME", dir.File("dados").c_str(), 1);
  }
  void TearDown() override { setenv("XDG_DATA_HOME", xdgAntes.c_str(), 1); }
  void Sql(const std::string& s) {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    db.ExecSQL(s);
    db.Commit();
  }
  // Store 001 for one month; returns the file's path.
  std::string Gera(int ano, int mes, const std::function<void(TRunOptions&)>& ajusta = {}) {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    TGeracao g(db);
    TRunOptions o = Marco2024(LeLojas(db), dir.File("efd-" + std::to_string(ano * 100 + mes) + ".txt"));
    o.DataInicial = EncodeDate(ano, mes, 1);
    o.DataFinal = EncodeDate(ano, mes, mes == 4 ? 30 : 31);
    if (ajusta) ajusta(o);
    g.Arquivo().SetArquivo(o.Arquivo);
    mensagens.clear();
    g.Arquivo().SetOnError([this](const std::string& m) { mensagens.push_back(m); });
    g.Todos(o);
    return o.Arquivo;
  }
  std::string Arquivado(int aaaamm) const {
    return (dir.path() / "dados" / "vudirozazezav" / "12345678" / (std::to_string(aaaamm) + ".txt")).string();
  }
};
}  // namespace

TEST_F(Creditos, FixtureMonthCreditsAreItsDetailLinesSummed) {
  const std::string f = Gera(2024, 3);
  // Bases by hand from the file's own lines (ICMS out of the acquisitions' bases, 2024):
  //   NAT 01 C170 1102: (581,40 - 104,76) + (320,70 - 52,38) + 96,90 + 100,00 = 941,86
  //   NAT 03 A170 285,00 + 190,00 + 1200,00 and D501 300,00 + 150,00        = 2125,00
  //   NAT 04 C501 1000,00; NAT 12 own entry 1202 (a return keeps its ICMS) 100,00; NAT 14 D101 1000,00
  //   101: 5166,86 x 1,65 % = 85,253 -> 85,25; x 7,60 % = 392,681 -> 392,68
  //   108: import 3102, 2000,00 x 2,10 % = 42,00; x 9,65 % = 193,00
  // The month's contribution (PIS 2576,00 x 1,65 % = 42,50, COFINS 2726,00 x 7,60 % = 207,18) takes
  // 101 first; the rest is the balance.
  EXPECT_EQ(Registros(f, "M100"), (std::vector<std::string>{
                                      "|M100|101|0|5166,86|1,6500|||85,25|0,00|0,00|0,00|85,25|1|42,50|42,75|",
                                      "|M100|108|0|2000,00|2,1000|||42,00|0,00|0,00|0,00|42,00|1|0,00|42,00|"}));
  EXPECT_EQ(Registros(f, "M500"), (std::vector<std::string>{
                                      "|M500|101|0|5166,86|7,6000|||392,68|0,00|0,00|0,00|392,68|1|207,18|185,50|",
                                      "|M500|108|0|2000,00|9,6500|||193,00|0,00|0,00|0,00|193,00|1|0,00|193,00|"}));
  const std::vector<std::string> m105{
      "|M105|01|50|941,86|0,00|941,86|941,86||||",   "|M105|03|50|2125,00|0,00|2125,00|2125,00||||",
      "|M105|04|50|1000,00|0,00|1000,00|1000,00||||", "|M105|12|50|100,00|0,00|100,00|100,00||||",
      "|M105|14|50|1000,00|0,00|1000,00|1000,00||||", "|M105|01|50|2000,00|0,00|2000,00|2000,00||||"};
  EXPECT_EQ(Registros(f, "M105"), m105);
  std::vector<std::string> m505;
  for (std::string l : m105) m505.push_back(l.replace(2, 3, "505"));
  EXPECT_EQ(Registros(f, "M505"), m505);
  EXPECT_EQ(Registros(f, "M200")[0].substr(0, 24), "|M200|42,50|42,50|0,00|0");
  // What is left is this month's line of the control of credits.
  EXPECT_EQ(Registros(f, "1100"), (std::vector<std::string>{
                                      "|1100|032024|01||101|85,25|0,00|85,25|0,00|0,00|0,00|85,25|42,50|0,00|0,00|0,00|0,00|42,75|",
                                      "|1100|032024|01||108|42,00|0,00|42,00|0,00|0,00|0,00|42,00|0,00|0,00|0,00|0,00|0,00|42,00|"}));
  EXPECT_EQ(Registros(f, "1500").size(), 2u);
  // The purchase's PIS/COFINS are its items'.
  const auto c100 = Campos(Registros(f, "C100")[0]);
  EXPECT_EQ(c100[25] + " " + c100[26], "13,89 63,97");  // 7,86 + 4,43 + 1,60; 36,22 + 20,39 + 7,36
  EXPECT_TRUE(FileCountsAgree(f));
  EXPECT_TRUE(std::filesystem::exists(Arquivado(202403)));
}

TEST_F(Creditos, IcmsLeavesTheBaseOfDomesticAcquisitionsFromMay2023) {
  struct Caso {
    int ano, mes;
    const char* base;  // the first purchase's first item: 581,40 with ICMS 104,76
  };
  for (const Caso c : {Caso{2023, 4, "581,40"}, Caso{2023, 5, "476,64"}, Caso{2024, 3, "476,64"}}) {
    SCOPED_TRACE(c.ano * 100 + c.mes);
    const std::string data = "'" + std::to_string(c.ano) + "-" + std::to_string(c.mes) + "-05'";
    Sql("update nfent set dt_emis = " + data + ", dt_entrada = " + data + " where nr_nfent = 1");
    bool achou = false, daCompra = false;
    for (const std::string& l : FileLines(Gera(c.ano, c.mes))) {
      const auto v = Campos(l);
      if (v[0] == "C100") daCompra = v[7] == "12345";  // NUM_DOC of that purchase
      if (v[0] != "C170" || !daCompra || v[2] != "000101") continue;
      achou = true;
      EXPECT_EQ(v[25], c.base);  // VL_BC_PIS
      EXPECT_EQ(v[31], c.base);  // VL_BC_COFINS
    }
    EXPECT_TRUE(achou);
  }
}

TEST_F(Creditos, NextMonthDeductsTheBalancesOldestFirstAndCarriesTheRest) {
  Gera(2024, 3);
  const std::string abril = Gera(2024, 4);
  // April: one sale of 3000,00 (PIS 49,50, COFINS 228,00) and no credit of its own. March left
  // PIS 42,75 (101) + 42,00 (108) and COFINS 185,50 (101) + 193,00 (108).
  //   PIS:    101 takes 42,75, 108 takes 49,50 - 42,75 = 6,75 and keeps 35,25
  //   COFINS: 101 takes 185,50, 108 takes 228,00 - 185,50 = 42,50 and keeps 150,50
  EXPECT_EQ(Registros(abril, "1100"), (std::vector<std::string>{
                                          "|1100|032024|01||101|85,25|0,00|85,25|42,50|0,00|0,00|42,75|42,75|0,00|0,00|0,00|0,00|0,00|",
                                          "|1100|032024|01||108|42,00|0,00|42,00|0,00|0,00|0,00|42,00|6,75|0,00|0,00|0,00|0,00|35,25|"}));
  EXPECT_EQ(Registros(abril, "1500"), (std::vector<std::string>{
                                          "|1500|032024|01||101|392,68|0,00|392,68|207,18|0,00|0,00|185,50|185,50|0,00|0,00|0,00|0,00|0,00|",
                                          "|1500|032024|01||108|193,00|0,00|193,00|0,00|0,00|0,00|193,00|42,50|0,00|0,00|0,00|0,00|150,50|"}));
  // VL_TOT_CONT_NC_PER, VL_TOT_CRED_DESC, VL_TOT_CRED_DESC_ANT, VL_TOT_CONT_NC_DEV
  const auto m200 = Campos(Registros(abril, "M200")[0]), m600 = Campos(Registros(abril, "M600")[0]);
  EXPECT_EQ(std::vector<std::string>(m200.begin() + 1, m200.begin() + 5),
            (std::vector<std::string>{"49,50", "0,00", "49,50", "0,00"}));
  EXPECT_EQ(std::vector<std::string>(m600.begin() + 1, m600.begin() + 5),
            (std::vector<std::string>{"228,00", "0,00", "228,00", "0,00"}));
  EXPECT_TRUE(Registros(abril, "M205").empty());
  EXPECT_TRUE(FileCountsAgree(abril));

  // Running April again reads the same March and writes the same file.
  const std::string primeiro = ReadBytes(abril);
  EXPECT_EQ(ReadBytes(Gera(2024, 4)), primeiro);

  // May carries what April left: its own month's line is gone, March's 108 goes on.
  const auto maio = Registros(Gera(2024, 5), "1100");
  ASSERT_EQ(maio.size(), 1u);
  EXPECT_EQ(maio[0], "|1100|032024|01||108|42,00|0,00|42,00|6,75|0,00|0,00|35,25|0,00|0,00|0,00|0,00|0,00|35,25|");
}

TEST_F(Creditos, PreviousFileOfAnotherPeriodOrCompanyIsRefused) {
  // Without a previous file the balances start at zero, and the operator is told so.
  Gera(2024, 3);
  bool avisado = false;
  for (const std::string& m : mensagens) avisado = avisado || m.find("começam em zero") != std::string::npos;
  EXPECT_TRUE(avisado);
  const std::string marco = Arquivado(202403);

  struct Caso {
    int mes;
    std::string anterior, esperado;
  };
  std::string outraEmpresa = ReadBytes(marco);
  outraEmpresa.replace(outraEmpresa.find("12345678000195"), 14, "11222333000181");
  std::ofstream(dir.File("outra.txt"), std::ios::binary) << outraEmpresa;
  for (const Caso& c : {Caso{5, marco, "é de 03/2024, e o período anterior a esta geração é 04/2024"},
                        Caso{4, dir.File("outra.txt"), "raiz de CNPJ 11222333, e esta geração é da raiz 12345678"},
                        Caso{4, dir.File("nao-existe.txt"), "nao-existe.txt"}}) {
    SCOPED_TRACE(c.anterior);
    try {
      Gera(2024, c.mes, [&](TRunOptions& o) { o.Anterior = c.anterior; });
      ADD_FAILURE() << "accepted";
    } catch (const Erro& e) {
      EXPECT_NE(std::string(e.what()).find(c.esperado), std::string::npos) << e.what();
    }
  }
  // The file the accountant sent serves as well as the archive's.
  const std::string abril = Gera(2024, 4, [&](TRunOptions& o) { o.Anterior = marco; });
  EXPECT_EQ(Registros(abril, "1100").size(), 2u);
}

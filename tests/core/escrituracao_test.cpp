// Which option combinations write the month's sales, and which are refused: the company's
// regime (0110) against the indicator, the criterion, the coupons and the revenue detail.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Erro.h"
#include "Escrituracao.h"
#include "Geracao.h"
#include "validacao/LayoutEfd.h"
#include "support/ErpDatabase.h"
#include "support/FileCounts.h"
#include "support/OpcoesMarco2024.h"
#include "support/TempDir.h"

namespace {

TRunOptions Opcoes(const char* regime, int apuracao, int criterio, int detalhamento = -1) {
  TRunOptions o;
  o.Loja.Campos = {{"cd_loja", "001"}, {"tp_inctrib", regime}};
  o.Apuracao = apuracao;
  o.Criterio = criterio;
  o.Detalhamento = detalhamento;
  o.ReceitaM205 = o.ReceitaM605 = "";  // each payable field's own code
  return o;
}

std::string Recusa(const TRunOptions& o) {
  try {
    Escrituracao(o, o.Loja);
  } catch (const Erro& e) {
    return e.what();
  }
  return {};
}

constexpr int kCons = TListasGeracao::kApuracaoConsolidada, kInd = TListasGeracao::kApuracaoIndividual;
constexpr int kCaixa = kCriterioCaixa, kComp = TListasGeracao::kCriterioConsolidadoCompetencia,
              kDet = TListasGeracao::kCriterioDetalhado;

TEST(Escrituracao, RegimeDecidesWhatTheCriterionMeans) {
  struct Caso {
    const char* regime;
    int apuracao, criterio, detalhamento;
    const char* recusa;  // part of the message, "" when accepted
    bool consolidada, cumulativa, f550;
  };
  const Caso casos[] = {
      // Non-cumulative alone or beside the cumulative: the criterion does not apply.
      {"1", kCons, kCaixa, 0, "", true, false, false},
      {"1", kCons, kComp, -1, "", true, false, false},
      {"1", kInd, kCaixa, 0, "", false, false, false},
      {"1", kInd, kDet, 0, "", false, false, false},
      {"3", kInd, kComp, 1, "", false, true, false},
      {"3", kCons, kDet, 0, "", true, false, false},
      // Cumulative: the detailed criterion by either indicator, or the revenue in F550.
      {"2", kInd, kDet, 1, "", false, true, false},
      {"2", kCons, kDet, -1, "", true, true, false},
      {"2", kInd, kComp, 1, "", false, true, true},
      {"2", kInd, kCaixa, 1, "recebimentos", false, false, false},
      {"2", kInd, -1, 1, "Critério", false, false, false},
      // A revenue detail of the other regime.
      {"1", kInd, kDet, 1, "COD_INC_TRIB 1", false, false, false},
      {"2", kInd, kDet, 0, "COD_INC_TRIB 2", false, false, false},
      {"", kInd, kDet, 0, "tp_inctrib", false, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("regime ") + c.regime + " apuração " + std::to_string(c.apuracao) + " critério " +
                 std::to_string(c.criterio) + " detalhamento " + std::to_string(c.detalhamento));
    const TRunOptions o = Opcoes(c.regime, c.apuracao, c.criterio, c.detalhamento);
    const std::string recusa = Recusa(o);
    if (*c.recusa) {
      EXPECT_NE(recusa.find(c.recusa), std::string::npos) << recusa;
      continue;
    }
    ASSERT_EQ(recusa, "");
    const TEscrituracao e = Escrituracao(o, o.Loja);
    EXPECT_EQ(e.Consolidada, c.consolidada);
    EXPECT_EQ(e.Cumulativa, c.cumulativa);
    EXPECT_EQ(e.ReceitaConsolidada, c.f550);
  }
}

TEST(Escrituracao, RevenueCodesFollowTheRegime) {
  TRunOptions o = Opcoes("1", kInd, kDet, 0);
  o.ReceitaM205 = "810902";
  EXPECT_NE(Recusa(o).find("M205 810902"), std::string::npos) << Recusa(o);
  o = Opcoes("2", kInd, kDet, 1);
  o.ReceitaM205 = "810902";
  o.ReceitaM605 = "585601";  // the non-cumulative COFINS code, the window's default
  EXPECT_NE(Recusa(o).find("M605 585601"), std::string::npos) << Recusa(o);
  o.ReceitaM605 = "217201";
  EXPECT_EQ(Recusa(o), "");
  o.BlocoMTabelas = true;
  EXPECT_NE(Recusa(o).find("tabelas"), std::string::npos);

  // Beside both regimes each payable field takes a code of its own.
  EXPECT_EQ(CodigoReceita(true, "08", "691201"), "691201");
  EXPECT_EQ(CodigoReceita(true, "12", "691201"), "810902");
  EXPECT_EQ(CodigoReceita(false, "12", "585601"), "217201");
  EXPECT_EQ(CodigoReceita(false, "08", "217201"), "585601");
  EXPECT_EQ(CodigoReceita(true, "08", "123456"), "123456");  // a code of neither stays
}

// The whole run of the fixture month with every combination: the taxable sales reach the file
// by whichever registers, or the run stops with a message before touching the file.
struct CombinacoesErp : ::testing::Test {
  std::optional<ErpDatabase> erp;
  TempDir dir;

  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
    // The consolidated coupons are the chosen store's only: store 003's printer goes.
    Sql("delete from ze12 where nr_loja = '003'");
    Sql("delete from ze15 where nr_loja = '003'");
  }
  void Sql(const std::string& statement) {
    TDbConnection db(erp->CompanySettings());
    db.Connect();
    db.ExecSQL(statement);
    db.Commit();
  }
};

// Sum of the PIS bases of the revenue bearing the contribution (CST 01 to 05) in blocks A, C, D
// and F, in cents.
int64_t BasesDeReceita(const std::string& arquivo) {
  int64_t soma = 0;
  for (const std::string& linha : FileLines(arquivo)) {
    const std::vector<std::string> f = Fields(linha);
    if (f.empty() || std::string("ACDF").find(f[0][0]) == std::string::npos) continue;
    const TRegistroLayout* r = TLayoutEfd::Instancia().Busca(f[0]);
    if (!r) continue;
    int cst = -1, base = -1;
    const auto& campos = r->CamposDaVersao(6);
    for (size_t i = 0; i < campos.size(); ++i) {
      if (campos[i]->Nome == "CST_PIS") cst = static_cast<int>(i) + 1;
      if (campos[i]->Nome == "VL_BC_PIS") base = static_cast<int>(i) + 1;
    }
    if (cst < 0 || base < 0 || f[cst] < "01" || f[cst] > "05" || f[base].empty()) continue;
    std::string v = f[base];
    const size_t virgula = v.find(',');
    const std::string inteiro = v.substr(0, virgula), cent = virgula == std::string::npos ? "00" : v.substr(virgula + 1);
    soma += std::stoll(inteiro) * 100 + std::stoll((cent + "00").substr(0, 2));
  }
  return soma;
}

TEST_F(CombinacoesErp, EverySaleReachesTheFileOrTheRunStops) {
  // NFS-e 1000.00; NF-e 392.00 (1001), 300.00 (1002), 850.00 (1008); NFC-e 30.00, 54.00, 50.00;
  // the coupon 004518's taxed item net of its discount, 27.00.
  const std::map<bool, int64_t> esperado{{false, 267600}, {true, 270300}};
  for (const char* regime : {"1", "2", "3"}) {
    Sql(std::string("update empresa set tp_inctrib = ") + regime);
    for (const int apuracao : {kCons, kInd})
      for (const int criterio : {kCaixa, kComp, kDet})
        for (const bool cupons : {false, true}) {
          const std::string caso = std::string("regime ") + regime + (apuracao == kCons ? " consolidada" : " individual") +
                                   " critério " + std::to_string(criterio) + (cupons ? " com cupons" : " sem cupons");
          SCOPED_TRACE(caso);
          TDbConnection db(erp->CompanySettings());
          db.Connect();
          TRunOptions o = Marco2024(LeLojas(db), dir.File("c.txt"));
          std::filesystem::remove(o.Arquivo);
          o.Apuracao = apuracao;
          o.Criterio = criterio;
          o.IncluiCupomFiscal = cupons;
          o.ValidaArquivo = false;
          TGeracao g(db);
          g.Arquivo().SetArquivo(o.Arquivo);
          const bool recusado = std::string(regime) == "2" && criterio == kCaixa;
          if (recusado) {
            try {
              g.Todos(o);
              ADD_FAILURE() << "run not refused";
            } catch (const Erro& e) {
              EXPECT_NE(std::string(e.what()).find("critério"), std::string::npos) << e.what();
            }
            EXPECT_FALSE(std::filesystem::exists(o.Arquivo));
            continue;
          }
          g.Todos(o);
          EXPECT_TRUE(FileCountsAgree(o.Arquivo));
          EXPECT_EQ(BasesDeReceita(o.Arquivo), esperado.at(cupons));
        }
  }
}

}  // namespace

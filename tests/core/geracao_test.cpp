// The whole generation of the fixture month without any window: the run context alone, with the
// options a batch run would give it, writes the same file as the window's "TODOS".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <iterator>

#include "DbError.h"
#include "DbQuery.h"
#include "Erro.h"
#include "Geracao.h"
#include "HistoricoArquivos.h"
#include "support/ErpDatabase.h"
#include "support/FileCounts.h"
#include "support/OpcoesMarco2024.h"
#include "support/TempDir.h"
#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"

namespace {
std::string Conteudo(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool DaValidacao(const std::string& m) { return m.rfind("(VALIDAÇÃO) ", 0) == 0; }
// The messages of the run itself, before the file check's.
std::vector<std::string> DoRun(const std::vector<std::string>& m) {
  std::vector<std::string> out;
  std::copy_if(m.begin(), m.end(), std::back_inserter(out), [](const std::string& l) { return !DaValidacao(l); });
  return out;
}

// A connected run context on a fresh fixture whose message list is kept.
struct GeracaoFixture : ::testing::Test {
  std::optional<ErpDatabase> erp;
  TempDir dir;
  std::optional<TDbConnection> db;
  std::optional<TGeracao> g;
  std::vector<std::string> mensagens;
  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
    db.emplace(erp->CompanySettings());
    db->Connect();
    g.emplace(*db);
    g->Arquivo().SetOnError([this](const std::string& m) { mensagens.push_back(m); });
  }
  TRunOptions Opcoes() {
    TRunOptions o = Marco2024(LeLojas(*db), dir.File("efd.txt"));
    g->Arquivo().SetArquivo(o.Arquivo);
    return o;
  }
};
}  // namespace

TEST(Geracao, FixtureMonthWithoutWindowMatchesTheStoredFile) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  TGeracao g(db);
  std::vector<std::string> mensagens, avisos;
  g.Arquivo().SetOnError([&](const std::string& m) { mensagens.push_back(m); });
  g.Eventos().Aviso = [&](const std::string& m) { avisos.push_back(m); };
  std::vector<int> passos;
  g.Eventos().Progresso = [&](int p) { passos.push_back(p); };
  std::vector<std::pair<int64_t, int64_t>> documentos;
  g.Eventos().Documentos = [&](int64_t feitos, int64_t previstos) { documentos.emplace_back(feitos, previstos); };

  const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  ASSERT_FALSE(o.Loja.Vazia());
  g.Arquivo().SetArquivo(o.Arquivo);
  g.Todos(o);

  EXPECT_EQ(Conteudo(o.Arquivo), ReadErpFixture("expected/arquivo_loja001_2024-03.txt"));
  // Besides the file check: no February file to carry balances from, and the purchase's variant
  // item, known only through grade, is kept and named.
  EXPECT_EQ(DoRun(mensagens), (std::vector<std::string>{
                                  "Saldos de créditos: não há arquivo de 02/2024 desta empresa (\"" +
                                      CaminhoNoHistorico("12345678", 202402).string() +
                                      "\"); os saldos de créditos de períodos anteriores começam em zero",
                                  kAvisoCteMarco2024,
                                  "AVISO: o produto \"000105\" não está no cadastro de materiais; o item foi mantido "
                                  "com os seus valores (NF de entrada 12345 da loja 001, item 3 (000105))"}));
  EXPECT_EQ(passos, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].rfind("Iniciou as ", 0), 0u);
  // Block C counts its documents first and each one as it reads it: the 13 C100 and the C500
  // of the month, one by one, then says it is over.
  ASSERT_EQ(documentos.size(), 16u);
  for (int64_t i = 0; i < 15; ++i) EXPECT_EQ(documentos[i], std::make_pair(i, int64_t{14})) << i;
  EXPECT_EQ(documentos.back(), std::make_pair(int64_t{0}, int64_t{0}));
}

TEST(Geracao, DocumentCountsReadWithThousandsDots) {
  const struct {
    int64_t feitos, previstos;
    const char* texto;
  } casos[] = {{0, 1, "0 de 1 documento"},
               {999, 1000, "999 de 1.000 documentos"},
               {12345, 300000, "12.345 de 300.000 documentos"},
               {1234567, 10000000, "1.234.567 de 10.000.000 documentos"}};
  for (const auto& c : casos) EXPECT_EQ(TextoDocumentos(c.feitos, c.previstos), c.texto);
}

// "Bloco M pelas tabelas de trabalho": block M as the working tables and block C's totals give
// it, as files were written before block M was assessed from the detail records.
// A run makes the sales and purchase working tables only when something reads them; made on
// the console's demand in the middle of a run, they change nothing in the file.
TEST(Geracao, TheSalesWorkingTablesOnlyOnDemandAndTheSameFileEitherWay) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  TGeracao g(db);
  TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  g.Arquivo().SetArquivo(o.Arquivo);
  g.Todos(o);
  const std::string semTabelas = Conteudo(o.Arquivo);
  for (const char* t : {"m100500", "m200600", "m400800"})
    EXPECT_THROW(db.ExecSQL(std::string("select count(*) from ") + t), EDatabaseError) << t;
  // Block C's revenue without contribution waits in the run until the console asks.
  auto receitas = [&db] {
    TDbQuery q(db);
    q.Add("select group_concat(concat(tp_doc,'/',cd_prod,'/',nat_rec,'/',cd_cod,'/',vl_cod) order by tp_doc, cd_cod, "
          "cd_prod) as r from m400800temp");
    q.Open();
    return q.FieldByName("r").AsString();
  };
  EXPECT_EQ(receitas(), "");
  g.TabelasDaApuracao(o);
  EXPECT_EQ(receitas(), "1/000103/201/04/100.00,3/000103/201/04/30.00,3/000102/105/06/16.00");

  g.Inicio(o);
  g.TabelasDaApuracao(o);
  TDbQuery linhas(db);
  linhas.Add("select count(*) as n from m200600");
  linhas.Open();
  EXPECT_GT(linhas.FieldByName("n").AsInteger(), 0);
  linhas.Close();
  for (auto passo : {&TGeracao::Bloco0, &TGeracao::BlocoA, &TGeracao::BlocoC, &TGeracao::BlocoD, &TGeracao::BlocoF,
                     &TGeracao::BlocoM, &TGeracao::Bloco1, &TGeracao::Bloco9, &TGeracao::GerarTxt})
    (g.*passo)(o);
  EXPECT_EQ(Conteudo(o.Arquivo), semTabelas);
  // Asked before block C, they reach the table when block C ends, once.
  EXPECT_EQ(receitas(), "1/000103/201/04/100.00,3/000103/201/04/30.00,3/000102/105/06/16.00");
}

TEST(Geracao, BlockMByTheWorkingTablesKeepsTheEarlierFigures) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  TGeracao g(db);
  TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  o.BlocoMTabelas = true;
  g.Arquivo().SetArquivo(o.Arquivo);
  g.Todos(o);

  std::string esperado = ReadErpFixture("expected/arquivo_loja001_2024-03.txt");
  const std::pair<const char*, const char*> anteriores[] = {
      {"|M100|101|0|5166,86|1,6500|||85,25|0,00|0,00|0,00|85,25|1|42,50|42,75|",
       "|M100|101|0|5166,86|1,6500|||85,25|0,00|0,00|0,00|85,25|1|27,67|57,58|"},
      {"|M200|42,50|42,50|", "|M200|27,67|27,67|"},
      {"|M210|01|2690,00|2676,00|0,00|100,00|2576,00|1,6500|||42,50|0,00|0,00|0,00|0,00|42,50|",
       "|M210|01|1326,00|1326,00|0,00|100,00|1226,00|1,6500|||27,67|0,00|0,00|0,00|0,00|27,67|"},
      {"|M500|101|0|5166,86|7,6000|||392,68|0,00|0,00|0,00|392,68|1|207,18|185,50|",
       "|M500|101|0|5166,86|7,6000|||392,68|0,00|0,00|0,00|392,68|1|127,37|265,31|"},
      {"|M600|207,18|207,18|", "|M600|127,37|127,37|"},
      {"|M610|01|2690,00|2676,00|50,00|0,00|2726,00|7,6000|||207,18|0,00|0,00|0,00|0,00|207,18|",
       "|M610|01|1340,00|1326,00|50,00|0,00|1376,00|7,6000|||100,78|0,00|0,00|0,00|0,00|100,78|"},
      // The credits come from the detail records either way; less of them is deducted.
      {"|1100|032024|01||101|85,25|0,00|85,25|0,00|0,00|0,00|85,25|42,50|0,00|0,00|0,00|0,00|42,75|",
       "|1100|032024|01||101|85,25|0,00|85,25|0,00|0,00|0,00|85,25|27,67|0,00|0,00|0,00|0,00|57,58|"},
      {"|1500|032024|01||101|392,68|0,00|392,68|0,00|0,00|0,00|392,68|207,18|0,00|0,00|0,00|0,00|185,50|",
       "|1500|032024|01||101|392,68|0,00|392,68|0,00|0,00|0,00|392,68|127,37|0,00|0,00|0,00|0,00|265,31|"},
  };

  for (const auto& [atual, anterior] : anteriores) {
    const size_t p = esperado.find(atual);
    ASSERT_NE(p, std::string::npos) << atual;
    esperado.replace(p, std::string(atual).size(), anterior);
  }
  EXPECT_EQ(Conteudo(o.Arquivo), esperado);
}

TEST(Geracao, StepsStopOnMissingChoices) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  TGeracao g(db);
  TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  o.Loja = {};
  EXPECT_THROW(g.Inicio(o), Erro);
  o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  o.VersaoTexto.clear();
  g.Arquivo().SetArquivo(o.Arquivo);
  try {
    g.Todos(o);
    FAIL() << "a run without a layout version went on";
  } catch (const Erro& e) {
    EXPECT_STREQ(e.what(), "Escolha a Versão do Layout");
  }
}

// The completed file is checked once, in either writing mode, and its findings follow the run's
// own messages exactly as the checker words them.
TEST_F(GeracaoFixture, CompletedFileIsCheckedAndItsFindingsListed) {
  for (bool concomitante : {true, false}) {
    SCOPED_TRACE(concomitante ? "concomitant" : "all at once");
    mensagens.clear();
    TRunOptions o = Opcoes();
    o.Concomitante = concomitante;
    g->Todos(o);
    ASSERT_TRUE(g->Validacao().has_value());
    const TResultadoValidacao& r = *g->Validacao();
    const TResultadoValidacao deNovo = ValidaArquivoEfd(o.Arquivo);
    EXPECT_EQ(r.Erros, deNovo.Erros);
    EXPECT_EQ(r.Avisos, deNovo.Avisos);
    std::vector<std::string> esperadas = DoRun(mensagens);
    const std::vector<std::string> validacao = MensagensValidacao(deNovo);
    esperadas.insert(esperadas.end(), validacao.begin(), validacao.end());
    EXPECT_EQ(mensagens, esperadas);
    // The fixture month's file has no errors: what the check lists are its warnings.
    EXPECT_EQ(r.Erros, 0);
    EXPECT_GT(r.Avisos, 0);
    EXPECT_EQ(ResumoValidacao(r).rfind("Arquivo validado: 0 erros, ", 0), 0u) << ResumoValidacao(r);
  }
}

// Listing the findings again (the window clears its list before "Gerar TXT") reads the file
// again only when it was written since; turning the check off leaves no result and no lines.
TEST_F(GeracaoFixture, CheckListsAgainAndCanBeTurnedOff) {
  TRunOptions o = Opcoes();
  g->Todos(o);
  const std::vector<std::string> primeira = mensagens;
  ASSERT_FALSE(primeira.empty());
  mensagens.clear();
  g->Valida(o);
  // The check's lines again, without the run's own messages.
  std::vector<std::string> daValidacao;
  std::copy_if(primeira.begin(), primeira.end(), std::back_inserter(daValidacao), DaValidacao);
  EXPECT_EQ(mensagens, daValidacao);

  // The file changed on disk: the new content is what is checked.
  std::ofstream(o.Arquivo, std::ios::binary | std::ios::trunc) << "|0000|006|\r\n";
  mensagens.clear();
  g->Valida(o);
  ASSERT_TRUE(g->Validacao().has_value());
  EXPECT_EQ(g->Validacao()->Linhas, 1);
  EXPECT_NE(mensagens, primeira);

  mensagens.clear();
  o.ValidaArquivo = false;
  g->Todos(o);
  EXPECT_FALSE(g->Validacao().has_value());
  EXPECT_TRUE(std::none_of(mensagens.begin(), mensagens.end(), DaValidacao));
}

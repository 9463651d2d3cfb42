// The whole generation of the fixture month without any window: the run context alone, with the
// options a batch run would give it, writes the same file as the window's "TODOS".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <iterator>

#include "Erro.h"
#include "Geracao.h"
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

  const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  ASSERT_FALSE(o.Loja.Vazia());
  g.Arquivo().SetArquivo(o.Arquivo);
  g.Todos(o);

  EXPECT_EQ(Conteudo(o.Arquivo), ReadErpFixture("expected/arquivo_loja001_2024-03.txt"));
  // Besides the file check, the purchase's variant item, known only through grade, is kept and named.
  EXPECT_EQ(DoRun(mensagens), (std::vector<std::string>{
                                  "AVISO: o produto \"000105\" não está no cadastro de materiais; o item foi mantido "
                                  "com os seus valores (NF de entrada 12345 da loja 001, item 3 (000105))"}));
  EXPECT_EQ(passos, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].rfind("Iniciou as ", 0), 0u);
}

// "Bloco M pelas tabelas de trabalho": block M as the working tables and block C's totals give
// it, as files were written before block M was assessed from the detail records.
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

  // Blocks 0 to 1 are those of the stored file but for the contributions of block M, which come
  // from the working tables and block C's running totals (no payable amount: M205/M605 absent).
  auto foraDeM = [](std::vector<std::string> linhas) {
    std::erase_if(linhas, [](const std::string& l) { return l[1] == 'M' || l[1] == '9'; });
    return linhas;
  };
  EXPECT_EQ(foraDeM(FileLines(o.Arquivo)),
            foraDeM(SplitCrLf(ReadErpFixture("expected/arquivo_loja001_2024-03.txt"), nullptr)));
  std::vector<std::string> contribuicoes;
  for (const std::string& l : FileLines(o.Arquivo))
    if (l.rfind("|M2", 0) == 0 || l.rfind("|M6", 0) == 0) contribuicoes.push_back(l);
  EXPECT_EQ(contribuicoes, (std::vector<std::string>{
                               "|M200|27,67|27,67|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                               "|M210|01|1326,00|1326,00|0,00|100,00|1226,00|1,6500|0,000|0,0000|27,67|0,00|0,00|0,00|0,00|27,67|",
                               "|M215|0|100,00|01|1004|VENDA CANCELADA|31032024|3.1.1.01|12345678000195||",
                               "|M600|127,37|127,37|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                               "|M610|01|1340,00|1326,00|50,00|0,00|1376,00|7,6000|0,000|0,0000|100,78|0,00|0,00|0,00|0,00|100,78|",
                               "|M615|1|50,00|42||AJUSTE SEM DECISAO JUDICIAL|31032024|3.1.1.01|12345678000195|AJUSTE DE TESTE|"}));
  EXPECT_TRUE(FileCountsAgree(o.Arquivo));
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

// The ERP and the previous file are safe up to the run's last step: a stop (a signal) or a
// failure before the NFC-e write-back is committed leaves both as they were, and the ERP's own
// tables never suffer from the run's working tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "DbQuery.h"
#include "Geracao.h"
#include "TravaEmpresa.h"
#include "support/ErpDatabase.h"
#include "support/OpcoesMarco2024.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
const char* kAnterior = "ARQUIVO ANTERIOR\r\n";
const char* kTabelasTrabalho[] = {"unidade",  "natope",      "c490",          "m400800",      "m400800temp", "m400800lote",
                                  "m100500",  "m200600",     "m200600temp",   "participantes", "nfce_periodo", "nfce_retorno"};

std::string Valor(TDbConnection& db, const std::string& sql) {
  TDbQuery q(db);
  q.Add(sql);
  q.Open();
  return q.Eof() ? "" : q.FieldByName("v").AsString();
}

// CHECKSUM TABLE of every base table of the company database, read on its own connection.
std::string Somas(const ErpDatabase& erp) {
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  TDbQuery tabelas(db);
  tabelas.Add("select table_name from information_schema.tables where table_schema = database() and "
              "table_type = 'BASE TABLE' order by table_name");
  tabelas.Open();
  std::string lista;
  for (tabelas.First(); !tabelas.Eof(); tabelas.Next())
    lista += (lista.empty() ? "`" : ",`") + tabelas.FieldByName("table_name").AsString() + "`";
  TDbQuery somas(db);
  somas.Add("checksum table " + lista);
  somas.Open();
  std::string out;
  for (somas.First(); !somas.Eof(); somas.Next())
    out += somas.FieldByName("Table").AsString() + "=" + somas.FieldByName("Checksum").AsString() + "\n";
  return out;
}

std::vector<std::string> Pasta(const fs::path& p) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(p)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

// An NFC-e whose stored sums are stale, so that the run has a write-back to make.
void SomasVelhas(const ErpDatabase& erp) {
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  db.ExecSQL("update nfce set vl_pis = 9.99, vl_cofins = 8.88 where nr_nfce = '5001'");
  db.Commit();
}

bool EmpresaLivre(const ErpDatabase& erp) {
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  return Valor(db, "select is_free_lock(\"" + TTravaEmpresa::Nome(erp.CompanyName()) + "\") as v") == "1";
}
}  // namespace

// SIGTERM at three moments of the last step: before the file replaces the previous one, between
// that and the commit of the NFC-e write-back, and after both. The signal goes through the same
// stop a window's Cancel asks for.
TEST(UltimoPasso, ASignalBeforeTheCommitKeepsThePreviousFileAndTheErpAndAfterItKeepsBoth) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  SomasVelhas(erp);
  const std::string antes = Somas(erp);
  struct Caso {
    const char* momento;  // the caption the signal comes at
    bool novo;            // the new file and the ERP's new sums are in place
  } casos[] = {
      {"Substituindo o arquivo", false},
      {"Confirmando o retorno das NFC-e", false},
      {"Validando o arquivo", true},
  };
  for (const Caso& c : casos) {
    TempDir dir;
    std::ofstream(dir.File("efd.txt"), std::ios::binary) << kAnterior;
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    TGeracao g(db);
    DesviaSinaisPara(g.Cancelamento());
    g.Eventos().Caption = [&](const std::string& t) {
      if (t == c.momento) std::raise(SIGTERM);
    };
    const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
    g.Arquivo().SetArquivo(o.Arquivo);
    try {
      g.Todos(o);
      ADD_FAILURE() << c.momento << ": the run went on";
    } catch (const EInterrompido& e) {
      EXPECT_EQ(e.Sinal(), SIGTERM);
      EXPECT_EQ(e.Motivo(), "SIGTERM");
    }
    std::signal(SIGTERM, SIG_DFL);
    EXPECT_EQ(Pasta(dir.path()), std::vector<std::string>{"efd.txt"}) << c.momento;
    EXPECT_TRUE(EmpresaLivre(erp)) << c.momento;
    if (c.novo) {
      EXPECT_EQ(g.EstadoFinal(), TGeracao::TEstadoFinal::Concluido);
      EXPECT_NE(ReadBytes(dir.File("efd.txt")).find("|9999|"), std::string::npos);
      EXPECT_NE(Somas(erp), antes) << c.momento;
    } else {
      EXPECT_EQ(g.EstadoFinal(), TGeracao::TEstadoFinal::Anterior);
      EXPECT_EQ(ReadBytes(dir.File("efd.txt")), kAnterior) << c.momento;
      EXPECT_EQ(Somas(erp), antes) << c.momento;
    }
  }
}

// A write-back the server refuses (no UPDATE right, a trigger) and a connection lost just before
// the commit: the file is not replaced (or is put back) and the error says why.
TEST(UltimoPasso, AWriteBackThatFailsLeavesThePreviousFileOrPutsItBack) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  SomasVelhas(erp);
  {
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    db.ExecSQL("create trigger nfce_sem_update before update on nfce for each row "
               "signal sqlstate '45000' set message_text = 'sem direito de UPDATE em nfce'");
  }
  const std::string antes = Somas(erp);
  for (bool semArquivoAnterior : {false, true}) {
    TempDir dir;
    if (!semArquivoAnterior) std::ofstream(dir.File("efd.txt"), std::ios::binary) << kAnterior;
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    TGeracao g(db);
    const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
    g.Arquivo().SetArquivo(o.Arquivo);
    try {
      g.Todos(o);
      ADD_FAILURE() << "the refused update passed";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("sem direito de UPDATE em nfce"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Pasta(dir.path()), semArquivoAnterior ? std::vector<std::string>{} : std::vector<std::string>{"efd.txt"});
    if (!semArquivoAnterior) {
      EXPECT_EQ(ReadBytes(dir.File("efd.txt")), kAnterior);
    }
    EXPECT_EQ(Somas(erp), antes);
    EXPECT_TRUE(EmpresaLivre(erp));
  }
  {
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    db.ExecSQL("drop trigger nfce_sem_update");
  }

  // The connection dies after the rename: the commit fails and the previous file comes back.
  TempDir dir;
  std::ofstream(dir.File("efd.txt"), std::ios::binary) << kAnterior;
  TDbConnection db(erp.CompanySettings()), outra(erp.CompanySettings());
  db.Connect();
  outra.Connect();
  const std::string id = Valor(db, "select connection_id() as v");
  TGeracao g(db);
  g.Eventos().Caption = [&](const std::string& t) {
    if (t == "Confirmando o retorno das NFC-e") {
      EXPECT_NE(ReadBytes(dir.File("efd.txt")).find("|9999|"), std::string::npos);
      outra.ExecSQL("kill " + id);
    }
  };
  const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  g.Arquivo().SetArquivo(o.Arquivo);
  EXPECT_THROW(g.Todos(o), EDatabaseError);
  EXPECT_EQ(g.EstadoFinal(), TGeracao::TEstadoFinal::Anterior);
  EXPECT_EQ(ReadBytes(dir.File("efd.txt")), kAnterior);
  EXPECT_EQ(Pasta(dir.path()), std::vector<std::string>{"efd.txt"});
  EXPECT_EQ(Somas(erp), antes);
}

// The ERP may have tables named like the run's working tables: runs that succeed and runs that
// fail leave them as they were, and the file is the one a database without them gives.
TEST(UltimoPasso, ErpTablesNamedLikeTheWorkingTablesSurviveEveryRun) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  {
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    for (const char* t : kTabelasTrabalho) {
      db.ExecSQL(std::string("create table ") + t + " (marca varchar(20))");
      db.ExecSQL(std::string("insert into ") + t + " values ('do ERP')");
    }
    db.Commit();
  }
  const std::string antes = Somas(erp);
  TempDir dir;
  for (int falhaEm : {20, 50, 90, 0}) {
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    TGeracao g(db);
    const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
    g.Arquivo().SetArquivo(o.Arquivo);
    g.Eventos().Progresso = [&](int p) {
      if (p == falhaEm) throw std::runtime_error("falhou");
    };
    if (falhaEm) {
      EXPECT_THROW(g.Todos(o), std::runtime_error);
      db.Disconnect();
      EXPECT_EQ(Somas(erp), antes) << falhaEm;
    } else {
      g.Todos(o);
      EXPECT_EQ(ReadBytes(o.Arquivo), ReadErpFixture("expected/arquivo_loja001_2024-03.txt"));
    }
  }
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  for (const char* t : kTabelasTrabalho)
    EXPECT_EQ(Valor(db, std::string("select concat(count(*), marca) as v from ") + t), "1do ERP") << t;
}

// Hostile ERP data is reported, never repaired in silence: each mutation of the fixture month
// gives an error naming the document and the values (a file written with errors, exit 6 on the
// command line), or stops the run naming the cause.
#include <gtest/gtest.h>

#include "Geracao.h"
#include "support/ErpDatabase.h"
#include "support/OpcoesMarco2024.h"
#include "support/TempDir.h"

namespace {
// One hostile change to the fixture month: the SQL statements that alter a fresh ERP copy, and the
// text that must turn up in what the run reports. Both flags default to false, so most cases list
// only three values; the last cases set cupons and para by position.
struct Mutacao {
  const char* nome;
  std::vector<std::string> sql;
  std::string mensagem;  // part of an error of the run (or of the error that stops it)
  bool cupons = false;   // "Inclui CUPOM FISCAL"
  bool para = false;     // the run stops
};

// Duplicates need the table without its primary key, as the ERP keeps it.
std::vector<std::string> Duplica(const std::string& tabela, const std::string& onde) {
  // The key has to go first, or the server refuses the copied row as a duplicate and the generator
  // never sees two rows. The insert then copies every row matching onde, so one matching row ends
  // up stored twice.
  return {"alter table " + tabela + " drop primary key",
          "insert into " + tabela + " select * from " + tabela + " where " + onde};
}
}  // namespace

TEST(DadosHostis, EachMutationOfTheErpIsReportedWithTheDocumentAndItsValues) {
  REQUIRE_ERP_SERVER();
  // The cases are built from shared text and each one runs against its own database below, so
  // their order does not matter.
  const Mutacao casos[] = {
      {"header against items", {"update nfent set vl_prod = 750 where nr_nf = '778'"},
       "NF de entrada 778 da loja 002 (fornecedor 44455566000183): total dos produtos 750,00 no cabeçalho "
       "(nfent.vl_prod) e 250,00 na soma dos itens"},
      {"item value NULL", {"update nfentit set vl_compra = null where nr_nfent = 2 and item = 1"},
       "NF de entrada 778 da loja 002 (fornecedor 44455566000183), item 1"},
      {"negative purchase value", {"update nfentit set vl_compra = -vl_compra where nr_nfent = 1"},
       "NF de entrada 12345 da loja 001 (fornecedor 11122233000183), item 1"},
      {"discount beyond the goods", {"update nfent set vl_desc = 1400 where nr_nf = '12345'"},
       "NF de entrada 12345 da loja 001 (fornecedor 11122233000183): valores impossíveis no cabeçalho: produtos "
       "(nfent.vl_prod) 1000,00, desconto (nfent.vl_desc) 1400,00"},
      {"NF-e item with a NULL rate", {"update nfitem set tx_pis = null where nr_nf = '1001' and nr_item = 2"},
       "NF-e 1001 da loja 001, item 2 (produto 000103): valor (nfitem.vl_totalnf)"},
      {"NF-e discount beyond the goods", {"update nf set vl_desc = 900 where nr_nf = '1001'"},
       "NF-e 1001 da loja 001: valores impossíveis no cabeçalho"},
      {"coupon with subtotal 0", {"update ze14 set vl_subtotal = 0 where nr_coo = '004518'"},
       "cupom 004518 do ECF BE091010100011223344 de 2024-03-02: subtotal (ze14.vl_subtotal) 0,00", true},
      {"purchase CFOP not registered", {"update nfent set nr_cfop = '1999' where nr_nf = '778'"},
       "NF de entrada 778 da loja 002 (fornecedor 44455566000183), CFOP 1999: o CFOP não está cadastrado"},
      {"NF-e CFOP not registered", {"update nf set cd_cfop = '999' where nr_nf = '1003'"},
       "NF-e 1003 da loja 001, CFOP 999: o CFOP não está cadastrado"},
      {"purchase without a date", {"update nfent set dt_entrada = null where nr_nf = '778'"},
       "NF de entrada 778 da loja 002 (fornecedor 44455566000183), data de entrada (nfent.dt_entrada): sem data"},
      {"NF-e with a zero date", {"update nf set dt_emis = '0000-00-00' where nr_nf = '1003'"},
       "NF-e 1003 da loja 001, data de emissão (nf.dt_emis): sem data"},
      {"NFC-e without a date", {"update nfce set dt_emis = null where nr_nfce = '5002'"},
       "NFC-e 5002 série 1 da loja 001, data de emissão (nfce.dt_emis): sem data"},
      {"NFS-e without a date", {"update nfse set dt_emis = null where cd_fil = '001' and nr_rps = '1'"}, "(nfse.dt_emis): sem data"},
      {"adjustment without a date", {"update ajustesBCpiscofins set dt_ref = null where id = 1"},
       "ajuste da base de PIS/COFINS 1"},
      {"reduction Z with a zero date", {"update ze12 set dt_mov = '0000-00-00' where dt_mov = '2024-03-04'"},
       "redução Z do ECF BE091010100011223344 da loja 001, data do movimento (ze12.dt_mov): sem data", true},
      {"supplier stored twice", Duplica("forn", "cd_forn = '44455566000183'"),
       "cadastro duplicado: forn.cd_forn \"44455566000183\" está 2 vezes"},
      {"customer stored twice", Duplica("cliente", "cd_cli = '66677788000183'"),
       "cadastro duplicado: cliente.cd_cli \"66677788000183\""},
      {"material stored twice", Duplica("material", "cd_mat = '000101'"),
       "cadastro duplicado: material.cd_mat \"000101\""},
      {"store stored twice", Duplica("filial", "cd_fil = '002'"), "cadastro duplicado: filial.cd_fil \"002\""},
      {"CFOP stored twice", Duplica("cfop", "cd_cfop = '201'"), "cadastro duplicado: cfop.cd_cfop \"201\""},
      {"the same purchase twice",
       {"create temporary table copia select * from nfent where nr_nf = '12345'", "update copia set nr_nfent = 99",
        "insert into nfent select * from copia"},
       "chave de acesso 35240311122233000183550010000123451000123450 em 2 notas de entrada: 12345 da loja 001, 12345 "
       "da loja 001"},
      {"company settings missing", {"delete from empresa where cd_loja = '001'"},
       "a loja 001 não tem configurações da empresa", false, true},
      {"accountant missing", {"delete from contador"}, "nenhum contador cadastrado", false, true},
      {"NFC-e item beyond the working table",
       {"update nfceitem set tt_item = 9990000000000 where nr_nfce = '5001' and nr_item = 2"},
       "'9990000000000.000' está fora do intervalo dos valores da tabela de trabalho m400800temp", false, true},
  };
  // Each case gets its own ErpDatabase and TempDir, so one mutation never leaks into the next.
  // SCOPED_TRACE tags any failure with the case's name.
  for (const Mutacao& c : casos) {
    SCOPED_TRACE(c.nome);
    ErpDatabase erp;
    TempDir dir;
    TDbConnection db(erp.CompanySettings());
    db.Connect();
    // The statements run in order on one connection and are committed together before TGeracao
    // starts reading through that same connection.
    for (const std::string& s : c.sql) db.ExecSQL(s);
    db.Commit();
    TGeracao g(db);
    TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
    // Only the two cases on ze14 and ze12 set cupons. Every other case runs with coupons off.
    o.IncluiCupomFiscal = c.cupons;
    g.Arquivo().SetArquivo(o.Arquivo);
    std::string erros;
    // A case passes either way the generator reports. A throw must agree with para, and its
    // message is joined with the collected Falhas, so the expected text may come from either. For
    // example, "accountant missing" expects the throw, while "header against items" expects a
    // finished run whose Falhas name NF 778.
    try {
      g.Todos(o);
      EXPECT_FALSE(c.para) << "the run went on";
    } catch (const std::exception& e) {
      EXPECT_TRUE(c.para) << e.what();
      erros = e.what();
    }
    // Falhas is read even after a throw, so an error recorded before the stop still counts toward
    // the match.
    for (const std::string& f : g.Falhas()) erros += "\n" + f;
    // The search is for a substring, so text the message adds around mensagem does not break the
    // case.
    EXPECT_NE(erros.find(c.mensagem), std::string::npos) << erros;
  }
}

// A regime the program does not know is said aloud, not guessed in silence.
TEST(DadosHostis, AnUnknownRegimeIsAWarningNamingIt) {
  REQUIRE_ERP_SERVER();
  ErpDatabase erp;
  TempDir dir;
  TDbConnection db(erp.CompanySettings());
  db.Connect();
  // Regime 99 is neither of the two values the expected warning lists (1 and 2), so the run must
  // go on and only warn.
  db.ExecSQL("update empresa set tp_tributacao = 99 where cd_loja = '001'");
  db.Commit();
  TGeracao g(db);
  std::vector<std::string> mensagens;
  // Warnings arrive through this callback. The check below wants the whole text exactly, not a
  // substring, so any change to the warning's wording fails this test.
  g.Arquivo().SetOnError([&](const std::string& m) { mensagens.push_back(m); });
  const TRunOptions o = Marco2024(LeLojas(db), dir.File("efd.txt"));
  g.Arquivo().SetArquivo(o.Arquivo);
  // There is no try here: if an unknown regime threw, the test would fail instead of checking the
  // warning.
  g.Todos(o);
  EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                      "AVISO: a loja 001 tem regime de tributação 99 em empresa.tp_tributacao (1 lucro presumido, 2 "
                      "lucro real): as notas de entrada não entram no bloco C"),
            mensagens.end());
}

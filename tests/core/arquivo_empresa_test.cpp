// The company's file: whichever store is chosen, the run writes the file of the company the
// store belongs to, each establishment's documents under its own X010, and nothing of another
// company kept in the same ERP database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "Erro.h"
#include "Geracao.h"
#include "support/ErpDatabase.h"
#include "support/FileCounts.h"
#include "support/OpcoesMarco2024.h"
#include "support/TempDir.h"

namespace {
struct ArquivoEmpresa : ::testing::Test {
  std::optional<ErpDatabase> erp;
  TempDir dir;
  std::optional<TDbConnection> db;
  std::vector<std::string> mensagens;

  void SetUp() override {
    REQUIRE_ERP_SERVER();
    erp.emplace();
    db.emplace(erp->CompanySettings());
    db->Connect();
  }
  void Sql(const std::string& s) { db->ExecSQL(s); db->Commit(); }
  // The file of the month with `loja` chosen and the writing and block choices of `escolhas`.
  std::vector<std::string> Gera(const std::string& loja, const TRunOptions& escolhas = {}) {
    TRunOptions o = Marco2024(LeLojas(*db), dir.File("efd" + loja + ".txt"));
    for (const TLinhaLoja& l : LeLojas(*db))
      if (l.Texto("cd_loja") == loja) o.Loja = l;
    o.Concomitante = escolhas.Concomitante;
    o.BufferNotas = escolhas.BufferNotas;
    o.IncluiCupomFiscal = escolhas.IncluiCupomFiscal;
    o.IncluiF120 = escolhas.IncluiF120;
    TGeracao g(*db);
    mensagens.clear();
    g.Arquivo().SetOnError([this](const std::string& m) { mensagens.push_back(m); });
    g.Arquivo().SetArquivo(o.Arquivo);
    g.Todos(o);
    EXPECT_TRUE(FileCountsAgree(o.Arquivo));
    return FileLines(o.Arquivo);
  }
};

// Where each line of a file sits: its register and the CNPJ of the X010 above it.
struct Linha {
  std::vector<std::string> f;
  std::string estabelecimento;
};
std::vector<Linha> ComEstabelecimento(const std::vector<std::string>& linhas) {
  std::vector<Linha> out;
  std::string atual;
  for (const std::string& l : linhas) {
    std::vector<std::string> f = Fields(l);
    const std::string& reg = f[0];
    if (reg == "A010" || reg == "C010" || reg == "D010" || reg == "F010") atual = f[1];
    if (reg.substr(1) == "001") atual.clear();
    out.push_back({f, atual});
  }
  return out;
}
}  // namespace

// Any store of the company gives the file of store 001, byte for byte, with every option that
// changes how block C is read and written.
TEST_F(ArquivoEmpresa, EveryStoreOfTheCompanyWritesTheSameFile) {
  struct Caso {
    const char* nome;
    bool concomitante;
    int bufferNotas;
    bool cupons;
  };
  for (const Caso& c : {Caso{"as it goes", true, 1000, false}, Caso{"a document at a time", true, 1, true},
                        Caso{"all at once", false, 1000, true}}) {
    SCOPED_TRACE(c.nome);
    TRunOptions o;
    o.Concomitante = c.concomitante;
    o.BufferNotas = c.bufferNotas;
    o.IncluiCupomFiscal = c.cupons;
    o.IncluiF120 = true;
    const std::vector<std::string> doMatriz = Gera("001", o);
    EXPECT_EQ(Gera("002", o), doMatriz);
    EXPECT_EQ(Gera("003", o), doMatriz);
  }
}

// The settings that decide the file (regime, incidence, what enters block C) are the head
// office's: a branch whose own row says otherwise, or nothing, changes nothing.
TEST_F(ArquivoEmpresa, TheHeadOfficesSettingsDecideWhicheverStoreIsChosen) {
  const std::vector<std::string> doMatriz = Gera("001");
  Sql("update empresa set tp_inctrib = '9', tp_tributacao = 7, tp_contribapurada = '2' where cd_loja = '003'");
  EXPECT_EQ(Gera("003"), doMatriz);
  EXPECT_TRUE(std::none_of(mensagens.begin(), mensagens.end(),
                           [](const std::string& m) { return m.find("regime de tributação") != std::string::npos; }));
}

TEST_F(ArquivoEmpresa, EachEstablishmentsDocumentsUnderItsOwnOpening) {
  TRunOptions o;
  o.IncluiCupomFiscal = true;
  o.IncluiF120 = true;
  o.BufferNotas = 1;
  const std::vector<Linha> arquivo = ComEstabelecimento(Gera("003", o));

  std::vector<std::string> estabelecimentos;
  std::map<std::string, std::string> uf;
  std::map<std::string, std::set<std::string>> aberturas;  // block → CNPJs
  std::map<std::string, std::vector<std::string>> documentos;  // CNPJ → "C100 1002", ...
  std::map<std::string, std::set<std::string>> listados;  // CNPJ → "0150 code", "0200 code", ... under its 0140
  auto listado = [&](const Linha& l, const char* reg, const std::string& codigo) {
    if (!codigo.empty()) {
      EXPECT_TRUE(listados[l.estabelecimento].count(std::string(reg) + " " + codigo))
          << reg << " " << codigo << " is not under the 0140 of " << l.estabelecimento;
    }
  };
  for (const Linha& l : arquivo) {
    const std::string& reg = l.f[0];
    if (reg == "0000") {
      EXPECT_EQ(l.f[8], "12345678000195");
    }
    if (reg == "0140") {
      estabelecimentos.push_back(l.f[3]);
      uf[l.f[3]] = l.f[4];
    }
    // Each establishment lists the participants, units and items of its own documents.
    if (reg == "0150" || reg == "0190" || reg == "0200") listados[estabelecimentos.back()].insert(reg + " " + l.f[1]);
    if (reg == "A100" || reg == "C100" || reg == "D100" || reg == "D500") listado(l, "0150", l.f[3]);
    if (reg == "C500") listado(l, "0150", l.f[1]);
    if (reg == "A170" || reg == "C170") listado(l, "0200", l.f[2]);
    if (reg == "C425") listado(l, "0200", l.f[1]);
    if (reg == "C170") listado(l, "0190", l.f[5]);
    if (reg == "A010" || reg == "C010" || reg == "D010" || reg == "F010") {
      EXPECT_TRUE(uf.count(l.f[1])) << reg << " " << l.f[1];
      EXPECT_TRUE(aberturas[reg].insert(l.f[1]).second) << "two " << reg << " of " << l.f[1];
    }
    if (reg == "C100") documentos[l.estabelecimento].push_back(l.f[4] + " " + l.f[7]);
    if (reg == "C400") documentos[l.estabelecimento].push_back("C400 " + l.f[3]);
    if (reg == "F120") documentos[l.estabelecimento].push_back("F120 " + l.f[2]);
    // An own NF-e or NFC-e carries its establishment's CNPJ and state in its key.
    if (reg == "C100" && l.f[2] == "0" && !l.f[8].empty()) {
      EXPECT_EQ(l.f[8].substr(6, 14), l.estabelecimento) << l.f[7];
      EXPECT_EQ(l.f[8].substr(0, 2), uf[l.estabelecimento] == "SP" ? "35" : "33") << l.f[7];
    }
  }
  EXPECT_EQ(estabelecimentos, (std::vector<std::string>{"12345678000195", "12345678000276", "12345678000357"}));
  EXPECT_EQ(documentos["12345678000276"], (std::vector<std::string>{"55 778"}));
  EXPECT_EQ(documentos["12345678000357"], (std::vector<std::string>{"55 1002", "65 6001", "C400 BE091010100011223355"}));
  EXPECT_EQ(documentos["12345678000195"],
            (std::vector<std::string>{"55 12345", "55 900", "55 15", "04 77", "55 1001", "55 1003", "55 1005",
                                      "55 1008", "65 5001", "65 5002", "C400 BE091010100011223344", "F120 EMPILHADEIRA ELETRICA"}));
  EXPECT_EQ(aberturas["C010"].size(), 3u);
}

// An own NF-e or NFC-e goes under the establishment its access key names, with its participant;
// a key naming no establishment of the company, or none at all, is an error of the message list
// and the document stays with its store.
TEST_F(ArquivoEmpresa, OwnDocumentsGoWhereTheirKeySays) {
  Sql("update nf set nr_chavenfe = '33240312345678000357550010000010011000010017' where cd_fil = '001' and nr_nf = '1001'");
  Sql("update nfce set nr_chave = '35240399888777000100650010000050021000050020' where cd_fil = '001' and nr_nfce = '5002'");
  Sql("update nf set nr_chavenfe = '' where cd_fil = '001' and nr_nf = '1005'");
  std::map<std::string, std::vector<std::string>> documentos;  // CNPJ → "55 1001", ...
  std::map<std::string, std::set<std::string>> participantes;  // CNPJ → 0150 codes under its 0140
  std::string cnpj0140;
  for (const Linha& l : ComEstabelecimento(Gera("002"))) {
    if (l.f[0] == "0140") cnpj0140 = l.f[3];
    if (l.f[0] == "0150") participantes[cnpj0140].insert(l.f[1]);
    if (l.f[0] == "C100" && l.f[2] == "0") documentos[l.estabelecimento].push_back(l.f[4] + " " + l.f[7]);
  }
  EXPECT_EQ(documentos["12345678000357"], (std::vector<std::string>{"55 1001", "55 1002", "65 6001"}));
  // The import (its key holds the head office's CNPJ) and the sales return are own documents too.
  EXPECT_EQ(documentos["12345678000195"], (std::vector<std::string>{"55 900", "55 1003", "55 1005", "55 1008", "65 5001", "65 5002"}));
  EXPECT_TRUE(participantes["12345678000357"].count("66677788000183"));

  auto erro = [&](const std::string& trecho) {
    return std::count_if(mensagens.begin(), mensagens.end(), [&](const std::string& m) {
      return m.rfind("ERRO: ", 0) == 0 && m.find(trecho) != std::string::npos;
    });
  };
  EXPECT_EQ(erro("99888777000100, que não é estabelecimento da empresa; o documento ficou no C010 da sua loja "
                 "(12345678000195) (NFC-e 5002 série 1 da loja 001)"), 1);
  EXPECT_EQ(erro("documento de emissão própria sem chave de acesso (NF-e 1005 da loja 001)"), 1);
  EXPECT_EQ(erro("1001"), 0);
}

// Stores of another root in the same database are another company: nothing of theirs in the
// first company's file, and their own run writes their own file.
TEST_F(ArquivoEmpresa, AnotherCompanyOfTheDatabaseNeverAppears) {
  TRunOptions o;
  o.IncluiCupomFiscal = true;
  o.IncluiF120 = true;
  for (const std::string& l : Gera("001", o))
    for (const char* outra : {"11444777", "11222333000181", "39053344705", "000801", "|CX|", "AJUSTE DA OUTRA",
                              "FORNO DA OUTRA", "BE091010100011229999"})
      EXPECT_EQ(l.find(outra), std::string::npos) << l;

  const std::vector<Linha> outra = ComEstabelecimento(Gera("004", o));
  std::vector<std::string> c100;
  for (const Linha& l : outra) {
    if (l.f[0] == "0000") {
      EXPECT_EQ(l.f[8], "11444777000161");
    }
    if (l.f[0] == "0140") {
      EXPECT_EQ(l.f[3], "11444777000161");
    }
    if (l.f[0] == "C100") c100.push_back(l.f[7]);
    if (l.f[0].substr(1) == "010") {
      EXPECT_EQ(l.f[1], "11444777000161") << l.f[0];
    }
  }
  EXPECT_EQ(c100, (std::vector<std::string>{"4040", "3001", "7001"}));
}

// The file is the head office's: a company whose stores are all branches gets a clear error and
// no file.
TEST_F(ArquivoEmpresa, ACompanyWithoutHeadOfficeIsRefused) {
  Sql("update filial set nr_cgc = '12345678000438' where cd_fil = '001'");
  TRunOptions o = Marco2024(LeLojas(*db), dir.File("efd.txt"));
  TGeracao g(*db);
  g.Arquivo().SetArquivo(o.Arquivo);
  try {
    g.Todos(o);
    FAIL() << "a file without head office was written";
  } catch (const Erro& e) {
    EXPECT_NE(std::string(e.what()).find("12345678"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("0001"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(o.Arquivo));
}

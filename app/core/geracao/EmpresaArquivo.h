#pragma once
// The company a file belongs to: the stores whose CNPJ shares the chosen store's root (first 8
// digits), grouped by establishment (CNPJ), its head office (order 0001) and which
// establishments have documents in the period. Decided once per run; every block groups its
// documents by it.
#include <map>
#include <string>
#include <vector>

#include "DateTime.h"
#include "LinhaLoja.h"

class TDbConnection;

struct TEstabelecimento {
  std::string Cnpj;
  std::vector<std::string> Lojas;  // store codes (filial.cd_fil) under this CNPJ
  TLinhaLoja Linha;                // the first of them: name, UF, IE, municipality
  std::string ListaSql;            // Lojas quoted and escaped, for "in (...)"
  bool ComMovimento = false;       // some document of the period is of one of its stores
  std::string LojaSql;             // the first store, quoted and escaped
  bool SemNfce = false;            // known to have no NFC-e of the period, whatever their state
};

class TEmpresaArquivo {
public:
  TEmpresaArquivo() = default;
  // The company of `escolhida` among `lojas`. Throws Erro when the store's CNPJ has no root or
  // the root has no head office. `db` escapes the store codes.
  static TEmpresaArquivo Da(const std::vector<TLinhaLoja>& lojas, const TLinhaLoja& escolhida, TDbConnection& db);
  // Reads which establishments have documents of the period (any family, any situation).
  void LeMovimento(TDbConnection& db, TDateTime ini, TDateTime fin);

  bool Vazia() const { return estabelecimentos_.empty(); }
  const std::string& Raiz() const { return raiz_; }
  // The head office's store row: 0000, 0100/0110 settings, accounts.
  const TLinhaLoja& Matriz() const { return estabelecimentos_.front().Linha; }
  std::string Nome() const { return Matriz().Texto("nm_emp"); }
  // Every establishment of the root in CNPJ order (the head office first).
  const std::vector<TEstabelecimento>& Estabelecimentos() const { return estabelecimentos_; }
  // Those the file lists in 0140: the head office and every one with documents.
  std::vector<const TEstabelecimento*> NoArquivo() const;
  // For the operator: "Empresa: NAME (raiz 12345678), 3 estabelecimentos no arquivo: 12345678000195, ...".
  std::string Descricao() const;
  // The establishment of a store code; nullptr for a store of another company.
  const TEstabelecimento* DaLoja(const std::string& cdFil) const;
  // The establishment whose CNPJ digits are `cnpj`; nullptr for none of the company.
  const TEstabelecimento* DoCnpj(const std::string& cnpj) const;
  // SQL giving the store an own NF-e or NFC-e is written under: a store of the establishment
  // whose CNPJ its access key holds, else the document's own store. Every block and working
  // table that reads own sales places them by it.
  std::string LojaDoDocumentoProprio(const std::string& colunaLoja, const std::string& colunaChave) const;
  // Every store of the company, quoted and escaped, for "in (...)".
  const std::string& ListaSql() const { return listaSql_; }

private:
  std::string raiz_, listaSql_;
  std::vector<TEstabelecimento> estabelecimentos_;
  std::map<std::string, size_t> porLoja_;
};

// The digits of a CNPJ (the ERP may keep it punctuated).
std::string SoDigitos(const std::string& texto);

#pragma once
// Block C's sales revenue without contribution (PIS situation 04 to 09), summed per document
// type, product and situation as the documents are read: the rows of m400800temp, which only
// block M by the working tables and the SQL console read, so they reach the server only then.
#include <map>
#include <string>
#include <tuple>

#include "Currency.h"

class TDbConnection;

class TReceitasSemContribuicao {
public:
  // Each line counts at the cent, as the table's column keeps it.
  void Soma(int tpDoc, const std::string& cdProd, const std::string& cdCod, Currency valor);
  void Limpa() { somas_.clear(); }
  bool Vazia() const { return somas_.empty(); }
  // Appends the sums to m400800temp, each product with its revenue nature from material, in one
  // transaction, and forgets them.
  void Grava(TDbConnection& db);

private:
  std::map<std::tuple<int, std::string, std::string>, Currency> somas_;
};

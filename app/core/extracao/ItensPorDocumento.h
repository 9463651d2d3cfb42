#pragma once
// The items of a family of documents read with one statement for the period, kept by document,
// for headers whose own order is the server's: each header then takes its items from here
// instead of sending a statement of its own.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DbQuery.h"

// A row kept after the query moved on; its fields read as the query's did.
class TLinhaLida {
public:
  explicit TLinhaLida(const TDbQuery& q);
  // Throws EDatabaseError when the row has no such column.
  TDbField operator()(const std::string& nome) const;

private:
  std::vector<TDbField> campos_;
};

class TItensPorDocumento {
public:
  using TChave = std::function<std::string(const TDbQuery&)>;
  // Runs `q` streamed and keeps its rows by `chave` of each row, in the order they came: the
  // statement orders them within each document as the document's own query would.
  void Le(TDbQuery& q, const TChave& chave);
  // The items of one document; none when it has no items.
  const std::vector<TLinhaLida>& Do(const std::string& chave) const;

private:
  std::map<std::string, std::vector<TLinhaLida>> itens_;
};

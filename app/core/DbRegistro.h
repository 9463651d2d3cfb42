#pragma once
// A row kept after its query moved on, for a streamed result read a document at a time: the
// document's rows are kept together while the cursor goes on to the next one.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DbQuery.h"

class TDbRegistro {
public:
  // The columns of an open query, shared by the rows kept from it.
  class Colunas {
  public:
    explicit Colunas(const TDbQuery& q);
    std::size_t Tamanho() const { return nomes_.size(); }
    // -1 when the query has no such column.
    int Indice(const std::string& nome) const;
    const std::string& Nome(std::size_t i) const { return nomes_[i]; }
    bool Numerica(std::size_t i) const { return numericas_[i]; }

  private:
    std::vector<std::string> nomes_;
    std::vector<bool> numericas_;
    std::unordered_map<std::string, int> indices_;
  };

  // The query's current row; `colunas` must come from the same open query.
  TDbRegistro(const TDbQuery& q, std::shared_ptr<const Colunas> colunas);

  // Throws EDatabaseError when there is no such column, as the query does.
  TDbField FieldByName(const std::string& name) const;

private:
  std::shared_ptr<const Colunas> colunas_;
  std::vector<std::optional<std::string>> valores_;
};

#include "DbRegistro.h"

#include "DbError.h"

namespace {
std::string Minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
}  // namespace

TDbRegistro::Colunas::Colunas(const TDbQuery& q) : nomes_(q.FieldNames()), numericas_(q.NumericFields()) {
  // A repeated name means its first column, as in the query.
  for (std::size_t i = 0; i < nomes_.size(); ++i) indices_.emplace(nomes_[i], static_cast<int>(i));
}

int TDbRegistro::Colunas::Indice(const std::string& nome) const {
  const auto it = indices_.find(Minusculas(nome));
  return it == indices_.end() ? -1 : it->second;
}

TDbRegistro::TDbRegistro(const TDbQuery& q, std::shared_ptr<const Colunas> colunas)
    : colunas_(std::move(colunas)), valores_(q.Valores()) {
  if (valores_.size() != colunas_->Tamanho()) throw EDatabaseError("Linha guardada com outras colunas que a consulta");
}

TDbField TDbRegistro::FieldByName(const std::string& name) const {
  const int i = colunas_->Indice(name);
  if (i < 0) throw EDatabaseError("Campo não encontrado: " + name);
  const auto& v = valores_[static_cast<std::size_t>(i)];
  return TDbField(name, v ? v->data() : nullptr, v ? static_cast<unsigned long>(v->size()) : 0,
                  colunas_->Numerica(static_cast<std::size_t>(i)));
}

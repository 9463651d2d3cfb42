/*
 * TLinhaLida copies every field of a query's current row so the row outlives the cursor.
 * TItensPorDocumento::Le streams one statement and groups these copies under a key the caller
 * computes from each row; Do returns one document's list, or a shared empty list.
 */
#include "ItensPorDocumento.h"

#include <algorithm>
#include <cctype>

#include "DbError.h"

namespace {
bool MesmoNome(const std::string& a, const std::string& b) {
  // Names are compared case-insensitively; the cast to unsigned char keeps std::tolower defined
  // for bytes above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

TLinhaLida::TLinhaLida(const TDbQuery& q) {
  for (const std::string& nome : q.FieldNames()) campos_.push_back(q.FieldByName(nome));
}

TDbField TLinhaLida::operator()(const std::string& nome) const {
  // Few columns: a scan costs less than an index per row. The first of equal names wins, as in
  // the query.
  for (const TDbField& c : campos_)
    if (MesmoNome(c.Name(), nome)) return c;
  throw EDatabaseError("Campo não encontrado: " + nome);
}

void TItensPorDocumento::Le(TDbQuery& q, const TChave& chave) {
  // Each call replaces the previous read's items.
  itens_.clear();
  q.OpenStreamed();
  for (q.First(); !q.Eof(); q.Next()) itens_[chave(q)].emplace_back(q);
  q.Close();
}

const std::vector<TLinhaLida>& TItensPorDocumento::Do(const std::string& chave) const {
  // A static empty vector lets Do return a reference even for a document with no items.
  static const std::vector<TLinhaLida> kNenhum;
  auto it = itens_.find(chave);
  return it == itens_.end() ? kNenhum : it->second;
}

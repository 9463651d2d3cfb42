/*
 * Builds the company a file is written for from the store list. Stores sharing the chosen store's
 * CNPJ root are grouped into establishments by full CNPJ, head office first, each with SQL lists
 * of its store codes. LeMovimento then marks which establishments had documents in the period. The
 * lookups map a CNPJ, a store code or a document key back to an establishment through porLoja_,
 * which holds positions in the sorted list.
 */
#include "EmpresaArquivo.h"

#include <algorithm>
#include <cctype>

#include "Database.h"
#include "DbQuery.h"
#include "Erro.h"
#include "Funcoes.h"

std::string SoDigitos(const std::string& texto) {
  std::string d;
  for (char c : texto)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

namespace {
bool EhMatriz(const std::string& cnpj) {
  const std::string d = SoDigitos(cnpj);
  // A head office has 14 digits whose branch order, digits 9 to 12, is 0001.
  return d.size() == 14 && d.compare(8, 4, "0001") == 0;
}
}  // namespace

TEmpresaArquivo TEmpresaArquivo::Da(const std::vector<TLinhaLoja>& lojas, const TLinhaLoja& escolhida,
                                    TDbConnection& db) {
  TEmpresaArquivo e;
  const std::string cnpj = SoDigitos(escolhida.Texto("nr_cgc"));
  // The root is the first 8 digits of the chosen store's CNPJ; a CNPJ with fewer digits stops the
  // run here.
  if (cnpj.size() < 8)
    throw Erro("O CNPJ \"" + escolhida.Texto("nr_cgc") + "\" da loja " + escolhida.Texto("cd_loja") +
               " não tem a raiz que diz a qual empresa o arquivo pertence");
  e.raiz_ = cnpj.substr(0, 8);
  for (const TLinhaLoja& l : lojas) {
    const std::string d = SoDigitos(l.Texto("nr_cgc"));
    if (d.size() < 8 || d.compare(0, 8, e.raiz_) != 0) continue;
    auto it = std::find_if(e.estabelecimentos_.begin(), e.estabelecimentos_.end(),
                           [&](const TEstabelecimento& x) { return SoDigitos(x.Cnpj) == d; });
    if (it == e.estabelecimentos_.end()) {
      e.estabelecimentos_.push_back({l.Texto("nr_cgc"), {}, l, "", false, ""});
      it = std::prev(e.estabelecimentos_.end());
    }
    it->Lojas.push_back(l.Texto("cd_loja"));
  }
  // The head office first, the others in CNPJ order.
  std::stable_sort(e.estabelecimentos_.begin(), e.estabelecimentos_.end(),
                   [](const TEstabelecimento& a, const TEstabelecimento& b) {
                     if (EhMatriz(a.Cnpj) != EhMatriz(b.Cnpj)) return EhMatriz(a.Cnpj);
                     return SoDigitos(a.Cnpj) < SoDigitos(b.Cnpj);
                   });
  if (e.estabelecimentos_.empty() || !EhMatriz(e.estabelecimentos_.front().Cnpj))
    throw Erro("A empresa de raiz de CNPJ " + e.raiz_ +
               " não tem matriz (CNPJ de ordem 0001) entre as lojas: o arquivo da empresa é o da matriz");
  // Positions in porLoja_ are taken after the sort, so they stay valid. A repeated store code
  // keeps its first establishment, because emplace does not overwrite.
  for (size_t i = 0; i < e.estabelecimentos_.size(); ++i) {
    TEstabelecimento& est = e.estabelecimentos_[i];
    for (const std::string& loja : est.Lojas) {
      const std::string q = "\"" + db.Escape(loja) + "\"";
      // LojaSql is the establishment's first store code, quoted. ListaSql holds the
      // establishment's codes and listaSql_ the company's, both comma-separated.
      if (est.ListaSql.empty()) est.LojaSql = q;
      est.ListaSql += (est.ListaSql.empty() ? "" : ",") + q;
      e.listaSql_ += (e.listaSql_.empty() ? "" : ",") + q;
      e.porLoja_.emplace(loja, i);
    }
  }
  // The head office is always in the file, with or without movement.
  e.estabelecimentos_.front().ComMovimento = true;
  return e;
}

void TEmpresaArquivo::LeMovimento(TDbConnection& db, TDateTime ini, TDateTime fin) {
  // Looser than any block: a store with a document of the period, whatever it is, is listed,
  // so that every establishment a block opens is in 0140.
  auto entre = [&](const std::string& col) {
    return col + " >= \"" + DataSQL(ini) + "\" and " + col + " <= \"" + DataSQL(fin) + "\"";
  };
  TDbQuery q(db);
  q.Add("select 0 as nfce, cd_fil as loja from nfent where " + entre("dt_entrada"));
  // When the company has several establishments, each of its own documents is credited to the
  // establishment by the issuer CNPJ in the document key.
  q.Add("union select 0, " + LojaDoDocumentoProprio("cd_fil", "nr_chavenfe") + " from nf where " + entre("dt_emis"));
  // Which establishments have NFC-e at all: the others' NFC-e statement, which reads every
  // header of the period, is not needed.
  q.Add("union select 1, " + LojaDoDocumentoProprio("cd_fil", "nr_chave") + " from nfce where " + entre("dt_emis"));
  q.Add("union select 0, cd_fil from nfse where " + entre("dt_emis"));
  q.Add("union select 0, nr_loja from ze12 where " + entre("dt_mov"));
  q.Add("union select 0, nr_loja from pat001 where situacao = \"0\" and dt_final_deprec >= \"" + DataSQL(fin) +
        "\"");
  q.Open();
  // SemNfce is reset on each call, while ComMovimento is only ever set to true here, never
  // cleared.
  for (TEstabelecimento& e : estabelecimentos_) e.SemNfce = true;
  for (q.First(); !q.Eof(); q.Next()) {
    auto it = porLoja_.find(q.FieldByName("loja").AsString());
    // Rows whose store is not an exact key of porLoja_ are skipped, unlike the loose match in
    // DaLoja.
    if (it == porLoja_.end()) continue;
    estabelecimentos_[it->second].ComMovimento = true;
    if (q.FieldByName("nfce").AsInteger() == 1) estabelecimentos_[it->second].SemNfce = false;
  }
  q.Close();
}

std::vector<const TEstabelecimento*> TEmpresaArquivo::NoArquivo() const {
  std::vector<const TEstabelecimento*> v;
  for (const TEstabelecimento& e : estabelecimentos_)
    if (e.ComMovimento) v.push_back(&e);
  return v;
}

std::string TEmpresaArquivo::Descricao() const {
  if (Vazia()) return {};
  const auto lista = NoArquivo();
  std::string texto = "Empresa: " + Nome() + " (raiz " + raiz_ + "), " + std::to_string(lista.size()) +
                      (lista.size() == 1 ? " estabelecimento" : " estabelecimentos") + " no arquivo:";
  for (size_t i = 0; i < lista.size(); ++i) texto += (i ? ", " : " ") + lista[i]->Cnpj;
  return texto;
}

const TEstabelecimento* TEmpresaArquivo::DoCnpj(const std::string& cnpj) const {
  for (const TEstabelecimento& e : estabelecimentos_)
    if (SoDigitos(e.Cnpj) == cnpj) return &e;
  return nullptr;
}

std::string TEmpresaArquivo::LojaDoDocumentoProprio(const std::string& colunaLoja, const std::string& colunaChave) const {
  // With one establishment every document belongs to it, so the store column is used as is.
  if (estabelecimentos_.size() < 2) return colunaLoja;
  // Characters 7 to 20 of the key are the issuer's CNPJ.
  std::string sql = "(case substring(ifnull(" + colunaChave + ",\"\"),7,14)";
  for (const TEstabelecimento& e : estabelecimentos_)
    sql += " when \"" + SoDigitos(e.Cnpj) + "\" then " + e.LojaSql;
  // A key with a CNPJ of no establishment, or a null key, falls back to the store column.
  return sql + " else " + colunaLoja + " end)";
}

const TEstabelecimento* TEmpresaArquivo::DaLoja(const std::string& cdFil) const {
  auto it = porLoja_.find(cdFil);
  if (it != porLoja_.end()) return &estabelecimentos_[it->second];
  // The server compares codes without case or trailing blanks: a row it gave may say it so.
  auto chave = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  // The loose match scans in code order and returns the first code that is equal once trailing
  // blanks are dropped and letters uppercased.
  for (const auto& [loja, i] : porLoja_)
    if (chave(loja) == chave(cdFil)) return &estabelecimentos_[i];
  return nullptr;
}

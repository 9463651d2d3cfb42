#pragma once
// Reading the ERP's rows: field shorthands, statement lines, and the ERP's codes (situations,
// CSTs) turned into the layout's enumerations.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "Database.h"
#include "DbQuery.h"
#include "DbRegistro.h"
#include "Erro.h"
#include "VornEPCBlocos.h"

namespace erp {

inline int64_t Inteiro(const TDbQuery& q, const std::string& campo) { return q.FieldByName(campo).AsInteger(); }
inline double Num(const TDbQuery& q, const std::string& campo) { return q.FieldByName(campo).AsFloat(); }
inline std::string Txt(const TDbQuery& q, const std::string& campo) { return q.FieldByName(campo).AsString(); }
inline int64_t Inteiro(const TDbRegistro& r, const std::string& campo) { return r.FieldByName(campo).AsInteger(); }
inline double Num(const TDbRegistro& r, const std::string& campo) { return r.FieldByName(campo).AsFloat(); }
inline std::string Txt(const TDbRegistro& r, const std::string& campo) { return r.FieldByName(campo).AsString(); }

inline void Linhas(TDbQuery& q, std::initializer_list<const char*> linhas) {
  for (const char* l : linhas) q.Add(l);
}

// The member whose layout code, read as a number, is the ERP's code; none leaves the field.
template <typename E>
E Cst(int64_t codigo, E atual) {
  for (int o = 0; o < 255; ++o) {
    const std::string_view c = Code(static_cast<E>(o));
    if (!c.empty() && std::stoll(std::string(c)) == codigo) return static_cast<E>(o);
  }
  return atual;
}

// An entry's situation without a right to credit (70 to 75, 98, 99): the entry shows no base,
// rate or value of the tax.
inline bool CstSemCredito(std::string_view cst) {
  return (cst >= "70" && cst <= "75" && cst.size() == 2) || cst == "98" || cst == "99";
}

// Cancelled, denied or unused numbers: the document is listed without values or items.
inline bool SituacaoSemValores(TVornCodSit s) {
  return s == TVornCodSit::sdfCancelado || s == TVornCodSit::sdfExtCancelado || s == TVornCodSit::sdfDenegado ||
         s == TVornCodSit::sdfInutilizado;
}

// A document situation "00".."08"; `atual` for any other text.
TVornCodSit Situacao(const std::string& texto, TVornCodSit atual);
// The same with an empty situation read as "00" and an unknown one as regular.
TVornCodSit SituacaoDocumento(std::string texto);
// A code read as an integer: an empty or non-numeric code throws EValorInvalido naming it and
// its column.
int64_t StrToInt(const std::string& texto, const std::string& campo = "");

// A document number for an integer field: beyond its range it would be written wrong, so it
// throws EValorInvalido naming the value and the column.
int NumeroDocumento(const TDbQuery& q, const std::string& campo);

// What the register of a product says when the product's own row is missing: the product of
// which it is a variant (grade), else nothing (the caller writes "UN" and "10000000").
struct TProdutoVariante {
  bool achou = false;
  std::string nome, unidade, ncm, tipo, genero, lst;
  double aliquota = 0;
};
TProdutoVariante ProdutoVariante(TDbConnection& db, const std::string& codigo);

// The revenue nature (material.nat_rec) of each product, "" for one the ERP does not have; the
// codes are asked in a few statements rather than one each.
std::map<std::string, std::string> NaturezasDeReceita(TDbConnection& db, const std::set<std::string>& produtos);

// Whether the store's company holds the court injunction that takes ICMS out of the PIS/COFINS
// base of its sales (empresa.sn_liminarbcpis).
bool LiminarBcPis(TDbConnection& db, const std::string& cdLoja);

}  // namespace erp

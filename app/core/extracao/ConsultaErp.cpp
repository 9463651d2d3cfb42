/*
 * Turns the ERP's texts and rows into the values the layout needs: situation codes, checked
 * integers, document numbers, and product, revenue-nature and injunction data read from grade,
 * material, filial and empresa. The converters throw EValorInvalido on a value they cannot take,
 * and Extrai then names the row being read. Each reader builds its own TDbQuery on the connection
 * it is given and escapes every code it puts into a statement.
 */
#include "ConsultaErp.h"

#include "Erro.h"

#include <limits>
#include <vector>

namespace erp {

TVornCodSit Situacao(const std::string& texto, TVornCodSit atual) {
  // The position in this list is cast to the enumeration, so its first nine members must follow
  // the order "00".."08". Any other text, including one with blanks around it, returns `atual`.
  static const char* kCodigos[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08"};
  for (int i = 0; i < 9; ++i)
    if (texto == kCodigos[i]) return static_cast<TVornCodSit>(i);
  return atual;
}

TVornCodSit SituacaoDocumento(std::string texto) {
  if (texto.empty()) texto = "00";
  return Situacao(texto, TVornCodSit::sdfRegular);
}

int64_t StrToInt(const std::string& texto, const std::string& campo) {
  size_t fim = 0;
  int64_t v = 0;
  try {
    // std::stoll skips leading blanks and stops at the first character it cannot use. For "12a" it
    // stops with fim at 2, not 3, so the value is refused. A text it cannot read at all, or one
    // beyond int64, throws; npos then makes the check below fail.
    v = std::stoll(texto, &fim);
  } catch (const std::exception&) {
    fim = std::string::npos;
  }
  if (texto.empty() || fim != texto.size())
    throw EValorInvalido("'" + texto + "' não é um valor inteiro válido" + (campo.empty() ? "" : " para o campo " + campo));
  return v;
}

int NumeroDocumento(const TDbQuery& q, const std::string& campo) {
  const int64_t numero = Inteiro(q, campo);
  // The value is kept within 0..INT_MAX. For example, 2147483648 would wrap in the cast.
  if (numero < 0 || numero > std::numeric_limits<int>::max())
    throw EValorInvalido("'" + Txt(q, campo) + "' não é um valor inteiro válido para o campo " + campo);
  return static_cast<int>(numero);
}

TProdutoVariante ProdutoVariante(TDbConnection& db, const std::string& codigo) {
  TDbQuery grade(db);
  grade.Add("select cd_mat from grade where cd_similar = \"" + db.Escape(codigo) + "\"");
  grade.Open();
  const std::string cdMat = grade.IsEmpty() ? std::string() : Txt(grade, "cd_mat");
  TDbQuery q(db);
  Linhas(q, {"select", "material.nm_mat as nm_prod,", "material.nm_unid as un_prod,", "material.cd_class as cd_cfiscal,",
             "material.tx_icms as aliq,", "material.tp_item,", "material.cd_gen,", "material.cd_lst as cd_lst",
             "from material", "where"});
  q.Add("material.cd_mat = \"" + db.Escape(cdMat) + "\"");
  q.Add("group by material.cd_mat");
  q.Add("order by material.cd_mat");
  q.Open();
  TProdutoVariante p;
  if (q.IsEmpty()) return p;
  p.achou = true;
  p.nome = Txt(q, "nm_prod");
  p.unidade = Txt(q, "un_prod");
  p.ncm = Txt(q, "cd_cfiscal");
  p.tipo = Txt(q, "tp_item");
  p.genero = Txt(q, "cd_gen");
  p.lst = Txt(q, "cd_lst");
  // Items of type "09" carry no ICMS rate, whatever material.tx_icms holds.
  p.aliquota = p.tipo == "09" ? 0 : Num(q, "aliq");
  return p;
}

std::map<std::string, std::string> NaturezasDeReceita(TDbConnection& db, const std::set<std::string>& produtos) {
  constexpr size_t kPorInstrucao = 500;
  std::map<std::string, std::string> naturezas;
  std::vector<std::string> faltando;
  auto it = produtos.begin();
  while (it != produtos.end()) {
    std::vector<std::string> lote;
    TDbQuery q(db);
    q.Add("select cd_mat, nat_rec from material where cd_mat in (");
    // Empty codes are skipped, so they never reach the in-list. The loop stops at 500 codes, and
    // the while opens a new statement for the rest.
    for (; it != produtos.end() && lote.size() < kPorInstrucao; ++it) {
      if (it->empty()) continue;
      q.Add(std::string(lote.empty() ? "" : ",") + "\"" + db.Escape(*it) + "\"");
      lote.push_back(*it);
    }
    // This is reached only when every remaining code was empty.
    if (lote.empty()) break;
    q.Add(")");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) naturezas[Txt(q, "cd_mat")] = Txt(q, "nat_rec");
    for (const std::string& p : lote)
      if (!naturezas.count(p)) faltando.push_back(p);
  }
  // A code the ERP holds written otherwise (case, trailing blanks) compares equal on the server
  // but not here: asked alone, as the server compares it.
  for (const std::string& p : faltando) {
    TDbQuery q(db);
    q.Add("select nat_rec from material where cd_mat = \"" + db.Escape(p) + "\"");
    q.Open();
    naturezas[p] = q.IsEmpty() ? std::string() : Txt(q, "nat_rec");
  }
  std::map<std::string, std::string> pedidas;
  // The result has one entry per code that was asked for, empty ones included. Keys spelled as the
  // server returned them are not copied over.
  for (const std::string& p : produtos) {
    auto achou = p.empty() ? naturezas.end() : naturezas.find(p);
    pedidas[p] = achou == naturezas.end() ? std::string() : achou->second;
  }
  return pedidas;
}

bool LiminarBcPis(TDbConnection& db, const std::string& cdLoja) {
  TDbQuery q(db);
  q.Add("select empresa.sn_liminarbcpis from empresa left join filial on filial.cd_loja = empresa.cd_loja "
        "where filial.cd_fil = \"" +
        db.Escape(cdLoja) + "\"");
  q.Open();
  // No row, or any value other than "1", reads as no injunction.
  return !q.IsEmpty() && Txt(q, "sn_liminarbcpis") == "1";
}

}  // namespace erp

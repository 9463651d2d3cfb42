/*
 * Shared rules for block C extraction. The Regra functions are called once per item, in item
 * order, on the same Saldo. Each gives the item its share of a document total, and the remainder
 * goes to the last item or to a value too large to fit. The file also maps the ERP's ICMS
 * situation to the CST enumeration and cuts a streamed statement, ordered by key, into documents.
 * SQL fragments and rate rules are kept here so that every block C method selects and credits
 * alike.
 */
#include "ExtracaoBlocoCRegras.h"

#include "CreditosPisCofins.h"

namespace blococ {

// Scans from 255 down, so when several enumerators share a code, the highest one decides. The
// current value is kept when no enumerator has the code, or when the highest match lies between
// csticms300 and csticms890.
TVornCstIcms CstIcms(int64_t codigo, TVornCstIcms atual) {
  // Only the situations under origins 0 to 2 and the Simples Nacional codes: the later
  // ones come last in the table, so "300" is the Simples Nacional one.
  for (int o = 255; o >= 0; --o) {
    const auto e = static_cast<TVornCstIcms>(o);
    const std::string_view c = Code(e);
    if (c.empty() || std::stoll(std::string(c)) != codigo) continue;
    if (e >= TVornCstIcms::csticms300 && e <= TVornCstIcms::csticms890) return atual;
    return e;
  }
  return atual;
}


// Sharing 10.00 as 3.33, 3.33 and 3.34: the first two items leave 3.34 in s.R, and the last item
// takes s.R whatever value it computed. An item above what is left also gets s.R, and s.R is not
// reduced.
Currency RegraA(Currency x, Saldo& s, bool ultimo) {
  if (x > s.R || ultimo) return s.R;
  s.R = Currency(Arredonda(2, (s.R - x).ToDouble()));
  return x;
}

// An item above what is left takes s.R only while s.R is positive. Once nothing is left, for
// example on a document without that total, the item keeps its own value.
Currency RegraB(Currency x, Saldo& s, bool ultimo) {
  if (x > s.R) return s.R > Currency(0) ? s.R : x;
  return RegraA(x, s, ultimo);
}

// Zero and negative values pass through without touching s.R, so an untaxed last item does not
// take the remainder.
Currency RegraC(Currency x, Saldo& s, bool ultimo) {
  if (x <= Currency(0)) return x;
  return RegraA(x, s, ultimo);
}

// Works like RegraB, except that the last item takes s.R only when aliquota is positive. A value
// equal to s.R is returned without reducing it.
Currency RegraD(Currency x, Saldo& s, bool ultimo, double aliquota) {
  if (x < s.R) {
    if (ultimo && aliquota > 0) return s.R;
    s.R = Currency(Arredonda(2, (s.R - x).ToDouble()));
    return x;
  }
  return s.R > Currency(0) ? s.R : x;
}

TLeitorDocumentos::TLeitorDocumentos(TDbQuery& q, std::vector<std::string> chave)
    : q_(q), chave_(std::move(chave)), colunas_(std::make_shared<TDbRegistro::Colunas>(q)) {}

// Needs the statement ordered by the key columns. It stops on the first row of the next document
// and leaves the cursor there for the next call. Each call replaces the rows that the previous
// call returned.
const std::vector<TDbRegistro>& TLeitorDocumentos::Proximo() {
  linhas_.clear();
  std::vector<std::string> documento;
  for (const std::string& c : chave_) documento.push_back(Txt(q_, c));
  auto doDocumento = [&] {
    for (std::size_t i = 0; i < chave_.size(); ++i)
      if (Txt(q_, chave_[i]) != documento[i]) return false;
    return true;
  };
  for (; !q_.Eof() && doDocumento(); q_.Next()) linhas_.emplace_back(q_, colunas_);
  return linhas_;
}

std::string NcmDoItem(const std::string& codigo) {
  return "ifnull(nullif(material.cd_class,\"\"),ifnull(nullif(produto.cd_cfiscal,\"\"),(select pai.cd_class from grade "
         "join material pai on pai.cd_mat = grade.cd_mat where grade.cd_similar = " + codigo + " limit 1)))";
}

std::string SeriePropria(const std::string& serie) {
  if (serie.empty()) return "000";
  if (serie.size() > 3 || serie.find_first_not_of("0123456789") != std::string::npos) return serie;
  return std::string(3 - serie.size(), '0') + serie;
}

std::map<std::string, TDbQuery::TMarca> InicioDeCada(TDbQuery& q, const std::string& chave) {
  std::map<std::string, TDbQuery::TMarca> inicio;
  for (q.First(); !q.Eof(); q.Next()) inicio.emplace(Txt(q, chave), q.Marca());
  return inicio;
}

void VendasNfeQueContam(TDbQuery& q) {
  Linhas(q, {"and", "nf.sn_transmitida = \"1\"", "and", "nf.sn_inutil = \"0\"", "and", "nf.sn_canc = \"0\"", "and",
             "(nf.cd_sitdoc<>\"02\" and nf.cd_sitdoc<>\"03\" and nf.cd_sitdoc<>\"04\" and nf.cd_sitdoc<>\"05\")",
             "and", "filial.sn_lojavenda = \"1\"", "and", "cfop.sn_efdcontrib = \"0\""});
}

void NfceQueContam(TDbQuery& q) {
  Linhas(q, {"and", "(nfce.sn_transmitida=\"1\" or nfce.sn_inutil=\"1\" or nfce.sn_canc=\"1\")", "and",
             "filial.sn_lojavenda = \"1\"", "and",
             "(nfce.cd_sitdoc<>\"02\" and nfce.cd_sitdoc<>\"03\" and nfce.cd_sitdoc<>\"04\" and "
             "nfce.cd_sitdoc<>\"05\")",
             "and", "cfop.sn_efdcontrib = \"0\""});
}

const char* const kBasePisCofinsNfe =
    "(nfitem.vl_totalnf * (1-(nf.vl_desc / nf.vl_prod)) - (nfitem.vl_totalnf * (1-(nf.vl_desc / "
    "nf.vl_prod)) * ((100 - cfopitem.tx_cfop)/100) * (nfitem.tx_icms / 100)))";

double AliquotaDeEntrada(double aliquotaErp, std::string_view cst, const std::string& cfop, bool pis) {
  if (!credito::CfopDeImportacao(cfop) || !credito::CstDeCredito(cst)) return aliquotaErp;
  const int64_t a = Currency(aliquotaErp).Raw();
  if (a != 0 && a != (pis ? credito::kPisBasica : credito::kCofinsBasica)) return aliquotaErp;
  return Currency::FromRaw(pis ? credito::kPisImportacao : credito::kCofinsImportacao).ToDouble();
}

bool SemIcmsNaBaseDeCredito(const std::string& cfop, TDateTime inicioPeriodo) {
  if (!credito::CfopDeAquisicaoInterna(cfop) || inicioPeriodo < EncodeDate(2023, 5, 1)) return false;
  // Acquisitions only: a return's credit is the revenue it reverses.
  const TVornNatBcCred n = credito::NaturezaDoCfop(cfop);
  return n == TVornNatBcCred::bccAqBensRevenda || n == TVornNatBcCred::bccAqBensUtiComoInsumo ||
         n == TVornNatBcCred::bccAqServUtiComoInsumo;
}

}  // namespace blococ

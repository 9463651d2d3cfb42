// Block M's credits from the detail records this run wrote: one M100/M500 per COD_CRED and
// rate, one M105/M505 per nature of the credit base and CST under it, each credit the exact
// product of its base and rate rounded once to the cent. What the period's contribution does not
// absorb stays as the register's balance.
#include <cstdlib>
#include <map>
#include <tuple>

#include "Decimal.h"
#include "ExtracaoBlocoM.h"

namespace {
Currency DeCentavos(int64_t centavos) { return Currency::FromRaw(centavos * 100); }

const char* DescricaoCredito(TVornNatBcCred natureza) {
  return natureza == TVornNatBcCred::bccOutrasOpeComDirCredito ? "Outras Operações com Direito a Crédito" : "";
}

// Bases by (COD_CRED, rate), then by (nature, CST).
using PorNaturezaCst = std::map<std::pair<std::string, std::string>, int64_t>;
std::map<std::pair<std::string, int64_t>, PorNaturezaCst> Agrupa(const TApuracao& a, TTributo t) {
  std::map<std::pair<std::string, int64_t>, PorNaturezaCst> grupos;
  for (const auto& [k, base] : a.Creditos())
    if (k.tributo == t) grupos[{k.codCred, k.aliquota}][{k.natureza, k.cst}] += base;
  return grupos;
}

// M100 and M500 differ in the names of four fields; quantities stay blank: no credit here is
// assessed per unit.
template <class R>
void PreencheCredito(R& r, const std::string& cod, int64_t aliquota, int64_t base) {
  r.COD_CRED = cod;
  r.IND_CRED_ORI = TVornIndCredOri::icoOperProprias;
  const double aliq = Currency::FromRaw(aliquota).ToDouble(), bc = DeCentavos(base).ToDouble();
  if constexpr (requires { r.VL_BC_PIS; }) {
    r.VL_BC_PIS = bc;
    r.ALIQ_PIS = aliq;
    r.QUANT_BC_PIS = Variant();
    r.ALIQ_PIS_QUANT = Variant();
    r.VL_CRED_DIF = Currency(0);
  } else {
    r.VL_BC_COFINS = bc;
    r.ALIQ_COFINS = aliq;
    r.QUANT_BC_COFINS = Variant();
    r.ALIQ_COFINS_QUANT = Variant();
    r.VL_CRED_DIFER = Currency(0);
  }
  r.VL_CRED = decimal::Tributo(DeCentavos(base), Currency::FromRaw(aliquota));
  r.VL_AJUS_ACRES = Currency(0);
  r.VL_AJUS_REDUC = Currency(0);
  r.VL_CRED_DISP = r.VL_CRED;
  // Until the contributions are known nothing is deducted.
  r.IND_DESC_CRED = TVornIndDescCred::idcParcial;
  r.VL_CRED_DESC = 0.0;
  r.SLD_CRED = r.VL_CRED_DISP;
}

template <class D>
void PreencheBase(D& d, const std::string& natureza, const std::string& cst, int64_t base) {
  d.NAT_BC_CRED = NatBcCredDeTexto(natureza);
  const double bc = DeCentavos(base).ToDouble();
  if constexpr (requires { d.CST_PIS; }) {
    d.CST_PIS = CstPisDeTexto(cst);
    d.VL_BC_PIS_TOT = bc;
    d.VL_BC_PIS_CUM = 0;
    d.VL_BC_PIS_NC = bc;
    d.VL_BC_PIS = bc;
    d.QUANT_BC_PIS_TOT = Variant();
    d.QUANT_BC_PIS = Variant();
  } else {
    d.CST_COFINS = CstCofinsDeTexto(cst);
    d.VL_BC_COFINS_TOT = bc;
    d.VL_BC_COFINS_CUM = 0;
    d.VL_BC_COFINS_NC = bc;
    d.VL_BC_COFINS = bc;
    d.QUANT_BC_COFINS_TOT = Variant();
    d.QUANT_BC_COFINS = Variant();
  }
  d.DESC_CRED = DescricaoCredito(d.NAT_BC_CRED);
}

// The credits of the period deducted in the order of their registers up to the contribution
// (cents); each register keeps what it could not deduct as its balance.
template <class Credito>
int64_t Desconta(TRegistroList<Credito>& creditos, int64_t contribuicao) {
  int64_t restante = contribuicao > 0 ? contribuicao : 0, total = 0;
  for (Credito& c : creditos) {
    const int64_t disponivel = TApuracao::Centavos(c.VL_CRED_DISP.ToExtended());
    const int64_t desconto = disponivel < restante ? disponivel : restante;
    c.VL_CRED_DESC = DeCentavos(desconto).ToDouble();
    c.IND_DESC_CRED = desconto == disponivel ? TVornIndDescCred::idcTotal : TVornIndDescCred::idcParcial;
    c.SLD_CRED = DeCentavos(disponivel - desconto);
    restante -= desconto;
    total += desconto;
  }
  return total;
}
}  // namespace

void TExtracaoBlocoM::Creditos(TBloco_M& bm, TTributo t) {
  for (const auto& [codAliq, bases] : Agrupa(geracao_.Apuracao, t)) {
    int64_t total = 0;
    for (const auto& [_, b] : bases) total += b;
    if (t == TTributo::Pis) {
      SetCaption("M100");
      PreencheCredito(bm.RegistroM100New(), codAliq.first, codAliq.second, total);
      SetCaption("M105");
      for (const auto& [natCst, b] : bases) PreencheBase(bm.RegistroM105New(), natCst.first, natCst.second, b);
    } else {
      SetCaption("M500");
      PreencheCredito(bm.RegistroM500New(), codAliq.first, codAliq.second, total);
      SetCaption("M505");
      for (const auto& [natCst, b] : bases) PreencheBase(bm.RegistroM505New(), natCst.first, natCst.second, b);
    }
  }
}

TExtracaoBlocoM::TDescontos TExtracaoBlocoM::DescontaCreditos(TBloco_M& bm, TTributo t, int64_t contribuicao) {
  TRegistroM001& m001 = bm.RegistroM001();
  const bool pis = t == TTributo::Pis;
  TDescontos d;
  d.doPeriodo = pis ? Desconta(m001.RegistroM100, contribuicao) : Desconta(m001.RegistroM500, contribuicao);
  auto guarda = [&](const auto& creditos) {
    for (const auto& c : creditos)
      geracao_.ControleCreditos.Proprio(pis, std::atoi(c.COD_CRED.c_str()), TApuracao::Centavos(c.VL_CRED_DISP.ToExtended()),
                                        TApuracao::Centavos(c.VL_CRED_DESC.ToDouble()));
  };
  if (pis) guarda(m001.RegistroM100);
  else guarda(m001.RegistroM500);
  d.anteriores = geracao_.ControleCreditos.Desconta(pis, contribuicao - d.doPeriodo);
  return d;
}

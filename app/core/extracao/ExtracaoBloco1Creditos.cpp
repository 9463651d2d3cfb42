// Block 1's control of credits: one 1100 (PIS) or 1500 (COFINS) per origin period, origin,
// successor and COD_CRED, months never merged. The earlier periods' balances come first, oldest
// first, with what this period deducted from each; then this period's own credits left over.
#include "ExtracaoBloco1.h"

namespace {
Currency DeCentavos(int64_t centavos) { return Currency::FromRaw(centavos * 100); }

// PER_APU_CRED is written MMAAAA.
int MesAno(int aaaamm) { return (aaaamm % 100) * 10000 + aaaamm / 100; }

void Preenche(TControleCredito& r, const TSaldoCredito& s, int64_t descontado) {
  r.PER_APU_CRED = MesAno(s.periodo);
  r.ORIG_CRED = s.origem;
  r.CNPJ_SUC = s.cnpjSuc;
  r.COD_CRED = s.codCred;
  r.VL_CRED_APU = DeCentavos(s.apurado);
  r.VL_CRED_EXT_APU = DeCentavos(s.extemporaneo);
  r.VL_TOT_CRED_APU = r.VL_CRED_APU + r.VL_CRED_EXT_APU;
  r.VL_CRED_DESC_PA_ANT = DeCentavos(s.descontadoAntes);
  r.VL_CRED_PER_PA_ANT = DeCentavos(s.ressarcido);
  r.VL_CRED_DCOMP_PA_ANT = DeCentavos(s.compensado);
  r.SD_CRED_DISP_EFD = r.VL_TOT_CRED_APU - r.VL_CRED_DESC_PA_ANT - r.VL_CRED_PER_PA_ANT - r.VL_CRED_DCOMP_PA_ANT;
  r.VL_CRED_DESC_EFD = DeCentavos(descontado);
  r.VL_CRED_PER_EFD = r.VL_CRED_DCOMP_EFD = r.VL_CRED_TRANS = r.VL_CRED_OUT = Currency(0);
  r.SLD_CRED_FIM = r.SD_CRED_DISP_EFD - r.VL_CRED_DESC_EFD - r.VL_CRED_PER_EFD - r.VL_CRED_DCOMP_EFD -
                   r.VL_CRED_TRANS - r.VL_CRED_OUT;
}
}  // namespace

void TExtracaoBloco1::ControleCreditos(TBloco_1& b1) {
  const TControleCreditos& c = geracao_.ControleCreditos;
  const DateParts d = DecodeDate(opcoes_.DataInicial);
  const int periodo = d.year * 100 + d.month;
  for (const bool pis : {true, false}) {
    auto novo = [&]() -> TControleCredito& {
      SetCaption(pis ? "Registro 1100" : "Registro 1500");
      if (pis) return b1.Registro1100New();
      return b1.Registro1500New();
    };
    for (const TControleCreditos::TAnterior& a : c.Anteriores())
      if (a.saldo.pis == pis) Preenche(novo(), a.saldo, a.descontado);
    for (const auto& [chave, p] : c.Proprios()) {
      if (chave.first != pis || p.disponivel <= p.descontado) continue;
      TSaldoCredito s;
      s.pis = pis;
      s.periodo = periodo;
      s.codCred = chave.second;
      s.apurado = p.disponivel;
      Preenche(novo(), s, p.descontado);
    }
  }
  TRegistro1001& r1001 = b1.Registro1001New();
  if (r1001.Registro1100.Count() > 0 || r1001.Registro1500.Count() > 0) r1001.IND_MOV = TVornIndMov::imComDados;
}

#pragma once
// "Bloco M": credits, contributions with their adjustments and non-taxed revenue. Contributions
// and revenues come from what blocks A, C, D and F wrote in this run (TGeracao::Apuracao) or,
// under "Bloco M pelas tabelas de trabalho", from the working tables and block C's totals.
// Reads: ajustesBCpiscofins, material, contascontabeisreg; on the second path also
// m200600, m400800temp, empresa, filial.
// Fills: M001, M100, M105, M200, M205, M210, M215, M400, M410, M500, M505, M600, M605, M610, M615, M800, M810.
#include "Extracao.h"

class TExtracaoBlocoM : public TExtracao {
public:
  // Credits deducted from a contribution: the period's own and the earlier periods' balances.
  struct TDescontos {
    int64_t doPeriodo = 0, anteriores = 0;
  };
  TExtracaoBlocoM(const TRunOptions& opcoes, TGeracao& geracao);
  void Executa();

private:
  // M100/M105 (PIS) or M500/M505 (COFINS) from the credit lines the run wrote.
  void Creditos(TBloco_M& bm, TTributo t);
  // Deducts from the period's non-cumulative contribution (cents) the period's credits, then
  // the earlier periods' balances: the two amounts deducted (M200/M600 VL_TOT_CRED_DESC and
  // VL_TOT_CRED_DESC_ANT).
  TDescontos DescontaCreditos(TBloco_M& bm, TTributo t, int64_t contribuicao);
  // Base adjustments of one contribution ("1" PIS, "2" COFINS): totals, and the M215/M615
  // lines under the last M210/M610.
  void TotaisAjuste(const char* apropriacao, long double& reducoes, long double& acrescimos);
  void AjustesBase(TBloco_M& bm, const char* apropriacao);
  void ContribuicoesDasTabelas(TBloco_M& bm);
  void ContribuicoesApuradas(TBloco_M& bm);
  void ReceitasApuradas(TBloco_M& bm);

  std::unique_ptr<TDbQuery> qr1 = Consulta(), qr2 = Consulta(), qr3 = Consulta();
  const std::string loja_, ini_, fin_;
};

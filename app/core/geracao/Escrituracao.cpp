/*
 * Turns the head office's incidence regime (tp_inctrib) and the window's choices into the
 * TEscrituracao the blocks follow, throwing Erro for any combination that contradicts the regime.
 * Regime parses the settings row; Escrituracao then checks the criterion, the detail choice and
 * the M205/M605 codes in turn. CodigoReceita picks the code for one payable field from the same
 * code pairs Escrituracao checks against.
 */
#include "Escrituracao.h"

#include "Erro.h"
#include "TextUtil.h"

namespace {
const char* NomeRegime(TRegimeIncidencia r) {
  switch (r) {
    case TRegimeIncidencia::NaoCumulativo: return "COD_INC_TRIB 1 - regime não cumulativo";
    case TRegimeIncidencia::Cumulativo: return "COD_INC_TRIB 2 - regime cumulativo";
    case TRegimeIncidencia::Ambos: return "COD_INC_TRIB 3 - regimes não cumulativo e cumulativo";
  }
  return "";
}

TRegimeIncidencia Regime(const TLinhaLoja& empresa) {
  const std::string t = TrimControl(empresa.Texto("tp_inctrib"));
  if (t == "1") return TRegimeIncidencia::NaoCumulativo;
  if (t == "2") return TRegimeIncidencia::Cumulativo;
  if (t == "3") return TRegimeIncidencia::Ambos;
  throw Erro("O regime de incidência da empresa (empresa.tp_inctrib \"" + t +
             "\") não é 1, 2 nem 3: o registro 0110 e o bloco M dependem dele");
}

struct CodigosReceita {
  const char *naoCumulativo, *cumulativo;
};
// The first code of each pair belongs to the non-cumulative field 08, the second to the cumulative
// field 12, as CodigoReceita and Escrituracao read them.
CodigosReceita Codigos(bool pis) { return pis ? CodigosReceita{"691201", "810902"} : CodigosReceita{"585601", "217201"}; }
}  // namespace

std::string CodigoReceita(bool pis, const std::string& numCampo, const std::string& opcao) {
  const CodigosReceita c = Codigos(pis);
  // Any field other than "12" is taken as non-cumulative.
  const bool cumulativo = numCampo == "12";
  // For PIS field "08", an empty option or the cumulative code gives the non-cumulative code. Any
  // other option, even one in neither pair, is returned unchanged.
  if (opcao == (cumulativo ? c.naoCumulativo : c.cumulativo) || opcao.empty())
    return cumulativo ? c.cumulativo : c.naoCumulativo;
  return opcao;
}

TEscrituracao Escrituracao(const TRunOptions& o, const TLinhaLoja& empresa) {
  TEscrituracao e;
  e.Regime = Regime(empresa);
  e.Consolidada = o.Apuracao == TListasGeracao::kApuracaoConsolidada;
  const std::string regime = NomeRegime(e.Regime);

  if (e.Regime == TRegimeIncidencia::Cumulativo) {
    // Only a cumulative company chooses how its revenue is kept (IND_REG_CUM).
    if (o.Criterio == kCriterioCaixa)
      throw Erro("O critério \"1 - Regime de Caixa\" (F500/F510) precisa dos recebimentos do mês, que o ERP não "
                 "registra: escolha o critério 2 ou 9 (" + regime + ")");
    e.ReceitaConsolidada = o.Criterio == TListasGeracao::kCriterioConsolidadoCompetencia;
    // A criterion other than consolidated accrual or detailed, including an unset one, stops here.
    // Non-cumulative and mixed regimes never check the criterion, so ReceitaConsolidada stays
    // false for them.
    if (!e.ReceitaConsolidada && o.Criterio != TListasGeracao::kCriterioDetalhado)
      throw Erro("Escolha o Código Indicador do Critério (" + regime + ")");
  }

  if (o.Detalhamento == 1 && e.Regime == TRegimeIncidencia::NaoCumulativo)
    throw Erro("\"M205/605 Detalhamento Código Receita\" 12 Regime Cumulativo contradiz o registro 0110 da empresa (" +
               regime + ")");
  if (o.Detalhamento == 0 && e.Regime == TRegimeIncidencia::Cumulativo)
    throw Erro("\"M205/605 Detalhamento Código Receita\" 08 Regime Não Cumulativo contradiz o registro 0110 da "
               "empresa (" + regime + ")");
  // Under both regimes, Detalhamento 1 makes block M cumulative and any other value makes it
  // non-cumulative.
  e.Cumulativa = e.Regime == TRegimeIncidencia::Cumulativo || (e.Regime == TRegimeIncidencia::Ambos && o.Detalhamento == 1);

  // Under both regimes either code may appear, since CodigoReceita swaps a mismatched one per
  // field. A single regime admits only its own codes, for both PIS and COFINS.
  if (e.Regime != TRegimeIncidencia::Ambos) {
    for (const bool pis : {true, false}) {
      const CodigosReceita c = Codigos(pis);
      const std::string& opcao = pis ? o.ReceitaM205 : o.ReceitaM605;
      const char* outro = e.Cumulativa ? c.naoCumulativo : c.cumulativo;
      if (opcao == outro)
        throw Erro(std::string("O código de receita ") + (pis ? "M205 " : "M605 ") + opcao + " é do regime " +
                   (e.Cumulativa ? "não cumulativo" : "cumulativo") + " e contradiz o registro 0110 da empresa (" +
                   regime + ")");
    }
  }
  if (o.BlocoMTabelas && e.Cumulativa)
    throw Erro("\"Bloco M pelas tabelas de trabalho\" apura só o regime não cumulativo (" + regime + ")");
  return e;
}

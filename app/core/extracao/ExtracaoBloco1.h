#pragma once
// "Bloco 1": the control of credit balances carried between periods (1100, 1500) and the
// consolidation of the issued documents (1900) under the consolidated accrual regime.
// Reads: empresa, nf, nfitem, cfop, produto, ze14, ze15, contascontabeisreg.
// Fills: 1001, 1100, 1500, 1900.
#include "Extracao.h"

class TExtracaoBloco1 : public TExtracao {
public:
  TExtracaoBloco1(const TRunOptions& opcoes, TGeracao& geracao) : TExtracao(opcoes, geracao) {}
  void Executa();

private:
  // 1100/1500 from the run's credit balances (TGeracao::ControleCreditos).
  void ControleCreditos(TBloco_1& b1);
  std::unique_ptr<TDbQuery> qr1 = Consulta(), qr2 = Consulta();
};

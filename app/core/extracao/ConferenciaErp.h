#pragma once
// The ERP's data that would make a wrong file if it were written as read: a header that
// disagrees with its items, negative amounts, a discount beyond the goods, NULL values, rates
// or codes, documents the blocks would leave out (a CFOP not registered, no date), master rows
// stored twice and one access key on two documents. Each finding is an error of the run's
// messages naming the document, the item and the values (the file is reported as written with
// errors); nothing is repaired here, so the accountant fixes the ERP.
// Reads: nfent, nfentit, nf, nfitem, nfce, nfceitem, nfse, ze12, ze14, ze15, ajustesBCpiscofins,
// cfop, forn, cliente, material, produto, filial, empresa.
#include "Extracao.h"

class TConferenciaErp : public TExtracao {
public:
  TConferenciaErp(const TRunOptions& opcoes, TGeracao& geracao) : TExtracao(opcoes, geracao) {}
  void Executa();

private:
  // Runs `sql` and reports each row it returns with `mensagem`.
  template <typename F>
  void Confere(const std::string& sql, F mensagem);
};

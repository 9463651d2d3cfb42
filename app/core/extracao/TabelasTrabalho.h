#pragma once
// The working tables of a run, emptied or re-created and filled from the period's documents:
// units, operation natures, coupon lines, non-taxed revenue, credit and contribution lines and
// participants, in the company database on the run's connection.
// Reads: nfent, nfentit, nfentsv, nf, nfitem, nfce, nfceitem, nfse, nfseitem, conhec, material,
// forn, cliente, filial, cfop.
// Writes: unidade, natope, c490, m400800, m400800temp, m100500, m200600, m200600temp, participantes.
#include "DbScript.h"
#include "Extracao.h"

class TTabelasTrabalho : public TExtracao {
public:
  // DoArquivo: what the file's blocks read (and, with BlocoMTabelas, the sales and purchase lines
  // block M then reads); DaApuracao: those lines alone, for the SQL console.
  enum class TParte { DoArquivo, DaApuracao };
  TTabelasTrabalho(const TRunOptions& opcoes, TGeracao& geracao, TParte parte = TParte::DoArquivo)
      : TExtracao(opcoes, geracao), parte_(parte) {}
  void Executa();

private:
  TParte parte_;
  std::unique_ptr<TDbQuery> qr1 = Consulta();
  std::unique_ptr<TDbScript> z1 = std::make_unique<TDbScript>(db0);
};

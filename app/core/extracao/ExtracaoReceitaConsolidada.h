#pragma once
// "Bloco F" of a cumulative company under the consolidated accrual criterion: the month's sales
// in F550, one line per PIS and COFINS code and rate, model, CFOP and account, summed from the
// items the detailed blocks would list (own NF-e, NFC-e when chosen, the chosen store's fiscal
// coupons when chosen, own service invoices); blocks A, C and D then carry no revenue.
// Reads: nf, nfitem, nfce, nfceitem, ze14, ze15, nfse, nfseitem, material, produto, prodze, cfop,
// filial, empresa, contascontabeisreg.
// Fills: F001, F010, F550.
#include <map>
#include <string>
#include <tuple>

#include "Currency.h"
#include "Extracao.h"

class TExtracaoReceitaConsolidada : public TExtracao {
public:
  TExtracaoReceitaConsolidada(const TRunOptions& opcoes, TGeracao& geracao) : TExtracao(opcoes, geracao) {}
  void Executa();

private:
  // CST and rate (raw) of PIS, of COFINS, model and CFOP.
  using TChave = std::tuple<std::string, int64_t, std::string, int64_t, std::string, std::string>;
  struct TSoma {
    Currency receita, desconto;
  };
  // One item: its gross value and discount, from the row's columns cd_prod, nr_cfop, cd_pis,
  // tx_pis, cd_cofins, tx_cofins.
  void Item(const TDbQuery& q, const std::string& modelo, Currency bruto, Currency desconto);
  void Vendas(TDbQuery& q, const std::string& modelo);
  // Sums establishment e's sales into linhas_; Escreve puts them under its F010.
  void Estabelecimento(const TEstabelecimento& e);
  void Escreve(const std::string& cnpj);

  std::map<TChave, TSoma> linhas_;
  std::string conta_;
};

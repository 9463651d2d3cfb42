#pragma once
// Sale items summed per product for the consolidated registers (C180 with C181/C185): per
// product its first and last date and gross total, and per tax one line per CFOP, CST and
// rate. Items are added one at a time with the base the individual registers give them, so a
// consolidated file assesses exactly the amounts an individual file of the same sales would.
// Amounts are summed in Currency, exactly.
#include <map>
#include <string>
#include <tuple>

#include "Currency.h"
#include "DateTime.h"

struct TItemVendido {
  std::string produto, ncm, cfop;
  TDateTime data = 0;
  Currency valor, desconto, base;  // gross value, its discount and the contribution base
  std::string cstPis, cstCofins;
  Currency aliquotaPis, aliquotaCofins;
};

struct TLinhaConsolidada {
  Currency valor, desconto, base;  // base is 0 when the rate is 0
};

// CFOP, CST and rate (raw ten-thousandths, so the lines sort by rate's value).
using TChaveConsolidada = std::tuple<std::string, std::string, int64_t>;

struct TProdutoVendido {
  std::string ncm;
  TDateTime primeira = 0, ultima = 0;
  Currency total;
  std::map<TChaveConsolidada, TLinhaConsolidada> pis, cofins;
};

class TVendasPorProduto {
public:
  void Soma(const TItemVendido& item);
  const std::map<std::string, TProdutoVendido>& Produtos() const { return produtos_; }
  static Currency Aliquota(const TChaveConsolidada& chave) { return Currency::FromRaw(std::get<2>(chave)); }

private:
  std::map<std::string, TProdutoVendido> produtos_;
};

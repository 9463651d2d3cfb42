/*
 * Adds each sold item to its product's totals: first and last sale date, the first non-empty NCM
 * seen, and the total value. It also keeps PIS and COFINS lines keyed by CFOP, CST and the rate's
 * raw value, where the base is summed only for a positive rate.
 */
#include "VendasPorProduto.h"

#include <algorithm>

namespace {

void SomaLinha(std::map<TChaveConsolidada, TLinhaConsolidada>& linhas, const TItemVendido& item, const std::string& cst,
               Currency aliquota) {
  TLinhaConsolidada& l = linhas[{item.cfop, cst, aliquota.Raw()}];
  l.valor = l.valor + item.valor;
  l.desconto = l.desconto + item.desconto;
  if (aliquota.Raw() > 0) l.base = l.base + item.base;
}

}  // namespace

void TVendasPorProduto::Soma(const TItemVendido& item) {
  auto [it, novo] = produtos_.try_emplace(item.produto);
  TProdutoVendido& p = it->second;
  if (novo) {
    p.primeira = p.ultima = item.data;
  } else {
    p.primeira = std::min(p.primeira, item.data);
    p.ultima = std::max(p.ultima, item.data);
  }
  if (p.ncm.empty()) p.ncm = item.ncm;
  p.total = p.total + item.valor;
  SomaLinha(p.pis, item, item.cstPis, item.aliquotaPis);
  SomaLinha(p.cofins, item, item.cstCofins, item.aliquotaCofins);
}

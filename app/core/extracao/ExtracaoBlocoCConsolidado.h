#pragma once
// "Bloco C" by consolidation: the period's sales per model and product (C180 with C181/C185 per
// CFOP, CST and rate: the own NF-e and, when chosen, the NFC-e), the NF-e purchases per product
// (C190 with C191/C195 per supplier, CFOP, CST and rate) and, when chosen, the store's
// fiscal-coupon sales per product (C490 with C491/C495). The sales are the documents and items
// the individual method lists, with the same bases, so block M assesses the same contribution
// whichever method the operator picks. Each family's children add up to their parent. C190
// consolidates NF-e only (purchases and customers' returns, C199 for imports); purchases of other
// models are listed one by one as the individual method does.
// Reads: nf, nfitem, nfce, nfceitem, nfent, nfentit, nfentimp, material, produto, grade, prodze,
// cfop, filial, forn, empresa, ze14, ze15, contascontabeisreg.
// Fills: C001, C010, C100, C170, C180, C181, C185, C190, C191, C195, C199, C490, C491, C495.
#include "Extracao.h"
#include "VendasPorProduto.h"

class TExtracaoBlocoCConsolidado : public TExtracao {
public:
  TExtracaoBlocoCConsolidado(const TRunOptions& opcoes, TGeracao& geracao) : TExtracao(opcoes, geracao) {}
  void Executa();

private:
  void Vendas();
  void VendasNfe(TVendasPorProduto& vendas);
  void VendasNfce(TVendasPorProduto& vendas);
  static TItemVendido ItemVendido(const TDbQuery& q);
  void EscreveC180(const std::string& modelo, const TVendasPorProduto& vendas);
  // A line without a CST would be written with an empty code: stop, naming the product.
  static std::string CstInformado(const std::string& cst, const std::string& produto, const char* registro);
  void Compras();
  void Cupons();
  // A date of a grouped row, or `padrao` when the row has none.
  static TDateTime DataOu(const TDbQuery& q, const std::string& campo, TDateTime padrao);

  // The C010 of the establishment being read, opened with its first line.
  void AbreC010();

  bool c010Aberto_ = false;
  std::unique_ptr<TDbQuery> qr2 = Consulta();
};

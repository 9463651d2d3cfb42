// Consolidated sales: C180 per model and product with C181/C185 per CFOP, CST and rate. They
// summarise the very items the individual registers would list (C170 of the own NF-e, C175 of
// the NFC-e), with the same bases, so both methods assess the same contribution in block M.
#include "ExtracaoBlocoCConsolidado.h"

#include "ConsultaErp.h"
#include "ExtracaoBlocoCRegras.h"
#include "Decimal.h"
#include "Funcoes.h"
#include "VendasPorProduto.h"

using namespace blococ;

namespace {

// Turns the long double from ArredondaFmt into a Currency.
Currency Dinheiro(long double valor) { return Currency(valor); }

// Gross value, discount and base of one sale item as its individual register has them: the
// document's discount shared in proportion to the item, the base the value net of it.
void ValoresDoItem(TItemVendido& item, const TDbQuery& q) {
  item.valor = q.FieldByName("tt_item").AsCurrency();
  // The discount is shared in proportion to the item. With a discount of 100 on products of 1000,
  // an item of 250 gets about 25, so its base is about 225.
  item.desconto = decimal::Rateio(q.FieldByName("vl_desc").AsCurrency(), item.valor, q.FieldByName("vl_prod").AsCurrency());
  item.base = item.valor - item.desconto;
}

}  // namespace

// A sale item's row: product, CFOP, date, values and codes (columns named alike for both models).
TItemVendido TExtracaoBlocoCConsolidado::ItemVendido(const TDbQuery& q) {
  // Both sale queries name their columns alike, so one reader serves NF-e and NFC-e.
  TItemVendido item;
  item.produto = Txt(q, "cd_prod");
  item.ncm = Txt(q, "cd_cfiscal");
  item.cfop = TiraAcentos(Txt(q, "nr_cfop"));
  item.data = q.FieldByName("dt_emis").AsDate();
  ValoresDoItem(item, q);
  // A sale item without a CST stops the run here, before anything is summed.
  item.cstPis = CstInformado(Txt(q, "cd_pis"), item.produto, "C181");
  item.cstCofins = CstInformado(Txt(q, "cd_cofins"), item.produto, "C185");
  item.aliquotaPis = q.FieldByName("tx_pis").AsCurrency();
  item.aliquotaCofins = q.FieldByName("tx_cofins").AsCurrency();
  return item;
}

void TExtracaoBlocoCConsolidado::Vendas() {
  TVendasPorProduto nfe, nfce;
  VendasNfe(nfe);
  if (opcoes_.IncluiNfce) VendasNfce(nfce);
  EscreveC180("55", nfe);
  EscreveC180("65", nfce);
}

// The own NF-e the individual method lists as sales (C100/C170), item by item.
void TExtracaoBlocoCConsolidado::VendasNfe(TVendasPorProduto& vendas) {
  // This is read once per establishment. When set, every NF-e item's base comes from
  // vl_bcpiscofins.
  const bool liminar = LiminarBcPis(db0, Empresa("cd_loja"));
  TDbQuery q(db0);
  Linhas(q, {"select", "nfitem.cd_mat as cd_prod,", "nf.dt_emis,", "nf.vl_prod,", "nf.vl_desc,",
             "nfitem.vl_totalnf as tt_item,", "cfopitem.nr_cfop,",
             "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.cd_pis,nfitem.cd_pis) as cd_pis,",
             "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.tx_pis,nfitem.tx_pis) as tx_pis,",
             "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.cd_cofins,nfitem.cd_cofins) as cd_cofins,",
             "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.tx_cofins,nfitem.tx_cofins) as tx_cofins,"});
  q.Add(NcmDoItem("nfitem.cd_mat") + " as cd_cfiscal,");
  // This is always selected, but it is used only when liminar is set.
  q.Add(std::string("round(") + kBasePisCofinsNfe + ",2) AS vl_bcpiscofins");
  Linhas(q, {"from nf", "join nfitem on nfitem.cd_fil = nf.cd_fil and nfitem.nr_nf = nf.nr_nf",
             "left join filial on filial.cd_fil = nf.cd_fil", "left join cfop on cfop.cd_cfop = nf.cd_cfop",
             "left join cfop cfopitem on cfopitem.cd_cfop = nfitem.cd_cfop",
             "left join material on material.cd_mat = nfitem.cd_mat",
             "left join produto on produto.cd_prod = nfitem.cd_mat", "where"});
  q.Add("nf.dt_emis >= \"" + DataSQL(opcoes_.DataInicial) + "\"");
  q.Add("and nf.dt_emis <= \"" + DataSQL(opcoes_.DataFinal) + "\"");
  // A customer's return is an own entry invoice (tp_nf 0): no sale.
  q.Add("and nf.tp_nf = \"1\"");
  VendasNfeQueContam(q);
  q.Add("and " + DoEstabelecimentoProprio("nf.cd_fil", "nf.nr_chavenfe"));
  // Streamed: each item is read once and summed at once.
  q.OpenStreamed();
  for (; !q.Eof(); q.Next()) {
    TItemVendido item = ItemVendido(q);
    SetCaption("Registro C180 - Saidas: " + item.produto);
    // Only the base is replaced, rounded to 2 places. Value and discount stay as ValoresDoItem
    // gave them, so base no longer equals value minus discount.
    if (liminar) item.base = Dinheiro(ArredondaFmt(2, Num(q, "vl_bcpiscofins")));
    vendas.Soma(item);
  }
}

// The NFC-e the individual method lists (C100/C175), item by item.
void TExtracaoBlocoCConsolidado::VendasNfce(TVendasPorProduto& vendas) {
  TDbQuery q(db0);
  // The NFC-e items' codes and rates are taken as stored, with no fallback to material.
  Linhas(q, {"select", "nfceitem.cd_prod,", "nfce.dt_emis,", "nfce.vl_prod,", "nfce.vl_desc,", "nfceitem.tt_item,",
             "cfopitem.nr_cfop,", "nfceitem.cd_pis,", "nfceitem.tx_pis,", "nfceitem.cd_cofins,",
             "nfceitem.tx_cofins,"});
  q.Add(NcmDoItem("nfceitem.cd_prod") + " as cd_cfiscal");
  Linhas(q, {"from nfce", "left join filial on filial.cd_fil = nfce.cd_fil",
             "left join cfop on cfop.cd_cfop = nfce.cd_cfop",
             "join nfceitem on (nfceitem.nr_nfce = nfce.nr_nfce and nfceitem.cd_fil = nfce.cd_fil and "
             "nfceitem.nr_serie = nfce.nr_serie)",
             "left join cfop cfopitem on cfopitem.cd_cfop = nfceitem.cd_cfop",
             "left join material on material.cd_mat = nfceitem.cd_prod",
             "left join produto on produto.cd_prod = nfceitem.cd_prod", "where"});
  q.Add("nfce.dt_emis >= \"" + DataSQL(opcoes_.DataInicial) + "\"");
  q.Add("and nfce.dt_emis <= \"" + DataSQL(opcoes_.DataFinal) + "\"");
  // Only the NFC-e the individual method would list are kept here.
  NfceQueContam(q);
  q.Add("and " + DoEstabelecimentoProprio("nfce.cd_fil", "nfce.nr_chave"));
  q.OpenStreamed();
  for (; !q.Eof(); q.Next()) {
    const TItemVendido item = ItemVendido(q);
    SetCaption("Registro C180 - Saidas (65): " + item.produto);
    vendas.Soma(item);
  }
}

void TExtracaoBlocoCConsolidado::EscreveC180(const std::string& modelo, const TVendasPorProduto& vendas) {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  const std::string contaC181 = ContaContabil("C181"), contaC185 = ContaContabil("C185");
  for (const auto& [cdProd, p] : vendas.Produtos()) {
    SetCaption("Registro C180 - Saidas: " + cdProd);
    // The C010 is opened only when the model has a product, so an empty model writes nothing.
    AbreC010();
    TRegistroC180& c180 = bc.RegistroC180New();
    c180.COD_MOD = modelo;
    c180.DT_DOC_INI = p.primeira;
    c180.DT_DOC_FIN = p.ultima;
    c180.COD_ITEM = cdProd;
    c180.COD_NCM = p.ncm;
    c180.EX_IPI.clear();
    c180.VL_TOT_ITEM = p.total;

    for (const auto& [chave, l] : p.pis) {
      const auto& [cfop, cst, aliquota] = chave;
      SetCaption("Registro C181 - Saidas (PIS) Produto: " + cdProd + " CFOP: " + cfop + " Pis:" + cst);
      TRegistroC181& r = bc.RegistroC181New();
      r.CST_PIS = CstPisDeTexto(cst);
      r.CFOP = cfop;
      r.VL_ITEM = l.valor;
      r.VL_DESC = l.desconto;
      r.VL_BC_PIS = l.base;
      // The rate comes from the line's key through TVendasPorProduto::Aliquota.
      r.ALIQ_PIS = TVendasPorProduto::Aliquota(chave);
      r.QUANT_BC_PIS = r.ALIQ_PIS_QUANT = Variant();
      // The contribution is computed once on the line's summed base, not item by item. Two items
      // with bases 0.33 and 0.34 give Tributo of 0.67.
      const Currency valor = decimal::Tributo(l.base, TVendasPorProduto::Aliquota(chave));
      r.VL_PIS = valor;
      r.COD_CTA = Conta(contaC181, "C181");
      geracao_.Apuracao.Soma(r, cdProd);
      // The sales PIS also feeds the M200 total, which the purchase lines do not.
      geracao_.vlpisM200 += valor.ToExtended();
    }
    for (const auto& [chave, l] : p.cofins) {
      const auto& [cfop, cst, aliquota] = chave;
      SetCaption("Registro C185 - Saidas (COFINS) Produto: " + cdProd + " CFOP: " + cfop + " Cofins:" + cst);
      TRegistroC185& r = bc.RegistroC185New();
      r.CST_COFINS = CstCofinsDeTexto(cst);
      r.CFOP = cfop;
      r.VL_ITEM = l.valor;
      r.VL_DESC = l.desconto;
      r.VL_BC_COFINS = l.base;
      r.ALIQ_COFINS = TVendasPorProduto::Aliquota(chave);
      r.QUANT_BC_COFINS = r.ALIQ_COFINS_QUANT = Variant();
      const Currency valor = decimal::Tributo(l.base, TVendasPorProduto::Aliquota(chave));
      r.VL_COFINS = valor;
      r.COD_CTA = Conta(contaC185, "C185");
      geracao_.Apuracao.Soma(r, cdProd);
      // The same M200 total is kept for COFINS as for PIS.
      geracao_.vlcofinsM200 += valor.ToExtended();
    }
  }
}

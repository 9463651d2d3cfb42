/*
 * Sums the period's sales items of each establishment into F550 lines, one per PIS code and rate,
 * COFINS code and rate, model and CFOP, and reports every item to the period's Apuracao. Executa
 * looks up conta_ once and then handles one establishment at a time: it empties linhas_,
 * Estabelecimento runs up to four streamed queries whose rows each go through Item, and Escreve
 * turns linhas_ into F550 records under that establishment's F010. Item both adds to linhas_ and
 * calls Apuracao.Item once per tax, so block M sees the same items the F550 lines sum.
 */
#include "ExtracaoReceitaConsolidada.h"

#include "ConsultaErp.h"
#include "Decimal.h"
#include "ExtracaoBlocoCRegras.h"
#include "Funcoes.h"

using namespace blococ;

namespace {
// A code as the layout writes it: "1" is "01".
std::string Cst(const std::string& texto, const char* campo) {
  // Going through an integer makes "1" and "01" the same code, so they fall into one F550 line
  // instead of two.
  return ZeroEsquerdaInt(StrToInt(texto, campo), 2);
}
}  // namespace

void TExtracaoReceitaConsolidada::Item(const TDbQuery& q, const std::string& modelo, Currency bruto, Currency desconto) {
  const std::string produto = Txt(q, "cd_prod");
  Lendo("item de venda", produto, opcoes_.CodigoLoja());
  const std::string cstPis = Cst(Txt(q, "cd_pis"), "cd_pis"), cstCofins = Cst(Txt(q, "cd_cofins"), "cd_cofins");
  // The key keeps the rates' raw integers, so two items share a line only when their rates are
  // exactly equal.
  const Currency txPis = q.FieldByName("tx_pis").AsCurrency(), txCofins = q.FieldByName("tx_cofins").AsCurrency();
  const std::string cfop = TiraAcentos(Txt(q, "nr_cfop"));
  // The first item with a new combination of codes, rates, model and CFOP creates its line; later
  // items add to it.
  TSoma& s = linhas_[{cstPis, txPis.Raw(), cstCofins, txCofins.Raw(), modelo, cfop}];
  s.receita += bruto;
  s.desconto += desconto;
  // Block M takes each item with its product, for the natures of the revenue without contribution.
  const Currency liquido = bruto - desconto;
  // An item with a zero rate has a base of zero and so a tax of zero. For example, gross 100.00
  // less discount 10.00 at a positive rate gives a base of 90.00.
  const Currency basePis = txPis > Currency(0) ? liquido : Currency(0);
  const Currency baseCofins = txCofins > Currency(0) ? liquido : Currency(0);
  // The gross value is passed alongside the net base.
  geracao_.Apuracao.Item(TTributo::Pis, cstPis, basePis.ToExtended(), txPis.ToExtended(),
                         decimal::Tributo(basePis, txPis).ToExtended(), bruto.ToExtended(), produto, conta_);
  geracao_.Apuracao.Item(TTributo::Cofins, cstCofins, baseCofins.ToExtended(), txCofins.ToExtended(),
                         decimal::Tributo(baseCofins, txCofins).ToExtended(), bruto.ToExtended(), produto, conta_);
}

// NF-e and NFC-e rows: cd_prod, tt_item, vl_prod, vl_desc and the codes.
void TExtracaoReceitaConsolidada::Vendas(TDbQuery& q, const std::string& modelo) {
  // Each query is read once and closed here; its statement must yield tt_item, vl_desc, vl_prod
  // and the columns Item reads.
  q.OpenStreamed();
  for (; !q.Eof(); q.Next()) {
    const Currency bruto = q.FieldByName("tt_item").AsCurrency();
    // The item's discount comes from decimal::Rateio, given the header's vl_desc, the item's
    // tt_item and the header's vl_prod.
    Item(q, modelo, bruto,
         decimal::Rateio(q.FieldByName("vl_desc").AsCurrency(), bruto, q.FieldByName("vl_prod").AsCurrency()));
  }
  q.Close();
}

void TExtracaoReceitaConsolidada::Executa() {
  SetCaption("Registro F550 - Receitas");
  conta_ = ContaContabil("F550");
  // Each establishment's revenue under its own F010.
  ParaCadaEstabelecimento([&](const TEstabelecimento& e) {
    // Without this clear, one establishment's sums would also be written under the next one's
    // F010.
    linhas_.clear();
    Estabelecimento(e);
    Escreve(e.Cnpj);
  });
}

void TExtracaoReceitaConsolidada::Estabelecimento(const TEstabelecimento& e) {
  // Both dates are inclusive bounds in every query below.
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);

  // Own NF-e sales, as C100/C170 would list them.
  {
    TDbQuery q(db0);
    // An item's rate comes from the same source as its code: the item's columns when its cd_pis or
    // cd_cofins is not blank, otherwise material's. This keeps a code paired with its own rate.
    Linhas(q, {"select", "nfitem.cd_mat as cd_prod,", "nf.vl_prod,", "nf.vl_desc,", "nfitem.vl_totalnf as tt_item,",
               "cfopitem.nr_cfop,",
               "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.cd_pis,nfitem.cd_pis) as cd_pis,",
               "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.tx_pis,nfitem.tx_pis) as tx_pis,",
               "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.cd_cofins,nfitem.cd_cofins) as cd_cofins,",
               "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.tx_cofins,nfitem.tx_cofins) as tx_cofins",
               "from nf", "join nfitem on nfitem.cd_fil = nf.cd_fil and nfitem.nr_nf = nf.nr_nf",
               "left join filial on filial.cd_fil = nf.cd_fil", "left join cfop on cfop.cd_cfop = nf.cd_cfop",
               "left join cfop cfopitem on cfopitem.cd_cfop = nfitem.cd_cfop",
               "left join material on material.cd_mat = nfitem.cd_mat", "where"});
    q.Add("nf.dt_emis >= \"" + ini + "\" and nf.dt_emis <= \"" + fin + "\"");
    q.Add("and nf.tp_nf = \"1\"");
    q.Add("and " + DoEstabelecimentoProprio("nf.cd_fil", "nf.nr_chavenfe"));
    VendasNfeQueContam(q);
    Vendas(q, "55");
  }
  // NFC-e, when chosen.
  if (opcoes_.IncluiNfce) {
    TDbQuery q(db0);
    // NFC-e items take their codes and rates only from their own columns, with no fallback to the
    // product.
    Linhas(q, {"select", "nfceitem.cd_prod,", "nfce.vl_prod,", "nfce.vl_desc,", "nfceitem.tt_item,",
               "cfopitem.nr_cfop,", "nfceitem.cd_pis,", "nfceitem.tx_pis,", "nfceitem.cd_cofins,",
               "nfceitem.tx_cofins", "from nfce", "left join filial on filial.cd_fil = nfce.cd_fil",
               "left join cfop on cfop.cd_cfop = nfce.cd_cfop",
               "join nfceitem on (nfceitem.nr_nfce = nfce.nr_nfce and nfceitem.cd_fil = nfce.cd_fil and "
               "nfceitem.nr_serie = nfce.nr_serie)",
               "left join cfop cfopitem on cfopitem.cd_cfop = nfceitem.cd_cfop", "where"});
    q.Add("nfce.dt_emis >= \"" + ini + "\" and nfce.dt_emis <= \"" + fin + "\"");
    q.Add("and " + DoEstabelecimentoProprio("nfce.cd_fil", "nfce.nr_chave"));
    NfceQueContam(q);
    Vendas(q, "65");
  }
  // The chosen store's fiscal coupons, when chosen, net of each coupon's discount, under its establishment.
  bool daLoja = false;
  // The coupon query filters by store and not by establishment, so it runs only for an
  // establishment whose Lojas lists the chosen store. Otherwise every establishment would get the
  // same coupons.
  for (const std::string& loja : e.Lojas) daLoja = daLoja || loja == opcoes_.CodigoLoja();
  if (opcoes_.IncluiCupomFiscal && daLoja) {
    TDbQuery q(db0);
    // The SQL scales each coupon item's total by its coupon's ratio of liquid value to subtotal
    // and rounds it to the cent. For example, a 10.00 item on a coupon of subtotal 100.00 and
    // liquid 90.00 gives 9.00, so the discount is 1.00.
    Linhas(q, {"select", "ze15.cd_prod,", "ze15.vl_total,",
               "round(ze15.vl_total * (ze14.vl_liquido/ze14.vl_subtotal),2) as liquido,", "produto.cd_pis,",
               "produto.tx_pis,", "produto.cd_cofins,", "produto.tx_cofins,", "cfop.nr_cfop", "from ze15",
               "left join ze14 on (ze14.nr_coo=ze15.nr_coo and ze14.nr_fab=ze15.nr_fab and ze14.dt_mov=ze15.dt_mov)",
               "left join produto on produto.cd_prod = ze15.cd_prod",
               "left join prodze on prodze.cd_prod = ze15.cd_prod",
               "left join cfop on cfop.cd_cfop = ifnull(prodze.cd_cfop,produto.cd_cfop)",
               "left join empresa on empresa.cd_loja = ze15.nr_loja"});
    q.Add("where ze15.dt_mov between \"" + ini + "\" and \"" + fin + "\" and ze15.sn_canc = 'N'");
    q.Add("and ze15.nr_loja = \"" + db0.Escape(opcoes_.CodigoLoja()) + "\"");
    Linhas(q, {"and ze15.cd_prod <> \"\"", "and ze14.sn_canc = \"N\"", "and empresa.sn_lojavenda = \"1\""});
    q.OpenStreamed();
    for (; !q.Eof(); q.Next()) {
      const Currency bruto = q.FieldByName("vl_total").AsCurrency();
      Item(q, "2D", bruto, bruto - q.FieldByName("liquido").AsCurrency());
    }
    q.Close();
  }
  // Own service invoices, as A100/A170 would list them: no model or CFOP of their own.
  {
    TDbQuery q(db0);
    // Service items get an empty CFOP, which Escreve writes as 0. bruto_nota adds quantity times
    // unit price over all items of the same RPS.
    Linhas(q, {"select", "nfseitem.cd_serv as cd_prod,", "\"\" as nr_cfop,", "nfseitem.qt_serv,", "nfseitem.vl_unit,",
               "nfse.vl_descincondicional,",
               "(select sum(i.qt_serv * i.vl_unit) from nfseitem i where i.cd_fil = nfse.cd_fil and i.nr_rps = "
               "nfse.nr_rps) as bruto_nota,",
               "nfseitem.cd_pis,", "nfseitem.tx_pis,", "nfseitem.cd_cofins,", "nfseitem.tx_cofins", "from nfse",
               "join nfseitem on nfseitem.cd_fil = nfse.cd_fil and nfseitem.nr_rps = nfse.nr_rps",
               "left join filial on filial.cd_fil = nfse.cd_fil", "where"});
    q.Add("nfse.dt_emis >= \"" + ini + "\" and nfse.dt_emis <= \"" + fin + "\"");
    q.Add("and " + DoEstabelecimento("nfse.cd_fil"));
    Linhas(q, {"and filial.sn_lojaestoque = \"1\"", "and nfse.sn_enc = \"1\"", "and nfse.cd_situacao = 4",
               "and nfse.cd_status = 1"});
    q.OpenStreamed();
    for (; !q.Eof(); q.Next()) {
      // The gross value is computed as quantity times unit price, the same product bruto_nota
      // sums, so the item is compared with its note's total on equal terms.
      const Currency bruto = decimal::Produto(q.FieldByName("qt_serv").AsCurrency(), q.FieldByName("vl_unit").AsCurrency());
      Item(q, "", bruto,
           decimal::Rateio(q.FieldByName("vl_descincondicional").AsCurrency(), bruto,
                           q.FieldByName("bruto_nota").AsCurrency()));
    }
    q.Close();
  }

}

void TExtracaoReceitaConsolidada::Escreve(const std::string& cnpj) {
  // An establishment with no sales gets no F010 from this code.
  if (linhas_.empty()) return;
  TBloco_F& bf = VornVUDIRozAzezav1.Bloco_F;
  TRegistroF001& f001 = bf.RegistroF001();
  // The existing F010 list is cleared only when block F first switches to having data. F010s added
  // after that switch are kept for later calls.
  if (f001.IND_MOV != TVornIndMov::imComDados) {
    f001.IND_MOV = TVornIndMov::imComDados;
    f001.RegistroF010.Clear();
  }
  // The establishment's F010 when block F already opened it (F120), else a new one.
  TRegistroF010* f010 = nullptr;
  // The F010 is matched by CNPJ, so an establishment never gets a second F010 under F001.
  for (int i = 0; i < f001.RegistroF010.Count() && !f010; ++i)
    if (f001.RegistroF010[i].CNPJ == cnpj) f010 = &f001.RegistroF010[i];
  if (!f010) {
    f010 = &bf.RegistroF010New();
    f010->CNPJ = cnpj;
  }
  for (const auto& [chave, s] : linhas_) {
    const auto& [cstPis, txPis, cstCofins, txCofins, modelo, cfop] = chave;
    TRegistroF550& r = f010->RegistroF550.New();
    // The line's base and tax are computed from its summed revenue and discount. For example,
    // revenue 300.00 less discount 30.00 at a positive rate gives a base of 270.00.
    const Currency liquido = s.receita - s.desconto;
    r.VL_REC_COMP = s.receita;
    r.CST_PIS = CstPisDeTexto(cstPis);
    // The same summed discount is written for both PIS and COFINS.
    r.VL_DESC_PIS = s.desconto;
    r.ALIQ_PIS = Currency::FromRaw(txPis);
    r.VL_BC_PIS = r.ALIQ_PIS > Currency(0) ? liquido : Currency(0);
    r.VL_PIS = decimal::Tributo(r.VL_BC_PIS, r.ALIQ_PIS);
    r.CST_COFINS = CstCofinsDeTexto(cstCofins);
    r.VL_DESC_COFINS = s.desconto;
    r.ALIQ_COFINS = Currency::FromRaw(txCofins);
    r.VL_BC_COFINS = r.ALIQ_COFINS > Currency(0) ? liquido : Currency(0);
    r.VL_COFINS = decimal::Tributo(r.VL_BC_COFINS, r.ALIQ_COFINS);
    r.COD_MOD = modelo;
    // An empty CFOP (service invoices) is written as 0; any other value is parsed as an integer.
    r.CFOP = cfop.empty() ? 0 : static_cast<int>(StrToInt(cfop, "nr_cfop"));
    r.COD_CTA = Conta(conta_, "F550");
    r.INFO_COMPL.clear();
  }
}

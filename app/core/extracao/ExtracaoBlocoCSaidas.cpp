// Block C own NF-e sales (C100/C170), their PIS/COFINS added to the block M totals. The period's
// invoices come with their items in one streamed statement, an invoice at a time.
#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCRegras.h"
#include "Decimal.h"

#include <cmath>

using namespace blococ;

void TExtracaoBlocoC::Saidas() {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  const bool real = TributacaoReal();
  // What a stream cannot ask while it is open: the accounts and the unregistered products.
  const std::string periodo = "nf.dt_emis >= \"" + DataSQL(opcoes_.DataInicial) + "\" and nf.dt_emis <= \"" +
                              DataSQL(opcoes_.DataFinal) + "\"";
  // The movement type is the invoice's type, or 2/3 for a return.
  std::map<std::string, std::string> contas{{"2", ""}, {"3", ""}};
  {
    TDbQuery tipos(db0);
    tipos.Add("select distinct nf.tp_nf from nf where " + periodo);
    tipos.Open();
    for (tipos.First(); !tipos.Eof(); tipos.Next()) contas[Txt(tipos, "tp_nf")];
  }
  // Each account is resolved here, before the streamed statement is opened.
  for (auto& [tpMov, conta] : contas) conta = ContaContabilMov("C170", tpMov);
  // Collects the period's item codes that have no material row. SemCadastro later supplies their
  // names and units.
  LeSemCadastro({"select nfitem.cd_mat from nfitem",
                 "join nf on nf.cd_fil = nfitem.cd_fil and nf.nr_nf = nfitem.nr_nf",
                 "left join material on material.cd_mat = nfitem.cd_mat",
                 "where " + periodo + " and material.nm_mat is null"});

  // The same base expression feeds the rounded PIS/COFINS base and both item values computed in
  // SQL.
  const std::string base = kBasePisCofinsNfe;
  qr1->Clear();
  Linhas(*qr1, {"select", "nf.nr_nf,", "nf.tp_nf,", "nf.cd_fil as nr_loja,", "nf.dt_emis,", "nf.dt_saida,", "nf.cd_cli,",
                "nf.cd_sitdoc,", "nf.sn_canc,", "nf.cd_modelo,", "nf.cd_serie,", "nf.nr_chavenfe as nr_chave,",
                "nf.vl_nf,", "nf.vl_desc,", "nf.vl_prod,", "nf.vl_frete,", "nf.vl_seguro,",
                "nf.vl_outros as vl_outras,", "nf.vl_bc,", "nf.vl_icms,", "nf.vl_bcst,", "nf.vl_icmsst,", "nf.vl_ipi,",
                "nf.vl_pis,", "nf.vl_cofins,", "nf.tp_finalidade,", "nf.cd_pagnf,", "cliente.tp_cli,",
                "filial.nm_fil as nm_emp,", "nfitem.nr_item as nr_itemnf,", "nfitem.cd_mat as cd_prod,",
                "nfitem.qt_prod,", "nfitem.nm_unid as un_prod,", "nfitem.vl_nf as vl_unit,",
                "nfitem.vl_totalnf as tt_item,", "nfitem.cd_sita as sit_a,", "nfitem.cd_sitb as sit_b,",
                "nfitem.tx_icms,", "nfitem.tx_ipi,", "nfitem.cd_cfop,", "cfopitem.tx_cfop as tx_bscalc,"});
  qr1->Add("round(" + base + ",2) AS vl_bcpiscofins,");
  qr1->Add(base + " * (nfitem.tx_pis / 100) AS vl_pisitem,");
  qr1->Add("round(" + base + " * (nfitem.tx_cofins / 100),2) AS vl_cofinsitem,");
  // These sums are needed only under the injunction, where the invoice's PIS/COFINS is the sum of
  // its items' values instead of the header's.
  if (liminar_) {
    // The document's PIS/COFINS under the injunction: the sum of its items' own.
    qr1->Add("sum(" + base + " * (nfitem.tx_pis / 100)) over (partition by nf.cd_fil, nf.nr_nf) as vlpis,");
    qr1->Add("sum(" + base + " * (nfitem.tx_cofins / 100)) over (partition by nf.cd_fil, nf.nr_nf) as vlcofins,");
  }
  Linhas(*qr1, {"material.nm_mat as nm_prod,", "material.cd_ipi as cd_ipi,",
                // Entry invoices take the product's entry codes, sales its sale codes.
                "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.cd_pis2,nfitem.cd_pis) as cd_pis_entrada,",
                "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.cd_cofins2,nfitem.cd_cofins) as cd_cofins_entrada,",
                "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.tx_pis2,nfitem.tx_pis) as tx_pis_entrada,",
                "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.tx_cofins2,nfitem.tx_cofins) as tx_cofins_entrada,",
                "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.cd_pis,nfitem.cd_pis) as cd_pis,",
                "if(TRIM(ifnull(nfitem.cd_pis,\"\"))=\"\",material.tx_pis,nfitem.tx_pis) as tx_pis,",
                "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.cd_cofins,nfitem.cd_cofins) as cd_cofins,",
                "if(TRIM(ifnull(nfitem.cd_cofins,\"\"))=\"\",material.tx_cofins,nfitem.tx_cofins) as tx_cofins,",
                "cfopitem.nr_cfop,", "cfopitem.sn_transest as sn_transest", "from nf",
                "left join cliente on cliente.cd_cli = nf.cd_cli", "left join filial on filial.cd_fil = nf.cd_fil",
                "left join cfop on cfop.cd_cfop = nf.cd_cfop", "left join condpag on condpag.cd_pag = nf.cd_pagnf",
                "left join nfitem on nfitem.cd_fil = nf.cd_fil and nfitem.nr_nf = nf.nr_nf",
                "left join material on material.cd_mat = nfitem.cd_mat",
                "left join cfop cfopitem on cfopitem.cd_cfop = nfitem.cd_cfop", "where"});
  // The period follows the "where" directly. The conditions added by VendasNfeQueContam and
  // DoEstabelecimentoProprio each begin with "and".
  qr1->Add(periodo);
  VendasNfeQueContam(*qr1);
  qr1->Add("and " + DoEstabelecimentoProprio("nf.cd_fil", "nf.nr_chavenfe"));
  // The invoices in the order of their key, each one's items by their number.
  qr1->Add("order by nf.cd_fil,nf.nr_nf,nfitem.nr_item");
  qr1->OpenStreamed();
  // The key names are the aliases the select gives to nf.cd_fil and nf.nr_nf.
  TLeitorDocumentos notas(*qr1, {"nr_loja", "nr_nf"});
  while (!notas.Fim()) {
    const std::vector<TDbRegistro>& linhas = notas.Proximo();
    // While Fim is false, Proximo returns at least one row, because the current row always matches
    // its own key.
    const TDbRegistro& n = linhas.front();
    const std::string tpNf = Txt(n, "tp_nf"), nrNf = Txt(n, "nr_nf"), loja = Txt(n, "nr_loja"),
                      dtEmis = Txt(n, "dt_emis");
    std::string tpMov = tpNf;
    // A return takes movement type 2 when it is an entry invoice (type "0") and 3 otherwise. This
    // type chooses the account.
    if (Txt(n, "tp_finalidade") == "3") tpMov = tpNf == "0" ? "2" : "3";
    std::string sit = Txt(n, "cd_sitdoc");
    if (sit.empty()) sit = "0";
    SetCaption("Registro C100 Saidas (55): " + dtEmis + " " + Txt(n, "cd_cli") + " " + nrNf);
    Lendo("NF-e", nrNf, loja);
    const int64_t tipo = Inteiro(n, "tp_nf");

    AbreC010();
    TRegistroC100& c100 = bc.RegistroC100New();
    // Type 0 is an own entry invoice. Any other type is written as an exit.
    c100.IND_OPER = tipo == 0 ? TVornIndTipoOper::tpEntradaAquisicao : TVornIndTipoOper::tpSaidaPrestacao;
    c100.IND_EMIT = TVornEmitente::edEmissaoPropria;
    c100.COD_PART = Txt(n, "cd_cli");
    c100.COD_MOD = Txt(n, "cd_modelo");
    c100.COD_SIT = Situacao(sit, c100.COD_SIT);
    c100.SER = SeriePropria(Txt(n, "cd_serie"));
    c100.NUM_DOC = nrNf.empty() ? "0" : nrNf;
    c100.CHV_NFE = Txt(n, "nr_chave");
    ConfereChave(c100);
    // The invoice belongs to the month of its issue, as every block selects it; its exit date is
    // its own (the issue date when the ERP has none), left empty when it falls after the month.
    c100.DT_DOC = n.FieldByName("dt_emis").AsDate();
    c100.DT_E_S = n.FieldByName("dt_saida").AsDate();
    // Example: issued on the 10th with no exit date, it takes the 10th. If the exit date falls
    // after DataFinal, it is written as 0.
    if (c100.DT_E_S < c100.DT_DOC) c100.DT_E_S = c100.DT_DOC;
    if (c100.DT_E_S > opcoes_.DataFinal) c100.DT_E_S = 0;
    // The document value is recomputed from the header's parts, not taken from nf.vl_nf.
    c100.VL_DOC = Currency(Num(n, "vl_prod") - Num(n, "vl_desc") + Num(n, "vl_frete") + Num(n, "vl_seguro") +
                           Num(n, "vl_outras") + Num(n, "vl_icmsst") + Num(n, "vl_ipi"));
    c100.IND_PGTO = TVornIndPgto::tpVista;
    c100.VL_DESC = Currency(Num(n, "vl_desc"));
    c100.VL_ABAT_NT = Currency(0);
    c100.VL_MERC = Currency(Num(n, "vl_prod"));
    c100.IND_FRT = TVornIndFrt::tfSemCobrancaFrete;
    c100.VL_FRT = Currency(Num(n, "vl_frete"));
    c100.VL_SEG = Currency(Num(n, "vl_seguro"));
    c100.VL_OUT_DA = Currency(Num(n, "vl_outras"));
    c100.VL_BC_ICMS = Currency(Num(n, "vl_bc"));
    c100.VL_ICMS = Currency(Num(n, "vl_icms"));
    c100.VL_BC_ICMS_ST = Currency(Num(n, "vl_bcst"));
    c100.VL_ICMS_ST = Currency(Num(n, "vl_icmsst"));
    c100.VL_IPI = Currency(Num(n, "vl_ipi"));
    if (liminar_) {
      c100.VL_PIS = Currency(Num(n, "vlpis"));
      c100.VL_COFINS = Currency(Num(n, "vlcofins"));
    } else {
      c100.VL_PIS = Currency(Num(n, "vl_pis"));
      c100.VL_COFINS = Currency(Num(n, "vl_cofins"));
    }
    c100.VL_PIS_ST = c100.VL_COFINS_ST = Currency(0);

    auto fmt = [](Currency c) { return Currency(ArredondaFmt(2, c.ToDouble())); };
    // One remainder is kept for each header total that items share. Totals rounded to two places
    // let the last item absorb the cents.
    Saldo sPis{fmt(c100.VL_PIS)}, sCofins{fmt(c100.VL_COFINS)}, sProd{fmt(c100.VL_MERC)}, sDesc{fmt(c100.VL_DESC)},
        sBc{fmt(c100.VL_BC_ICMS)}, sIcms{fmt(c100.VL_ICMS)}, sIpi{fmt(c100.VL_IPI)};
    // The invoice's discount is shared among its items by their value (none when it has no value).
    const Currency vlProd = n.FieldByName("vl_prod").AsCurrency(), vlDesc = n.FieldByName("vl_desc").AsCurrency();

    // The left join yields one row with a null item number for an invoice without items. Such rows
    // are dropped, so that invoice gets a C100 with no C170.
    std::vector<const TDbRegistro*> itens;
    for (const TDbRegistro& l : linhas)
      if (!l.FieldByName("nr_itemnf").IsNull()) itens.push_back(&l);
    const std::string& conta = contas.at(tpMov);
    // The product's codes of the invoice's direction.
    const std::string sufixo = tipo == 0 ? "_entrada" : "";
    const uint64_t total = itens.size();
    uint64_t i = 0;
    for (const TDbRegistro* linha : itens) {
      const TDbRegistro& it = *linha;
      ++i;
      // The last item is the one that takes what is left of each Saldo.
      const bool ultimo = i == total;
      const std::string cdProd = Txt(it, "cd_prod"), nrCfop = Txt(it, "nr_cfop"), cdPis = Txt(it, "cd_pis" + sufixo),
                        sitB = Txt(it, "sit_b");
      LendoItem(static_cast<int64_t>(i), cdProd);
      SetCaption("Registro C170 Saidas (55): " + ZeroEsquerdaInt(static_cast<int64_t>(i), 4) + " " + cdProd + " " +
                 nrCfop + " " + nrNf + " " + dtEmis);
      const Currency tt = it.FieldByName("tt_item").AsCurrency();
      TRegistroC170& c170 = bc.RegistroC170New();
      c170.NUM_ITEM = ZeroEsquerdaInt(static_cast<int64_t>(i), 3);
      c170.COD_ITEM = cdProd;
      c170.DESCR_COMPL = Txt(it, "nm_prod");
      c170.QTD = std::fabs(Num(it, "qt_prod"));
      c170.UNID = Txt(it, "un_prod");
      // A null name means there was no material row. The name comes from the variant read by
      // LeSemCadastro, and the unit falls back to "UN".
      if (it.FieldByName("nm_prod").IsNull()) {
        const TProdutoVariante p = SemCadastro(cdProd);
        c170.DESCR_COMPL = p.nome;
        if (c170.UNID.empty()) c170.UNID = p.unidade.empty() ? "UN" : p.unidade;
      }
      // Item values are balanced against VL_MERC.
      c170.VL_ITEM = RegraA(tt, sProd, ultimo);
      // On a sale whose document situation is "00", an item whose PIS CST is one of these codes is
      // also recorded for M400/M800.
      if (tpNf == "1" && sit == "00")
        for (const char* c : {"04", "05", "06", "07", "08", "09"})
          if (cdPis == c) GravaM400800(1, cdProd, c170.VL_ITEM, cdPis);
      // Shares the invoice's discount in the ratio of this item's value to vl_prod, then balances
      // it against VL_DESC.
      c170.VL_DESC = RegraA(decimal::Rateio(vlDesc, c170.VL_ITEM, vlProd), sDesc, ultimo);
      // The bases are the item's value net of its share of the discount, as the line shows them.
      const Currency liquido = c170.VL_ITEM - c170.VL_DESC;
      c170.IND_MOV = TVornIndMovFisica::mfNao;
      // The CST comes from sit_a followed by sit_b as one number: "1" and "20" give 120.
      c170.CST_ICMS = CstIcms(StrToInt(TiraAcentos(Txt(it, "sit_a") + sitB), "cd_sita/cd_sitb"), c170.CST_ICMS);
      c170.CFOP = TiraAcentos(nrCfop);
      c170.COD_NAT = TiraAcentos(Empresa("cd_loja") + nrCfop);

      const Currency txIcms = it.FieldByName("tx_icms").AsCurrency();
      // For these situations ICMS is computed on the net value. Situation 20 first reduces the
      // base: with tx_bscalc 40, a net value of 100.00 gives a base of 60.00.
      if (sitB == "00" || sitB == "10" || sitB == "90" || sitB == "20") {
        Currency base = liquido;
        if (sitB == "20") base = decimal::Rateio(base, Currency(100) - it.FieldByName("tx_bscalc").AsCurrency(), Currency(100));
        c170.VL_BC_ICMS = base;
        c170.ALIQ_ICMS = txIcms;
        c170.VL_ICMS = decimal::Tributo(base, txIcms);
      } else if (sitB == "30" || sitB == "40" || sitB == "50" || sitB == "51" || sitB == "60" || sitB == "70") {
        c170.VL_BC_ICMS = c170.ALIQ_ICMS = c170.VL_ICMS = Currency(0);
        if (sitB == "60") c170.VL_BC_ICMS_ST = c170.ALIQ_ST = c170.VL_ICMS_ST = Currency(0);
      }
      // RegraC keeps a zero base or tax at zero, even on the last item.
      c170.VL_BC_ICMS = RegraC(c170.VL_BC_ICMS, sBc, ultimo);
      c170.VL_ICMS = RegraC(c170.VL_ICMS, sIcms, ultimo);

      c170.IND_APUR = TVornApuracaoIPI::iaMensal;
      c170.CST_IPI = Cst<TVornCstIpi>(Inteiro(it, "cd_ipi"), c170.CST_IPI);
      c170.COD_ENQ.clear();
      const Currency txIpi = it.FieldByName("tx_ipi").AsCurrency();
      if (txIpi > Currency(0)) {
        // The IPI base is the item's gross total, without the discount.
        c170.VL_BC_IPI = tt;
        c170.ALIQ_IPI = txIpi;
        c170.VL_IPI = decimal::Tributo(tt, txIpi);
      } else {
        c170.VL_BC_IPI = c170.ALIQ_IPI = c170.VL_IPI = Currency(0);
      }
      c170.VL_IPI = RegraB(c170.VL_IPI, sIpi, ultimo);

      // Under the injunction the base is the SQL one, net of the item's ICMS share. Otherwise it
      // is the item's value net of its discount.
      const Currency baseItem = liminar_ ? it.FieldByName("vl_bcpiscofins").AsCurrency() : liquido;
      c170.CST_PIS = Cst<TVornCstPis>(Inteiro(it, "cd_pis" + sufixo), c170.CST_PIS);
      const Currency txPis = it.FieldByName("tx_pis" + sufixo).AsCurrency();
      Currency vlPis(0);
      if (txPis > Currency(0)) {
        c170.VL_BC_PIS = baseItem;
        c170.ALIQ_PIS_PERC = txPis;
        c170.QUANT_BC_PIS = c170.ALIQ_PIS_R = Variant();
        // Under the injunction the tax is the SQL value rounded to two places; otherwise it is
        // computed from the base and rate.
        vlPis = liminar_ ? Currency(ArredondaFmt(2, Num(it, "vl_pisitem"))) : decimal::Tributo(baseItem, txPis);
      } else {
        c170.VL_BC_PIS = c170.ALIQ_PIS_PERC = Currency(0);
      }
      // RegraB caps the PIS at what is left of the header's PIS. When that total is zero, the item
      // keeps its computed value.
      vlPis = RegraB(vlPis, sPis, ultimo);
      c170.VL_PIS = vlPis;
      // A customer's return comes in on an own entry invoice: it is no sale.
      const bool venda = c100.IND_OPER == TVornIndTipoOper::tpSaidaPrestacao;
      // Only exits add to the block M totals.
      if (venda) geracao_.vlpisM200 += vlPis.ToExtended();

      c170.CST_COFINS = Cst<TVornCstCofins>(Inteiro(it, "cd_cofins" + sufixo), c170.CST_COFINS);
      const Currency txCofins = it.FieldByName("tx_cofins" + sufixo).AsCurrency();
      Currency vlCofins(0);
      if (txCofins > Currency(0)) {
        c170.VL_BC_COFINS = baseItem;
        c170.ALIQ_COFINS_PERC = txCofins;
        c170.QUANT_BC_COFINS = c170.ALIQ_COFINS_R = Variant();
        vlCofins = liminar_ ? Currency(ArredondaFmt(2, Num(it, "vl_cofinsitem"))) : decimal::Tributo(baseItem, txCofins);
      } else {
        c170.VL_BC_COFINS = c170.ALIQ_COFINS_PERC = Currency(0);
      }
      // Under tributacao real, an entry invoice from a customer of type "F" has its COFINS set to
      // zero. This happens before balancing.
      if (real && c100.IND_OPER == TVornIndTipoOper::tpEntradaAquisicao && Txt(n, "tp_cli") == "F")
        vlCofins = Currency(0);
      vlCofins = RegraB(vlCofins, sCofins, ultimo);
      c170.VL_COFINS = vlCofins;
      if (venda) geracao_.vlcofinsM200 += vlCofins.ToExtended();
      c170.COD_CTA = Conta(conta, "C170", tpMov);
      // Each finished item is added to the apuracao before the next item overwrites the shared
      // fields.
      geracao_.Apuracao.Soma(c170);
    }
    // Called once all of the invoice's items have been written.
    DocumentoPronto();
  }
  qr1->Close();
}

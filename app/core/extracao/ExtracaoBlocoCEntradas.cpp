// Block C purchases: purchase invoices (C100) with their import documents (C120) and items (C170).
// The period's advance payments and import documents are read once; the invoices with their
// items in one streamed statement, an invoice at a time, for its totals and its C170 lines alike.
#include "Decimal.h"
#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCRegras.h"
#include "ChaveAcesso.h"

#include <set>

using namespace blococ;

// For each entry in the period this writes a C100, a C110 when it has an advance payment, its C120
// import documents and, unless its situation excludes them, one C170 per item. The header's PIS
// and COFINS are the sums of its items' values.
void TExtracaoBlocoC::Entradas() {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);
  const bool real = TributacaoReal();
  // These are the nr_nfent values of entries in the period with a nfentantec row; each one gets
  // the C110 below.
  std::set<std::string> antecipados;
  qr2->Clear();
  Linhas(*qr2, {"select nfent.nr_nfent from nfent,nfentantec", "where", "nfent.nr_nfent = nfentantec.nr_nfent", "and"});
  qr2->Add("nfent.dt_entrada >= \"" + ini + "\"");
  qr2->Add("and");
  qr2->Add("nfent.dt_entrada <= \"" + fin + "\"");
  qr2->Open();
  for (qr2->First(); !qr2->Eof(); qr2->Next()) antecipados.insert(Txt(*qr2, "nr_nfent"));
  qr2->Close();

  // imp is ordered by entry and document number, so each entry's import documents are contiguous,
  // and inicioImp marks where each entry's documents begin.
  TDbQuery imp(db0);
  Linhas(imp, {"select nfentimp.* from nfentimp", "join nfent on nfent.nr_nfent = nfentimp.nr_nfent", "where"});
  imp.Add("nfent.dt_entrada >= \"" + ini + "\"");
  imp.Add("and");
  imp.Add("nfent.dt_entrada <= \"" + fin + "\"");
  imp.Add("order by nfentimp.nr_nfent,nfentimp.nr_doc");
  imp.Open();
  const auto inicioImp = InicioDeCada(imp, "nr_nfent");

  // What a stream cannot ask while it is open: the accounts and the unregistered products.
  const std::string conta[] = {ContaContabilMov("C170", "0"), ContaContabilMov("C170", "2")};
  const std::string periodo = "nfent.dt_entrada >= \"" + ini + "\" and nfent.dt_entrada <= \"" + fin + "\"";
  // This uses the period and sn_nf "1" but not the store, cfop or extra conditions of qr1, so it
  // can read more products than the entries below use.
  LeSemCadastro({"select nfentit.cd_mat from nfentit", "join nfent on nfent.nr_nfent = nfentit.nr_nfent",
                 "left join material on material.cd_mat = nfentit.cd_mat",
                 "where " + periodo + " and nfent.sn_nf = \"1\" and material.nm_mat is null"});

  // Within an invoice its items by the keys of the C170 lines, then by their number: the
  // statement alone fixes the order of items that tie on the keys.
  qr1->Clear();
  // Each item's PIS and COFINS code and rate come from the item, or from the material when the
  // item's own code is blank. The rate follows the code's blankness, not the rate's. A missing IPI
  // code reads "49" and a missing IPI rate reads 0.
  Linhas(*qr1, {"select", "nfent.nr_nfent,", "nfent.vl_pis,", "nfent.vl_cofins,", "nfent.cd_fil as nr_loja,",
                "nfent.cd_forn,", "nfent.cd_sitdoc,", "nfent.nr_nf,", "nfent.cd_modelo,", "nfent.cd_serie,",
                "nfent.nr_chave,", "nfent.dt_emis,", "nfent.dt_entrada,", "nfent.vl_prod,", "nfent.vl_desc,",
                "nfent.vl_frete,", "nfent.vl_seguro,", "nfent.vl_outras,", "nfent.vl_ipi,", "nfent.vl_bcicms,",
                "nfent.vl_icms,", "nfent.vl_bcicmssub,", "nfent.vl_icmssub,", "nfent.sn_outbc,",
                "nfent.ind_pgto,", "nfent.sn_dev,", "forn.sn_freteipi,", "forn.sn_reticms,", "forn.tp_crt,",
                "forn.tp_forn,", "filial.nm_fil as nm_emp,", "filial.nr_cgc,", "nfentit.item as nr_itemnfent,",
                "nfentit.cd_mat as cd_prod,", "nfentit.nr_cfop,", "nfentit.qt_prod,", "nfentit.vl_compra,",
                "nfentit.un_prod,", "nfentit.cd_cst,", "nfentit.tx_desc,", "nfentit.tx_frete,", "nfentit.tx_outdesp,",
                "nfentit.tx_seguro,", "nfentit.tx_icmsag,", "nfentit.tx_icmscred,", "nfentit.tx_bscalc,",
                "nfentit.tx_icmsvenda,", "ifnull(material.cd_ipi2,\"49\") as cd_ipi,", "ifnull(nfentit.tx_ipi,0) as tx_ipi,",
                "if(TRIM(ifnull(nfentit.cd_pis,\"\"))=\"\",material.cd_pis2,nfentit.cd_pis) as cd_pis2,",
                "if(TRIM(ifnull(nfentit.cd_cofins,\"\"))=\"\",material.cd_cofins2,nfentit.cd_cofins) as cd_cofins2,",
                "if(TRIM(ifnull(nfentit.cd_pis,\"\"))=\"\",material.tx_pis2,nfentit.tx_pis) as tx_pis2,",
                "if(TRIM(ifnull(nfentit.cd_cofins,\"\"))=\"\",material.tx_cofins2,nfentit.tx_cofins) as tx_cofins2,",
                "material.nm_mat as nm_prod,", "material.nm_unid as un_prod2", "from nfent",
                "left join forn on forn.cd_forn = nfent.cd_forn", "left join filial on filial.cd_fil = nfent.cd_fil",
                // Items whose product is missing stay: they belong to the invoice's totals.
                "left join nfentit on nfentit.nr_nfent = nfent.nr_nfent",
                "left join material on material.cd_mat = nfentit.cd_mat", "where"});
  qr1->Add(periodo);
  Linhas(*qr1, {"and", "filial.sn_lojaestoque = \"1\"", "and", "nfent.sn_enc = \"1\"", "and", "nfent.sn_canc = \"0\"",
                "and", "nfent.sn_nf = \"1\"",
                // Any CFOP row of the code will do: the invoice comes once whatever their number.
                "and exists (select 1 from cfop where cfop.nr_cfop = nfent.nr_cfop and cfop.sn_efdcontrib = \"0\")"});
  qr1->Add("and " + DoEstabelecimento("nfent.cd_fil"));
  // condicaoEntradas_ narrows the entries further when it is set.
  if (!condicaoEntradas_.empty()) qr1->Add("and " + condicaoEntradas_);
  // Ordering by nr_nfent first keeps an entry's rows together for notas. The item order then fixes
  // each C170's NUM_ITEM and decides which item is treated as the last one.
  Linhas(*qr1, {"order by nfent.nr_nfent,nfentit.cd_cst,nfentit.nr_cfop,nfentit.tx_icmscred,nfentit.item"});
  qr1->OpenStreamed();
  // notas groups the streamed rows by nr_nfent, and each Proximo call returns one entry's rows.
  TLeitorDocumentos notas(*qr1, {"nr_nfent"});
  while (!notas.Fim()) {
    const std::vector<TDbRegistro>& linhas = notas.Proximo();
    const TDbRegistro& n = linhas.front();
    std::vector<const TDbRegistro*> itens;
    for (const TDbRegistro& l : linhas)
      if (!l.FieldByName("nr_itemnfent").IsNull()) itens.push_back(&l);
    const std::string nrNfent = Txt(n, "nr_nfent"), dtEntrada = Txt(n, "dt_entrada"), nrNf = Txt(n, "nr_nf");
    SetCaption("Registro C100 Entradas: " + dtEntrada + " " + Txt(n, "cd_forn") + " " + nrNf);
    Lendo("NF de entrada", nrNf, Txt(n, "nr_loja"));
    // Entries with sn_dev "1" take movement "2", which selects the second account and the "2"
    // passed to Conta.
    const std::string tpMov = Txt(n, "sn_dev") == "1" ? "2" : "0";
    std::string sit = Txt(n, "cd_sitdoc");
    if (sit.empty()) sit = "00";
    // A supplier with tp_forn "F" forces CST 70 on its items and zeroes the header's PIS and
    // COFINS.
    const bool fisica = Txt(n, "tp_forn") == "F";

    AbreC010();
    TRegistroC100& c100 = bc.RegistroC100New();
    c100.IND_OPER = TVornIndTipoOper::tpEntradaAquisicao;
    c100.IND_EMIT = TVornEmitente::edTerceiros;
    c100.COD_PART = Txt(n, "cd_forn");
    c100.COD_MOD = Txt(n, "cd_modelo");
    c100.COD_SIT = Situacao(sit, c100.COD_SIT);
    c100.SER = Txt(n, "cd_serie");
    c100.NUM_DOC = nrNf.empty() ? "0" : nrNf;
    c100.CHV_NFE = Txt(n, "nr_chave");
    // An entry whose key holds an establishment's CNPJ (an import) was issued by the company.
    if (!CnpjDaChave(c100.CHV_NFE).empty() && geracao_.Empresa().DoCnpj(std::string(CnpjDaChave(c100.CHV_NFE)))) {
      c100.IND_EMIT = TVornEmitente::edEmissaoPropria;
      c100.SER = SeriePropria(c100.SER);
      ConfereChave(c100);
    }
    c100.DT_DOC = n.FieldByName("dt_emis").AsDate();
    c100.DT_E_S = n.FieldByName("dt_entrada").AsDate();
    // The value is products minus discount plus freight, insurance, other charges, ICMS ST and
    // IPI. For example, 1000 - 50 + 20 + 0 + 0 + 30 + 10 gives 1010.
    c100.VL_DOC = Currency(Num(n, "vl_prod") - Num(n, "vl_desc") + Num(n, "vl_frete") + Num(n, "vl_seguro") +
                           Num(n, "vl_outras") + Num(n, "vl_icmssub") + Num(n, "vl_ipi"));
    // An ind_pgto outside 0 to 2 leaves IND_PGTO as RegistroC100New made it.
    switch (Inteiro(n, "ind_pgto")) {
      case 0: c100.IND_PGTO = TVornIndPgto::tpVista; break;
      case 1: c100.IND_PGTO = TVornIndPgto::tpPrazo; break;
      case 2: c100.IND_PGTO = TVornIndPgto::tpSemPagamento; break;
      default: break;
    }
    c100.VL_DESC = Currency(Num(n, "vl_desc"));
    c100.VL_ABAT_NT = Currency(0);
    c100.VL_MERC = Currency(Num(n, "vl_prod"));
    c100.IND_FRT = TVornIndFrt::tfSemCobrancaFrete;
    c100.VL_FRT = Currency(Num(n, "vl_frete"));
    c100.VL_SEG = Currency(Num(n, "vl_seguro"));
    c100.VL_OUT_DA = Currency(Num(n, "vl_outras"));
    c100.VL_BC_ICMS = Currency(Num(n, "vl_bcicms"));
    c100.VL_ICMS = Currency(Num(n, "vl_icms"));
    c100.VL_BC_ICMS_ST = Currency(Num(n, "vl_bcicmssub"));
    c100.VL_ICMS_ST = Currency(Num(n, "vl_icmssub"));
    c100.VL_IPI = Currency(Num(n, "vl_ipi"));
    c100.VL_PIS_ST = Currency(0);
    c100.VL_COFINS_ST = Currency(0);

    Currency totalPis(0), totalCofins(0);
    // These balances start from the header's rounded totals. Each item's product value, discount
    // and ICMS pass through RegraA or RegraC with them, together with whether it is the last item.
    Saldo sProd{Currency(Arredonda(2, Num(n, "vl_prod")))},
        sDesc{Currency(Arredonda(2, Num(n, "vl_desc")))}, sIcms{Currency(Arredonda(2, Num(n, "vl_icms")))};

    if (antecipados.count(nrNfent)) {
      SetCaption("Registro C110 - Informação Complementar");
      TRegistroC110& c110 = bc.RegistroC110New();
      c110.COD_INF = "000001";
      c110.TXT_COMPL = "PAGTO DE ICMS ANTECIPADO";
    }

    const auto importacao = inicioImp.find(nrNfent);
    if (importacao != inicioImp.end()) {
      // This walks from the entry's first import row while nr_nfent still matches.
      for (imp.VoltaA(importacao->second); !imp.Eof() && Txt(imp, "nr_nfent") == nrNfent; imp.Next()) {
        SetCaption("Registro C120 " + Txt(imp, "nr_doc") + " " + Txt(imp, "nr_acdraw"));
        TRegistroC120& c120 = bc.RegistroC120New();
        // A tp_doc outside 0 to 2 leaves the import document type unset.
        switch (Inteiro(imp, "tp_doc")) {
          case 0: c120.COD_DOC_IMP = TVornDoctoImporta::diImportacao; break;
          case 1: c120.COD_DOC_IMP = TVornDoctoImporta::diSimplificadaImport; break;
          case 2: c120.COD_DOC_IMP = TVornDoctoImporta::diUnicaImportacao; break;
          default: break;
        }
        c120.NUM_DOC__IMP = Txt(imp, "nr_doc");
        c120.PIS_IMP = Currency(Num(imp, "vl_pis"));
        c120.COFINS_IMP = Currency(Num(imp, "vl_cofins"));
        c120.NUM_ACDRAW = Txt(imp, "nr_acdraw");
      }
    }

    // For these situations the C100, C110 and C120 are written with no items, and the header's PIS
    // and COFINS are never assigned.
    if (sit == "05" || sit == "02" || sit == "03" || sit == "04") {
      DocumentoPronto();
      continue;
    }

    const std::string& contaItens = conta[tpMov == "2" ? 1 : 0];
    // i and total let each item know whether it is the last one.
    const uint64_t total = itens.size();
    uint64_t i = 0;
    const bool crt3 = Txt(n, "tp_crt") == "3";
    const bool outbc = Txt(n, "sn_outbc") == "1";
    for (const TDbRegistro* linha : itens) {
      const TDbRegistro& it = *linha;
      ++i;
      const bool ultimo = i == total;
      const std::string cdProd = Txt(it, "cd_prod"), nrCfop = Txt(it, "nr_cfop"), cst = Txt(it, "cd_cst");
      // LendoItem receives the ERP's own item number, while NUM_ITEM below is the item's 1-based
      // position among the entry's items, padded to three digits: the 7th item is "007".
      LendoItem(Inteiro(it, "nr_itemnfent"), cdProd);  // the ERP row's own item number
      SetCaption("Registro C170 Entradas: " + ZeroEsquerdaInt(static_cast<int64_t>(i), 4) + " " + cdProd + " " +
                 nrCfop + " " + dtEntrada + " " + nrNf);
      // v is the quantity times the unit price, rounded to two places: 3 × 4.10 gives 12.30.
      const double v = Arredonda(2, Num(it, "qt_prod") * Num(it, "vl_compra"));
      const double txDesc = Num(it, "tx_desc"), txFrete = Num(it, "tx_frete"), txOut = Num(it, "tx_outdesp");
      // These percentages become factors: a 10% discount gives fd 0.9 and a 5% freight gives ff
      // 1.05.
      const double fd = 1 - txDesc / 100, ff = 1 + txFrete / 100, fo = 1 + txOut / 100;
      const double txBsCalc = Num(it, "tx_bscalc"), txCred = Num(it, "tx_icmscred"), txVenda = Num(it, "tx_icmsvenda");

      TRegistroC170& c170 = bc.RegistroC170New();
      c170.NUM_ITEM = ZeroEsquerdaInt(static_cast<int64_t>(i), 3);
      c170.COD_ITEM = cdProd;
      c170.DESCR_COMPL = Txt(it, "nm_prod");
      c170.QTD = Num(it, "qt_prod");
      // The item's own unit is used when present, otherwise the material's.
      c170.UNID = Txt(it, "un_prod").empty() ? Txt(it, "un_prod2") : Txt(it, "un_prod");
      // An item with no material row takes its description, and its unit when it still has none,
      // from SemCadastro, with "UN" when that has no unit either.
      if (it.FieldByName("nm_prod").IsNull()) {
        const TProdutoVariante p = SemCadastro(cdProd);
        c170.DESCR_COMPL = p.nome;
        if (c170.UNID.empty()) c170.UNID = p.unidade.empty() ? "UN" : p.unidade;
      }
      c170.VL_ITEM = RegraA(Currency(v), sProd, ultimo);
      c170.VL_DESC = RegraA(Currency(Arredonda(2, c170.VL_ITEM.ToDouble() * txDesc / 100)), sDesc, ultimo);
      c170.IND_MOV = TVornIndMovFisica::mfNao;
      c170.CST_ICMS = CstIcms(Inteiro(it, "cd_cst"), c170.CST_ICMS);
      c170.CFOP = TiraAcentos(nrCfop);
      c170.COD_NAT = TiraAcentos(Empresa("cd_loja") + nrCfop);

      // With tp_crt "3" the ICMS follows the CST's second and third characters. Otherwise the
      // code's first three characters are checked against the list below, and a match zeroes the
      // ICMS.
      if (crt3) {
        const std::string s2 = cst.size() > 1 ? cst.substr(1, 2) : std::string();
        // For v 100 with 10% discount, 5% freight and 2% other charges, the base is 100 - 10 + 5 +
        // 2 = 97, or 95 when sn_outbc is "1".
        const double base = v - v * txDesc / 100 + v * txFrete / 100 + (outbc ? 0 : v * txOut / 100);
        if (s2 == "00" || s2 == "10") {
          c170.VL_BC_ICMS = Currency(base);
          c170.ALIQ_ICMS = Currency(txCred);
          c170.VL_ICMS = Currency(Arredonda(2, base * txCred / 100));
        } else if (s2 == "20" || s2 == "70") {
          // A tx_bscalc of 20 reduces a base of 97 to 97 × 80 / 100 = 77.6.
          const double red = base * (100 - txBsCalc) / 100;
          c170.VL_BC_ICMS = Currency(red);
          c170.ALIQ_ICMS = Currency(txCred);
          c170.VL_ICMS = Currency(Arredonda(2, red * txCred / 100));
        } else if (s2 == "30" || s2 == "40" || s2 == "41" || s2 == "50" || s2 == "51" || s2 == "60" || s2 == "90") {
          c170.VL_BC_ICMS = c170.ALIQ_ICMS = c170.VL_ICMS = Currency(0);
        }
        if (s2 == "10" || s2 == "30") {
          // The ST base is the discounted value, reduced by tx_bscalc and raised by tx_icmsag: 100
          // × 0.9 × 100 / 100 × 1.4 = 126.
          const double bst = v * fd * (100 - txBsCalc) / 100 * (1 + Num(it, "tx_icmsag") / 100);
          c170.VL_BC_ICMS_ST = Currency(bst);
          // With sn_reticms "S" the whole ST goes at the sale rate; otherwise the own-operation
          // credit is subtracted from it.
          if (Txt(n, "sn_reticms") == "S") {
            c170.ALIQ_ST = Currency(txVenda);
            c170.VL_ICMS_ST = Currency(bst * txVenda / 100);
          } else {
            c170.ALIQ_ST = Currency(txCred);
            c170.VL_ICMS_ST =
                Currency(bst * txVenda / 100 - v * fd * ff * fo * (100 - txBsCalc) / 100 * txCred / 100);
          }
        }
        // Only this branch's ICMS passes through RegraC with the header's ICMS balance.
        c170.VL_ICMS = RegraC(c170.VL_ICMS, sIcms, ultimo);
      } else {
        const std::string s3 = cst.substr(0, 3);
        for (const char* sn : {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"})
          if (s3 == sn) c170.VL_BC_ICMS = c170.ALIQ_ICMS = c170.VL_ICMS = Currency(0);
      }

      c170.IND_APUR = TVornApuracaoIPI::iaMensal;
      c170.CST_IPI = Cst<TVornCstIpi>(Inteiro(it, "cd_ipi"), c170.CST_IPI);
      c170.COD_ENQ.clear();
      const double txIpi = Num(it, "tx_ipi");
      // IPI is charged on v only when the rate is positive; otherwise its base, rate and value are
      // zero.
      if (txIpi > 0) {
        c170.VL_BC_IPI = Currency(v);
        c170.ALIQ_IPI = Currency(txIpi);
        c170.VL_IPI = c170.VL_BC_IPI * c170.ALIQ_IPI / Currency(100);
      } else {
        c170.VL_BC_IPI = c170.ALIQ_IPI = c170.VL_IPI = Currency(0);
      }

      // In the real regime the base is v × fd × ff rounded, plus IPI. Otherwise it is v × fd
      // rounded. For v 100, fd 0.9, ff 1.05 and IPI 5, that gives 99.50 or 90.00.
      long double baseBruta = real ? ArredondaFmt(2, v * fd * ff) + c170.VL_IPI.ToExtended() : ArredondaFmt(2, v * fd);
      // For the CFOPs and period that SemIcmsNaBaseDeCredito accepts, the item's ICMS comes out of
      // the PIS and COFINS base.
      if (SemIcmsNaBaseDeCredito(nrCfop, opcoes_.DataInicial)) baseBruta -= c170.VL_ICMS.ToExtended();
      c170.CST_PIS = Cst<TVornCstPis>(fisica ? 70 : Inteiro(it, "cd_pis2"), c170.CST_PIS);
      // The rate read from the entry goes through AliquotaDeEntrada with the CST, the CFOP and
      // true for PIS (false for COFINS below).
      const double txPis = AliquotaDeEntrada(Num(it, "tx_pis2"), Code(c170.CST_PIS), nrCfop, true);
      Currency vlPis(0);
      if (txPis > 0) {
        c170.VL_BC_PIS = Currency(baseBruta);
        c170.ALIQ_PIS_PERC = Currency(txPis);
        vlPis = decimal::Tributo(Currency(baseBruta), Currency(txPis));
      } else {
        c170.VL_BC_PIS = c170.ALIQ_PIS_PERC = Currency(0);
      }
      c170.VL_PIS = vlPis;

      c170.CST_COFINS = Cst<TVornCstCofins>(fisica ? 70 : Inteiro(it, "cd_cofins2"), c170.CST_COFINS);
      const double txCofins = AliquotaDeEntrada(Num(it, "tx_cofins2"), Code(c170.CST_COFINS), nrCfop, false);
      Currency vlCofins(0);
      if (txCofins > 0) {
        c170.VL_BC_COFINS = Currency(baseBruta);
        c170.ALIQ_COFINS_PERC = Currency(txCofins);
        vlCofins = decimal::Tributo(Currency(baseBruta), Currency(txCofins));
      } else {
        c170.VL_BC_COFINS = c170.ALIQ_COFINS_PERC = Currency(0);
      }
      c170.VL_COFINS = vlCofins;
      // An entry without a right to credit carries no base, rate or value, nor counts in the invoice's.
      if (CstSemCredito(Code(c170.CST_PIS))) {
        c170.VL_BC_PIS = c170.ALIQ_PIS_PERC = c170.VL_PIS = Variant();
        vlPis = Currency(0);
      }
      if (CstSemCredito(Code(c170.CST_COFINS))) {
        c170.VL_BC_COFINS = c170.ALIQ_COFINS_PERC = c170.VL_COFINS = Variant();
        vlCofins = Currency(0);
      }
      // The totals are summed after the no-credit reset, so items without a credit add nothing to
      // the header.
      totalPis += vlPis;
      totalCofins += vlCofins;
      c170.COD_CTA = Conta(contaItens, "C170", tpMov == "2" ? "2" : "0");
      // SomaCredito adds the item to the apuração, and its result goes to AvisaCredito.
      AvisaCredito(geracao_.Apuracao.SomaCredito(c170));
    }
    // The invoice's PIS/COFINS are its items'; an individual supplier's invoice gives no credit.
    c100.VL_PIS = fisica ? Currency(0) : totalPis;
    c100.VL_COFINS = fisica ? Currency(0) : totalCofins;
    // DocumentoPronto ends every entry, on both this path and the early one for excluded
    // situations.
    DocumentoPronto();
  }
  qr1->Close();
}

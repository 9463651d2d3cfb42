/*
 * Builds the consolidated block C one establishment at a time. For each establishment, Executa
 * clears c010Aberto_ and first lists the non-NF-e purchases through the individual extraction,
 * handing it this object's AbreC010. It then runs Vendas, Compras and, for the chosen store,
 * Cupons. Every writer calls AbreC010 before its first register, so all of an establishment's
 * lines share a single C010, and an establishment without lines gets none. Compras gathers
 * purchase and return items into per-product maps and writes them out afterwards. Cupons reads the
 * coupons' period before their grouped totals, and each contribution line is summed into
 * geracao_.Apuracao.
 */
#include "ExtracaoBlocoCConsolidado.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "ConsultaErp.h"
#include "Decimal.h"
#include "ExtracaoBlocoC.h"
#include "ExtracaoBlocoCRegras.h"
#include "Funcoes.h"

using namespace blococ;

namespace {

// Value, base, rate and contribution of one consolidated PIS or COFINS line: a rate of 0 keeps
// the rate and gives base and value 0.
struct Contribuicao {
  Currency item, base, aliquota, valor;
};

// The base is the item value only for a positive rate. An item of 1000 at rate 0 gives base 0 and
// value Tributo(0, 0), and the rate 0 is still written.
Contribuicao Calcula(Currency item, Currency aliquota) {
  const Currency base = aliquota > Currency(0) ? item : Currency(0);
  return {item, base, aliquota, decimal::Tributo(base, aliquota)};
}

// The CFOP as the individual documents write it (punctuation removed), as a number.
int CfopInteiro(const std::string& nrCfop, const std::string& produto, const char* registro) {
  // A CFOP that StrToInt cannot read stops the run with an Erro naming the CFOP, the product and
  // the register, instead of a bare conversion error.
  try {
    return static_cast<int>(StrToInt(TiraAcentos(nrCfop)));
  } catch (const EValorInvalido&) {
    throw Erro("CFOP '" + nrCfop + "' do produto " + produto + " no registro " + registro +
               " não é um valor inteiro válido");
  }
}

}  // namespace

std::string TExtracaoBlocoCConsolidado::CstInformado(const std::string& cst, const std::string& produto,
                                                     const char* registro) {
  // Only an empty text stops the run. Any other text is returned as read, and CstPisDeTexto or
  // CstCofinsDeTexto converts it later.
  if (cst.empty()) throw Erro("Produto " + produto + " sem CST para o registro " + registro);
  return cst;
}

TDateTime TExtracaoBlocoCConsolidado::DataOu(const TDbQuery& q, const std::string& campo, TDateTime padrao) {
  // This serves MIN/MAX rows, which hold null when the aggregate had no rows to take dates from.
  return q.FieldByName(campo).IsNull() ? padrao : q.FieldByName(campo).AsDate();
}

void TExtracaoBlocoCConsolidado::Executa() {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  bc.RegistroC001New().IND_MOV = TVornIndMov::imComDados;
  ParaCadaEstabelecimento([&](const TEstabelecimento& e) {
    // Without this reset, the next establishment's lines would go under the previous
    // establishment's C010, because AbreC010 would see the flag still set.
    c010Aberto_ = false;
    // Only NF-e consolidate in C190: a producer's invoice or another model is listed as it is,
    // under the establishment's C010.
    TExtracaoBlocoC(opcoes_, geracao_).EntradasOnde("nfent.cd_modelo <> \"55\"", e, [this] { AbreC010(); });
    Vendas();
    Compras();
    // The coupons are the chosen store's, under its establishment.
    for (const std::string& loja : e.Lojas)
      if (loja == opcoes_.CodigoLoja()) Cupons();
  });
  // Only when no establishment opened a C010 does the block say it has no data.
  if (bc.RegistroC001().RegistroC010.Empty()) bc.RegistroC001().IND_MOV = TVornIndMov::imSemDados;
}

void TExtracaoBlocoCConsolidado::AbreC010() {
  // The early return lets every writer call this before each C180, C190 or C490 at no cost.
  if (c010Aberto_) return;
  c010Aberto_ = true;
  // The CNPJ is that of the establishment ParaCadaEstabelecimento is visiting.
  TRegistroC010& c010 = VornVUDIRozAzezav1.Bloco_C.RegistroC010New();
  c010.CNPJ = Estabelecimento().Cnpj;
  c010.IND_ESCRI = TVornIndEscrituracao::IndEscriConsolidado;
}

// ---- C190: NF-e purchases per product ----

namespace {
// Participant, CFOP, CST and rate (raw) of one C191/C195 line.
using TChaveCompra = std::tuple<std::string, std::string, std::string, int64_t>;
struct TProdutoComprado {
  std::string ncm;
  // A date of 0 marks "not yet seen" for primeira. ultima needs no marker, since any real date is
  // greater than 0.
  TDateTime primeira = 0, ultima = 0;
  Currency total;
  // Items with equal participant, CFOP, CST and raw rate add into one C191/C195 line. The ordered
  // map writes those lines sorted by participant, then CFOP.
  std::map<TChaveCompra, Currency> pis, cofins;
  std::vector<std::string> importacoes;  // nr_nfent of the import entries listed under it
};
}  // namespace

void TExtracaoBlocoCConsolidado::Compras() {
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);
  // The map is ordered by cd_prod, so purchases and returns of a product merge, and C190s come out
  // in product order.
  std::map<std::string, TProdutoComprado> produtos;
  // This set is shared by all products. An entry's import documents go under the first product
  // whose row names that entry. For entry 7 with items A then B, only A lists them.
  std::set<std::string> importacaoListada;
  auto soma = [&](const TDbQuery& q, const Currency& valor, const std::string& participante) {
    const std::string cdProd = Txt(q, "cd_prod"), cfop = TiraAcentos(Txt(q, "nr_cfop"));
    TProdutoComprado& p = produtos[cdProd];
    const TDateTime data = q.FieldByName("dt_entrada").AsDate();
    // Rows arrive in document order, not date order, so both ends are compared on every row.
    if (p.primeira == 0 || data < p.primeira) p.primeira = data;
    if (data > p.ultima) p.ultima = data;
    // The NCM is taken from the first row of the product that has one.
    if (p.ncm.empty()) p.ncm = Txt(q, "cd_cfiscal");
    p.total += valor;
    // An import names no participant: its supplier is abroad.
    const std::string part = !cfop.empty() && cfop[0] == '3' ? std::string() : participante;
    const std::string cstPis = CstInformado(Txt(q, "cd_pis"), cdProd, "C191"),
                      cstCofins = CstInformado(Txt(q, "cd_cofins"), cdProd, "C195");
    // An import is credited at the import contributions' rates unless the ERP gives its own.
    const auto aliquota = [&](const char* campo, const std::string& cst, bool pis) {
      const Currency erp = q.FieldByName(campo).AsCurrency();
      const double taxa = AliquotaDeEntrada(erp.ToDouble(), cst, cfop, pis);
      // When the rule returns the ERP's own rate, the exact Currency is kept rather than rebuilt
      // from a double. The key holds the raw integer, so equal rates compare exactly.
      return (taxa == erp.ToDouble() ? erp : Currency(taxa)).Raw();
    };
    p.pis[{part, cfop, cstPis, aliquota("tx_pis", cstPis, true)}] += valor;
    p.cofins[{part, cfop, cstCofins, aliquota("tx_cofins", cstCofins, false)}] += valor;
    // insert(...).second is true only the first time an entry is seen, which keeps each import
    // entry listed once.
    if (!cfop.empty() && cfop[0] == '3' && importacaoListada.insert(Txt(q, "nr_nfent")).second)
      p.importacoes.push_back(Txt(q, "nr_nfent"));
  };
  // The store's own establishments are never a supplier of the company.
  std::set<std::string> proprios;
  {
    TDbQuery q(db0);
    // The first eight digits of the company's CNPJ select every filial with that CNPJ root.
    q.Add("select nr_cgc from filial where left(nr_cgc, 8) = \"" + db0.Escape(Empresa("nr_cgc").substr(0, 8)) + "\"");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) proprios.insert(Txt(q, "nr_cgc"));
  }
  auto participante = [&](const std::string& documento) {
    // An own establishment's document gives an empty participant, which merges with import lines
    // of the same CFOP, CST and rate.
    return proprios.count(documento) ? std::string() : documento;
  };

  // NF-e (model 55) purchases; the other models go one by one as C100/C170.
  {
    TDbQuery q(db0);
    Linhas(q, {"select", "nfentit.nr_nfent,", "nfentit.cd_mat as cd_prod,", "nfent.dt_entrada,", "nfentit.nr_cfop,",
               "nfentit.qt_prod,", "nfentit.vl_compra,", "forn.nr_cgc,"});
    q.Add(NcmDoItem("nfentit.cd_mat") + " as cd_cfiscal,");
    for (const std::string t : {"pis", "cofins"}) {
      // The rate follows the same test as the code. A code and its rate therefore always come from
      // the same source: the item's, or material's cd_/tx_ "2" columns.
      q.Add("if(Trim(nfentit.cd_" + t + ")=\"\" or nfentit.cd_" + t + " is null,material.cd_" + t + "2,nfentit.cd_" + t +
            ") as cd_" + t + ",");
      q.Add("if(Trim(nfentit.cd_" + t + ")=\"\" or nfentit.cd_" + t + " is null,material.tx_" + t + "2,nfentit.tx_" + t +
            ") as tx_" + t + (t == "pis" ? "," : ""));
    }
    Linhas(q, {"from nfentit", "join nfent on nfent.nr_nfent = nfentit.nr_nfent",
               "left join material on material.cd_mat = nfentit.cd_mat",
               "left join produto on produto.cd_prod = nfentit.cd_mat",
               "left join empresa on empresa.cd_loja = nfent.nr_loja", "left join forn on forn.cd_forn = nfent.cd_forn"});
    q.Add("where nfent.dt_entrada between \"" + ini + "\" and \"" + fin +
          "\" and nfent.sn_enc = '1' and nfent.sn_canc = '0' and nfent.sn_nf = '1' and nfent.cd_modelo = '55'");
    q.Add("and empresa.sn_lojaestoque = '1'");
    q.Add("and " + DoEstabelecimento("nfent.cd_fil"));
    q.Add("order by nfentit.nr_nfent, nfentit.item");
    // The stream is walked once, forward from its first row, so the loop starts without First().
    q.OpenStreamed();
    for (; !q.Eof(); q.Next())
      soma(q, decimal::Produto(q.FieldByName("qt_prod").AsCurrency(), q.FieldByName("vl_compra").AsCurrency()),
           participante(Txt(q, "nr_cgc")));
  }
  // Customers' returns: own entry NF-e, bought back at the value they were sold.
  {
    TDbQuery q(db0);
    Linhas(q, {"select", "nf.nr_nf as nr_nfent,", "nfitem.cd_mat as cd_prod,", "nf.dt_emis as dt_entrada,",
               "cfopitem.nr_cfop,", "nfitem.vl_totalnf,", "nf.cd_cli,"});
    q.Add(NcmDoItem("nfitem.cd_mat") + " as cd_cfiscal,");
    for (const std::string t : {"pis", "cofins"}) {
      // This is the same fallback as the purchases, written with ifnull, so null and blank codes
      // both take the material's "2" columns.
      q.Add("if(TRIM(ifnull(nfitem.cd_" + t + ",\"\"))=\"\",material.cd_" + t + "2,nfitem.cd_" + t + ") as cd_" + t + ",");
      q.Add("if(TRIM(ifnull(nfitem.cd_" + t + ",\"\"))=\"\",material.tx_" + t + "2,nfitem.tx_" + t + ") as tx_" + t +
            (t == "pis" ? "," : ""));
    }
    Linhas(q, {"from nf", "join nfitem on nfitem.cd_fil = nf.cd_fil and nfitem.nr_nf = nf.nr_nf",
               "left join filial on filial.cd_fil = nf.cd_fil", "left join cfop on cfop.cd_cfop = nf.cd_cfop",
               "left join cfop cfopitem on cfopitem.cd_cfop = nfitem.cd_cfop",
               "left join material on material.cd_mat = nfitem.cd_mat",
               "left join produto on produto.cd_prod = nfitem.cd_mat", "where"});
    q.Add("nf.dt_emis >= \"" + ini + "\" and nf.dt_emis <= \"" + fin + "\"");
    q.Add("and nf.tp_nf = \"0\" and nf.cd_modelo = \"55\"");
    VendasNfeQueContam(q);
    q.Add("and " + DoEstabelecimentoProprio("nf.cd_fil", "nf.nr_chavenfe"));
    q.Add("order by nf.cd_fil, nf.nr_nf, nfitem.nr_item");
    q.OpenStreamed();
    // The participant is whatever cd_cli holds, checked against the own CNPJs like a supplier's
    // nr_cgc.
    for (; !q.Eof(); q.Next()) soma(q, q.FieldByName("vl_totalnf").AsCurrency(), participante(Txt(q, "cd_cli")));
  }

  // The import documents, listed under the first product of their entry.
  TDbQuery imp(db0);
  // This set is opened whole, not streamed, because VoltaA jumps back to each entry's first row.
  // The streamed queries above have closed with their scopes by now.
  Linhas(imp, {"select nfentimp.* from nfentimp", "join nfent on nfent.nr_nfent = nfentimp.nr_nfent", "where"});
  imp.Add("nfent.dt_entrada >= \"" + ini + "\" and nfent.dt_entrada <= \"" + fin + "\"");
  imp.Add("and " + DoEstabelecimento("nfent.cd_fil"));
  imp.Add("order by nfentimp.nr_nfent,nfentimp.nr_doc");
  imp.Open();
  // This maps each nr_nfent to its first row. That is valid because the set is ordered by
  // nr_nfent.
  const auto inicioImp = InicioDeCada(imp, "nr_nfent");

  // The accounts are read once for all products.
  const std::string contaC191 = ContaContabil("C191"), contaC195 = ContaContabil("C195");
  for (const auto& [cdProd, p] : produtos) {
    AbreC010();
    TRegistroC190& c190 = bc.RegistroC190New();
    SetCaption("Registro C190 - Entradas: " + cdProd);
    c190.COD_MOD = "55";
    c190.DT_REF_INI = p.primeira;
    c190.DT_REF_FIN = p.ultima;
    c190.COD_ITEM = cdProd;
    c190.COD_NCM = p.ncm;
    c190.EX_IPI.clear();
    c190.VL_TOT_ITEM = p.total;
    for (const auto& [chave, valor] : p.pis) {
      const auto& [part, nrCfop, cst, aliquota] = chave;
      LendoLinha("C191 do produto " + cdProd + ", CFOP " + nrCfop + ", participante " + part);
      SetCaption("Registro C191 - Entradas (PIS) Produto: " + cdProd + " CFOP: " + nrCfop + " PIS:" + cst);
      // The rate is rebuilt from the raw integer of the key.
      const Contribuicao c = Calcula(valor, Currency::FromRaw(aliquota));
      TRegistroC191& r = bc.RegistroC191New();
      r.CNPJ_CPF_PART = part;
      r.CST_PIS = CstPisDeTexto(cst);
      r.CFOP = CfopInteiro(nrCfop, cdProd, "C191");
      r.VL_ITEM = c.item;
      r.VL_DESC = Currency(0);
      r.VL_BC_PIS = c.base;
      r.ALIQ_PIS = c.aliquota;
      // The quantity fields stay null, since these lines are based on value.
      r.QUANT_BC_PIS = r.ALIQ_PIS_QUANT = Variant();
      r.VL_PIS = c.valor;
      r.COD_CTA = Conta(contaC191, "C191");
      // AvisaCredito receives whatever the apuracao returns for this line.
      AvisaCredito(geracao_.Apuracao.Soma(r, cdProd));
    }
    for (const auto& [chave, valor] : p.cofins) {
      const auto& [part, nrCfop, cst, aliquota] = chave;
      LendoLinha("C195 do produto " + cdProd + ", CFOP " + nrCfop + ", participante " + part);
      SetCaption("Registro C195 - Entradas (COFINS) Produto: " + cdProd + " CFOP: " + nrCfop + " Cofins:" + cst);
      const Contribuicao c = Calcula(valor, Currency::FromRaw(aliquota));
      TRegistroC195& r = bc.RegistroC195New();
      r.CNPJ_CPF_PART = part;
      r.CST_COFINS = CstCofinsDeTexto(cst);
      r.CFOP = CfopInteiro(nrCfop, cdProd, "C195");
      r.VL_ITEM = c.item;
      r.VL_DESC = Currency(0);
      r.VL_BC_COFINS = c.base;
      r.ALIQ_COFINS = c.aliquota;
      r.QUANT_BC_COFINS = r.ALIQ_COFINS_QUANT = Variant();
      r.VL_COFINS = c.valor;
      r.COD_CTA = Conta(contaC195, "C195");
      AvisaCredito(geracao_.Apuracao.Soma(r, cdProd));
    }
    for (const std::string& nrNfent : p.importacoes) {
      // An entry without nfentimp rows lists no C199.
      const auto inicio = inicioImp.find(nrNfent);
      if (inicio == inicioImp.end()) continue;
      // The walk stops at the first row of the next entry or at the end of the set.
      for (imp.VoltaA(inicio->second); !imp.Eof() && Txt(imp, "nr_nfent") == nrNfent; imp.Next()) {
        TRegistroC199& r = bc.RegistroC199New();
        // tp_doc 1 and 2 choose their own codes, and any other value gives diImportacao.
        switch (Inteiro(imp, "tp_doc")) {
          case 1: r.COD_DOC_IMP = TVornDoctoImporta::diSimplificadaImport; break;
          case 2: r.COD_DOC_IMP = TVornDoctoImporta::diUnicaImportacao; break;
          default: r.COD_DOC_IMP = TVornDoctoImporta::diImportacao; break;
        }
        r.NUM_DOC__IMP = Txt(imp, "nr_doc");
        r.VL_PIS_IMP = imp.FieldByName("vl_pis").AsCurrency();
        r.VL_COFINS_IMP = imp.FieldByName("vl_cofins").AsCurrency();
        r.NUM_ACDRAW = Txt(imp, "nr_acdraw");
      }
    }
  }
  // Clears the line being read, so later messages don't name the last C195.
  LendoLinha("");
}

// ---- C490: the chosen store's fiscal coupons per product, when chosen ----

void TExtracaoBlocoCConsolidado::Cupons() {
  // "Inclui CUPOM FISCAL" decides for both methods whether the coupons are in the file.
  if (!opcoes_.IncluiCupomFiscal) return;
  TBloco_C& bc = VornVUDIRozAzezav1.Bloco_C;
  // The store code is escaped because it is pasted into both statements.
  const std::string loja = db0.Escape(opcoes_.CodigoLoja());
  // The period and the lines come from the same coupons: a store whose coupons were all
  // cancelled gets no C490.
  auto documentos = [&](TDbQuery& q) {
    Linhas(q, {"from ze15",
               "left join ze14 on (ze14.nr_coo=ze15.nr_coo and ze14.nr_fab=ze15.nr_fab and ze14.dt_mov=ze15.dt_mov)",
               "left join produto on produto.cd_prod = ze15.cd_prod",
               "left join prodze on prodze.cd_prod = ze15.cd_prod",
               // A product without its prodze row takes the CFOP of its own record.
               "left join cfop on cfop.cd_cfop = ifnull(prodze.cd_cfop,produto.cd_cfop)",
               "left join empresa on empresa.cd_loja = ze15.nr_loja"});
    q.Add("where ze15.dt_mov between \"" + DataSQL(opcoes_.DataInicial) + "\" and \"" + DataSQL(opcoes_.DataFinal) +
          "\"and ze15.sn_canc = 'N'");
    q.Add("and ze15.nr_loja = \"" + loja + "\"");
    Linhas(q, {"and ze15.cd_prod <> \"\"", "and ze14.sn_canc = \"N\"", "and empresa.sn_lojavenda = \"1\""});
  };
  qr2->Clear();
  Linhas(*qr2, {"select", "MIN(ze15.dt_mov) as primeira,", "MAX(ze15.dt_mov) as ultima"});
  documentos(*qr2);
  qr2->Open();
  // An aggregate over no rows still returns one row, with null dates, so both cases are tested.
  const bool semCupons = qr2->IsEmpty() || qr2->FieldByName("primeira").IsNull();
  if (!semCupons) {
    AbreC010();
    TRegistroC490& c490 = bc.RegistroC490New();
    c490.DT_DOC_INI = DataOu(*qr2, "primeira", opcoes_.DataInicial);
    c490.DT_DOC_FIN = DataOu(*qr2, "ultima", opcoes_.DataFinal);
    c490.COD_MOD = "2D";
  }
  // qr2 is closed before the early return, so it is never left open.
  qr2->Close();
  if (semCupons) return;

  qr2->Clear();
  Linhas(*qr2, {"select", "ze15.cd_prod as cd_prod,", "MAX(produto.cd_pis) as cd_pis,", "MAX(produto.tx_pis) as tx_pis,",
                "MAX(produto.cd_cofins) as cd_cofins,", "MAX(produto.tx_cofins) as tx_cofins,",
                "MAX(cfop.nr_cfop) as nr_cfop,", "MAX(prodze.cd_prod is null) as sem_prodze,",
                // Net of the coupon's discount, item by item, as C481/C485 have it.
                "ifnull(SUM(round(ze15.vl_total * (ze14.vl_liquido/ze14.vl_subtotal),2)),0) as total"});
  documentos(*qr2);
  Linhas(*qr2, {"group by ze15.cd_prod", "order by ze15.cd_prod"});
  qr2->Open();
  const std::string contaC491 = ContaContabil("C491"), contaC495 = ContaContabil("C495");
  for (qr2->First(); !qr2->Eof(); qr2->Next()) {
    const std::string cdProd = Txt(*qr2, "cd_prod"), nrCfop = Txt(*qr2, "nr_cfop");
    SetCaption("Registro C490 - Saidas Cupom Fiscal Produto: " + cdProd + " CFOP: " + nrCfop);
    // MAX of the null test is 1 when any of the product's rows lacked prodze.
    if (Inteiro(*qr2, "sem_prodze") == 1)
      geracao_.Mensagem("AVISO: Produto " + cdProd + " sem registro em prodze; C491/C495 com o CFOP do cadastro do produto (" +
                        nrCfop + ")");
    const std::string cstPis = CstInformado(Txt(*qr2, "cd_pis"), cdProd, "C491"),
                      cstCofins = CstInformado(Txt(*qr2, "cd_cofins"), cdProd, "C495");
    const Currency total = qr2->FieldByName("total").AsCurrency();

    // Both contributions use the same total, with the rates from produto.
    const Contribuicao p = Calcula(total, qr2->FieldByName("tx_pis").AsCurrency());
    TRegistroC491& c491 = bc.RegistroC491New();
    c491.COD_ITEM = cdProd;
    c491.CST_PIS = CstPisDeTexto(cstPis);
    c491.CFOP = CfopInteiro(nrCfop, cdProd, "C491");
    c491.VL_ITEM = p.item;
    c491.VL_BC_PIS = p.base;
    c491.ALIQ_PIS = p.aliquota;
    // Unlike C191/C195, the quantity fields here are written as 0.
    c491.QUANT_BC_PIS = c491.ALIQ_PIS_QUANT = Currency(0);
    c491.VL_PIS = p.valor;
    c491.COD_CTA = Conta(contaC491, "C491");
    // These sums pass no product, and their return is not inspected.
    geracao_.Apuracao.Soma(c491);

    const Contribuicao c = Calcula(total, qr2->FieldByName("tx_cofins").AsCurrency());
    TRegistroC495& c495 = bc.RegistroC495New();
    c495.COD_ITEM = cdProd;
    c495.CST_COFINS = CstCofinsDeTexto(cstCofins);
    c495.CFOP = CfopInteiro(nrCfop, cdProd, "C495");
    c495.VL_ITEM = c.item;
    c495.VL_BC_COFINS = c.base;
    c495.ALIQ_COFINS = c.aliquota;
    c495.QUANT_BC_COFINS = c495.ALIQ_COFINS_QUANT = Currency(0);
    c495.VL_COFINS = c.valor;
    c495.COD_CTA = Conta(contaC495, "C495");
    geracao_.Apuracao.Soma(c495);
  }
  qr2->Close();
}

// "Bloco A": contracted services (service entries) and services rendered (own NFS-e), each
// document an A100 with its A170 items.
#include "ExtracaoBlocoA.h"
#include "ConsultaErp.h"
#include "Decimal.h"
#include "Funcoes.h"
#include "ItensPorDocumento.h"

using erp::SituacaoDocumento;
using erp::SituacaoSemValores;
#include "TextUtil.h"

namespace {
// Accepts only 1-9, 49-56, 60-67, 70-75, 98 and 99. Zero and any other number are rejected, so the
// caller keeps the register's default.
bool CodigoCst(int64_t codigo) {
  return (codigo >= 1 && codigo <= 9) || (codigo >= 49 && codigo <= 56) || (codigo >= 60 && codigo <= 67) ||
         (codigo >= 70 && codigo <= 75) || codigo == 98 || codigo == 99;
}

// The ERP keeps situation codes as numbers in text ("50", sometimes "5"): read as a number,
// an unknown one keeps the register's default.
void CstPis(TVornCstPis& cst, const TDbField& campo) {
  const int64_t codigo = campo.AsInteger();
  // For example, "5" reads as 5, passes, and is padded to "05" before conversion; "10" fails the
  // ranges and the CST is left untouched.
  if (CodigoCst(codigo)) cst = CstPisDeTexto(ZeroEsquerdaInt(codigo, 2));
}

void CstCofins(TVornCstCofins& cst, const TDbField& campo) {
  const int64_t codigo = campo.AsInteger();
  if (CodigoCst(codigo)) cst = CstCofinsDeTexto(ZeroEsquerdaInt(codigo, 2));
}

// Compares as text, inclusive, over two-character codes: "50" through "66" give credit, "70" does
// not.
bool ComCredito(std::string_view cst) { return cst >= "50" && cst <= "66"; }

// Base, rate and value of one tax of an item: at a positive rate the base times the rate to
// the cent; an entry without a right to credit (70-75, 98, 99) carries none of them.
void TributoItem(Variant& base, Variant& aliquota, Variant& valor, Currency baseItem, Currency taxa, std::string_view cst) {
  // Three cases. A CST without credit leaves base, rate and value as empty Variants, so they go
  // out blank. A positive rate fills all three. A zero or negative rate writes zeros.
  if (erp::CstSemCredito(cst)) {
    base = aliquota = valor = Variant();
  } else if (taxa > Currency(0)) {
    base = baseItem;
    aliquota = taxa;
    valor = decimal::Tributo(baseItem, taxa);
  } else {
    base = aliquota = valor = Currency(0);
  }
}

// The A100 totals are the sums of what its A170 lines carry.
struct TSomaItensA100 {
  Currency basePis{0}, pis{0}, baseCofins{0}, cofins{0};
  // An empty Variant, which is what an item without credit carries, adds zero to the totals.
  static Currency De(const Variant& v) { return v.IsEmpty() ? Currency(0) : Currency(v.ToDouble()); }
  void Soma(const TRegistroA170& r) {
    basePis += De(r.VL_BC_PIS);
    pis += De(r.VL_PIS);
    baseCofins += De(r.VL_BC_COFINS);
    cofins += De(r.VL_COFINS);
  }
  // Overwrites the header's four fields, so it runs after the last item. A document without items
  // ends with zeros.
  void Totais(TRegistroA100& r) const {
    r.VL_BC_PIS = basePis;
    r.VL_PIS = pis;
    r.VL_BC_COFINS = baseCofins;
    r.VL_COFINS = cofins;
  }
};

}  // namespace

void TExtracaoBlocoA::Executa() {
  TBloco_A& ba = VornVUDIRozAzezav1.Bloco_A;
  TRegistroA001& a001 = ba.RegistroA001New();
  // Set provisionally; the end of Executa decides it from whether any A010 was opened.
  a001.IND_MOV = TVornIndMov::imComDados;
  // Left unquoted here; the filters below add the double quotes themselves.
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);
  const std::string conta = ContaContabil("A170");
  // Each establishment's service entries and own service invoices under its one A010.
  ParaCadaEstabelecimento([&](const TEstabelecimento& e) {
  // The A010 is created lazily, once per establishment, on the first entry or invoice found. An
  // establishment with neither gets no A010.
  bool aberto = false;
  auto abreA010 = [&] {
    if (!aberto) ba.RegistroA010New().CNPJ = e.Cnpj;
    aberto = true;
  };

  // Service entries.
  const std::vector<std::string> filtroEntradas = {
      "nfent.dt_entrada >= \"" + ini + "\"", "and", "nfent.dt_entrada <= \"" + fin + "\"", "and",
      "filial.sn_lojaestoque = \"1\"", "and", "nfent.sn_enc = \"1\"", "and", "nfent.sn_canc = \"0\"", "and",
      "nfent.sn_nf = \"6\"", "and", "cfop.sn_efdcontrib = \"0\"", "and", DoEstabelecimento("nfent.cd_fil")};
  qr1->Close();
  qr1->Clear();
  for (const char* l : {"select", "nfent.*,", "forn.sn_freteipi,", "forn.sn_reticms,", "filial.nm_fil as nm_emp,",
                        "filial.nr_cgc", "from nfent", "left join forn on forn.cd_forn = nfent.cd_forn",
                        "left join filial on filial.cd_fil = nfent.cd_fil",
                        "left join cfop on cfop.nr_cfop = nfent.nr_cfop", "where"})
    qr1->Add(l);
  // The shared filter follows the "where" already added, and the items' subquery repeats it word
  // for word.
  for (const std::string& l : filtroEntradas) qr1->Add(l);
  qr1->Open();
  const bool comEntradas = !qr1->IsEmpty();
  if (comEntradas) abreA010();
  // Their items, in item order within each entry. The entries are picked as above but without
  // repeating one that two CFOP rows would bring twice.
  TItensPorDocumento itensEntrada;
  // The items are read in one query per establishment and grouped by nr_nfent. The ordering by
  // entry and item keeps each entry's lines in item order.
  if (comEntradas) {
    qr2->Clear();
    // Services are registered in material only: their entry codes and rates come from there.
    for (const char* l : {"select", "nfentsv.nr_nfent,", "nfentsv.cd_serv,", "nfentsv.tt_item,",
                          "material.nm_mat as nm_prod,", "material.cd_pis2,", "material.tx_pis2,",
                          "material.cd_cofins2,", "material.tx_cofins2", "from nfentsv",
                          "left join material on material.cd_mat = nfentsv.cd_serv", "where",
                          "nfentsv.nr_nfent in (select nfent.nr_nfent from nfent",
                          "left join filial on filial.cd_fil = nfent.cd_fil",
                          "left join cfop on cfop.nr_cfop = nfent.nr_cfop", "where"})
      qr2->Add(l);
    for (const std::string& l : filtroEntradas) qr2->Add(l);
    qr2->Add(")");
    qr2->Add("order by nfentsv.nr_nfent, nfentsv.item");
    itensEntrada.Le(*qr2, [](const TDbQuery& q) { return q.FieldByName("nr_nfent").AsString(); });
  }
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    auto campo = [&](const char* nome) { return qr1->FieldByName(nome); };
    SetCaption("Registro A010: " + ShortDate(campo("dt_entrada").AsDate()) + " " + campo("cd_forn").AsString() +
               " " + campo("nr_nf").AsString());
    Lendo("NF de serviço tomado", campo("nr_nf").AsString(), campo("cd_fil").AsString());
    TRegistroA100& a100 = ba.RegistroA100New();
    a100.IND_OPER = TVornIndOper::itoContratado;
    a100.IND_EMIT = TVornIndEmit::iedfTerceiro;
    a100.COD_PART = campo("cd_forn").AsString();
    a100.COD_SIT = SituacaoDocumento(campo("cd_sitdoc").AsString());
    a100.SER = campo("cd_serie").AsString();
    a100.SUB = campo("cd_subserie").AsString();
    a100.NUM_DOC = campo("nr_nf").AsString();
    a100.CHV_NFSE = campo("nr_chave").AsString();
    // A document whose situation carries no values keeps only its identification, and none of its
    // items are read.
    if (SituacaoSemValores(a100.COD_SIT)) continue;
    a100.DT_DOC = campo("dt_emis").AsDate();
    a100.DT_EXE_SERV = campo("dt_entrada").AsDate();
    const Currency prod = campo("vl_prod").AsCurrency(), desc = campo("vl_desc").AsCurrency();
    // Products minus discount plus freight, insurance, other costs, ICMS ST and IPI. For example,
    // 1000 − 50 + 20 + 0 + 0 + 0 + 0 = 970.
    a100.VL_DOC = prod - desc + campo("vl_frete").AsCurrency() + campo("vl_seguro").AsCurrency() +
                  campo("vl_outras").AsCurrency() + campo("vl_icmssub").AsCurrency() + campo("vl_ipi").AsCurrency();
    a100.IND_PGTO = TVornIndPgto::tpSemPagamento;
    a100.VL_DESC = desc;
    a100.VL_PIS_RET = campo("vl_retpis").AsCurrency();
    a100.VL_COFINS_RET = campo("vl_retcofins").AsCurrency();
    a100.VL_ISS = campo("vl_iss").AsCurrency();

    TSomaItensA100 soma;
    int item = 1;
    // An entry with no service lines yields an A100 without A170 and zero totals.
    for (const TLinhaLida& it : itensEntrada.Do(campo("nr_nfent").AsString())) {
      SetCaption("Registro A170 Entradas: " + ZeroEsquerdaInt(item, 4) + " " + it("cd_serv").AsString());
      LendoItem(item, it("cd_serv").AsString());
      TRegistroA170& a170 = ba.RegistroA170New();
      const Currency total = it("tt_item").AsCurrency();
      a170.NUM_ITEM = item;
      a170.COD_ITEM = it("cd_serv").AsString();
      a170.DESCR_COMPL = Utf8Left(it("nm_prod").AsString(), 50);
      // The invoice's discount shared by the item's value.
      const Currency descItem = decimal::Rateio(desc, total, prod);
      // Both PIS and COFINS use this base, net of the item's share of the discount.
      const Currency base = total - descItem;
      a170.VL_ITEM = total;
      a170.VL_DESC = descItem;
      a170.IND_ORIG_CRED = TVornIndOrigCred::opcMercadoInterno;
      CstPis(a170.CST_PIS, it("cd_pis2"));
      CstCofins(a170.CST_COFINS, it("cd_cofins2"));
      // A service used as an input is the credit's base 03 whenever its situation gives credit.
      if (ComCredito(Code(a170.CST_PIS)) || ComCredito(Code(a170.CST_COFINS)))
        a170.NAT_BC_CRED = TVornNatBcCred::bccAqServUtiComoInsumo;
      // The rates come from the material's second PIS/COFINS fields, the same record that gave the
      // CST.
      TributoItem(a170.VL_BC_PIS, a170.ALIQ_PIS, a170.VL_PIS, base, it("tx_pis2").AsCurrency(), Code(a170.CST_PIS));
      TributoItem(a170.VL_BC_COFINS, a170.ALIQ_COFINS, a170.VL_COFINS, base, it("tx_cofins2").AsCurrency(),
                  Code(a170.CST_COFINS));
      a170.COD_CTA = Conta(conta, "A170");
      soma.Soma(a170);
      // Every item also feeds the run's apportionment totals, independently of the header sums.
      geracao_.Apuracao.Soma(a170);
      ++item;
    }
    soma.Totais(a100);
  }
  qr1->Close();

  // Own service invoices.
  const std::vector<std::string> filtroNfse = {"nfse.dt_emis >= \"" + ini + "\"", "and",
                                               "nfse.dt_emis <= \"" + fin + "\"", "and",
                                               "filial.sn_lojaestoque = \"1\"", "and", "nfse.sn_enc = \"1\"", "and",
                                               "nfse.cd_situacao = 4", "and", DoEstabelecimento("nfse.cd_fil")};
  // qr1 is reused for the invoices; the entries' result was closed just above.
  qr1->Clear();
  for (const char* l : {"select", "nfse.*,", "filial.nm_fil as nm_emp,", "filial.nr_cgc", "from nfse",
                        "left join cliente on cliente.cd_cli = nfse.nr_cpf_cnpj_tom",
                        "left join filial on filial.cd_fil = nfse.cd_fil", "where"})
    qr1->Add(l);
  for (const std::string& l : filtroNfse) qr1->Add(l);
  qr1->Open();
  if (!qr1->IsEmpty()) abreA010();
  // Their items by the invoice's branch and RPS, in item order within each invoice.
  auto chaveNfse = [](const std::string& filial, const std::string& rps) { return filial + '\x1f' + rps; };
  // The unit separator between branch and RPS keeps "1"+"23" apart from "12"+"3".
  TItensPorDocumento itensNfse;
  if (!qr1->IsEmpty()) {
    qr2->Clear();
    for (const char* l : {"select", "nfse.cd_fil as chave_fil,", "nfse.nr_rps as chave_rps,", "nfse.vl_descincondicional,",
                          "nfseitem.*,", "material.nm_mat as nm_prod,", "material.cd_pis as cd_pisprod,",
                          "material.tx_pis as tx_pisprod,", "material.cd_cofins as cd_cofinsprod,",
                          "material.tx_cofins as tx_cofinsprod", "from nfse",
                          "join nfseitem on nfseitem.cd_fil = nfse.cd_fil and nfseitem.nr_rps = nfse.nr_rps",
                          "left join material on material.cd_mat = nfseitem.cd_serv",
                          "left join filial on filial.cd_fil = nfse.cd_fil", "where"})
      qr2->Add(l);
    for (const std::string& l : filtroNfse) qr2->Add(l);
    // Ordered by branch, RPS and item, so each invoice's lines stay in item order under its key.
    qr2->Add("order by nfse.cd_fil, nfse.nr_rps, nfseitem.nr_item");
    itensNfse.Le(*qr2, [&](const TDbQuery& q) {
      return chaveNfse(q.FieldByName("chave_fil").AsString(), q.FieldByName("chave_rps").AsString());
    });
  }
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    auto campo = [&](const char* nome) { return qr1->FieldByName(nome); };
    SetCaption("Registro A010: " + ShortDate(campo("dt_emis").AsDate()) + " " + campo("cd_cli").AsString() + " " +
               campo("nr_nfse").AsString());
    Lendo("NFS-e", campo("nr_nfse").AsString(), campo("cd_fil").AsString());
    TRegistroA100& a100 = ba.RegistroA100New();
    a100.IND_OPER = TVornIndOper::itoPrestado;
    a100.IND_EMIT = TVornIndEmit::iedfProprio;
    a100.COD_PART = campo("cd_cli").AsString();
    // Status 1 is regular; any other value is written as cancelled.
    a100.COD_SIT = campo("cd_status").AsInteger() == 1 ? TVornCodSit::sdfRegular : TVornCodSit::sdfCancelado;
    a100.SER = campo("nr_serie").AsString();
    a100.SUB.clear();
    a100.NUM_DOC = campo("nr_nfse").AsString();
    a100.CHV_NFSE = campo("cd_verificacao").AsString();
    // A cancelled invoice is listed without values or items: its revenue is no revenue.
    if (SituacaoSemValores(a100.COD_SIT)) continue;
    const Currency liquido = campo("vl_liquido").AsCurrency();
    const Currency descontoNota = campo("vl_descincondicional").AsCurrency();
    a100.DT_DOC = campo("dt_emis").AsDate();
    a100.DT_EXE_SERV = campo("dt_prestacao").AsDate();
    // The document value is the invoice's stored net value, not a sum of its items.
    a100.VL_DOC = liquido;
    a100.IND_PGTO = TVornIndPgto::tpSemPagamento;
    a100.VL_DESC = descontoNota;
    // Own invoices report no PIS or COFINS withheld.
    a100.VL_PIS_RET = Currency(0);
    a100.VL_COFINS_RET = Currency(0);
    a100.VL_ISS = campo("vl_iss").AsCurrency();

    // By the branch code, as the header is keyed: the store number may be written differently.
    const std::vector<TLinhaLida>& itens = itensNfse.Do(chaveNfse(campo("cd_fil").AsString(), campo("nr_rps").AsString()));
    // The invoice's unconditional discount is shared among its items by their gross value.
    Currency brutoNota(0);
    // A first pass totals quantity × unit price over all the invoice's items, because each item's
    // share of the discount depends on that total.
    for (const TLinhaLida& it : itens) brutoNota += decimal::Produto(it("qt_serv").AsCurrency(), it("vl_unit").AsCurrency());
    TSomaItensA100 soma;
    int item = 1;
    for (const TLinhaLida& it : itens) {
      SetCaption("Registro A170 Saidas: " + ZeroEsquerdaInt(item, 4) + " " + it("cd_servico").AsString());
      LendoItem(item, it("cd_serv").AsString());
      // Unlike entries, both taxes here use the gross value, without subtracting the item's
      // discount.
      const Currency bruto = decimal::Produto(it("qt_serv").AsCurrency(), it("vl_unit").AsCurrency());
      TRegistroA170& a170 = ba.RegistroA170New();
      a170.NUM_ITEM = item;
      // The product code block 0 lists (cd_servico is the service list code).
      a170.COD_ITEM = it("cd_serv").AsString();
      a170.DESCR_COMPL = Utf8Left(it("nm_prod").AsString(), 50);
      a170.VL_ITEM = bruto;
      // The invoice discount is shared by this item's gross value against the invoice's gross
      // total.
      a170.VL_DESC = decimal::Rateio(descontoNota, bruto, brutoNota);
      // Services rendered carry no credit nature or origin.
      a170.NAT_BC_CRED = TVornNatBcCred::bccVazio;
      a170.IND_ORIG_CRED = TVornIndOrigCred::opcVazio;
      CstPis(a170.CST_PIS, it("cd_pis"));
      CstCofins(a170.CST_COFINS, it("cd_cofins"));
      TributoItem(a170.VL_BC_PIS, a170.ALIQ_PIS, a170.VL_PIS, bruto, it("tx_pis").AsCurrency(), Code(a170.CST_PIS));
      TributoItem(a170.VL_BC_COFINS, a170.ALIQ_COFINS, a170.VL_COFINS, bruto, it("tx_cofins").AsCurrency(),
                  Code(a170.CST_COFINS));
      a170.COD_CTA = Conta(conta, "A170");
      a170.COD_CCUS.clear();
      soma.Soma(a170);
      geracao_.Apuracao.Soma(a170);
      ++item;
    }
    soma.Totais(a100);
  }
  qr1->Close();
  });
  // Decided after every establishment: without any A010 the block is marked "without data".
  a001.IND_MOV = ba.RegistroA001().RegistroA010.Empty() ? TVornIndMov::imSemDados : TVornIndMov::imComDados;
}

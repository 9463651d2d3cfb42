// "Bloco D": transport documents (D100 with their PIS and COFINS credits D101/D105) and
// communication bills (D500 with D501/D505) received in the period.
#include <charconv>
#include <limits>
#include <map>

#include "ExtracaoBlocoD.h"
#include "ConsultaErp.h"
#include "Funcoes.h"

using erp::SituacaoDocumento;
using erp::SituacaoSemValores;

namespace {
// Only the credit codes apply to the credits of a transport document.
bool CodigoCredito(int64_t codigo) {
  // The ranges are inclusive. Any other CST leaves the credit record's CST unset.
  return (codigo >= 50 && codigo <= 56) || (codigo >= 60 && codigo <= 67) || (codigo >= 70 && codigo <= 75) ||
         codigo == 98 || codigo == 99;
}


// A subseries that is not a number (electricity bills carry letters) is written as 0.
int SubSerie(const std::string& texto) {
  // Examples: "12" gives 12; "A", "1A" and "" give 0, as does a number too large for an int.
  int v = 0;
  auto [p, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return (texto.empty() || ec != std::errc() || p != texto.data() + texto.size()) ? 0 : v;
}

// Rounds base times rate over 100 to two places: 1000.00 at 1.65 gives 16.50.
Currency Credito(Currency base, Currency aliquota) {
  return Currency(Arredonda(2, base.ToDouble() * aliquota.ToDouble() / 100));
}
}  // namespace

void TExtracaoBlocoD::Executa() {
  TBloco_D& bd = VornVUDIRozAzezav1.Bloco_D;
  // The D001 starts with data and is corrected at the end, once it is known whether any D010 was
  // opened.
  TRegistroD001& d001 = bd.RegistroD001New();
  d001.IND_MOV = TVornIndMov::imComDados;
  // The head office's chart of accounts serves every establishment.
  const std::string cnpj = Empresa("nr_cgc");
  const std::string ini = DataSQL(opcoes_.DataInicial), fin = DataSQL(opcoes_.DataFinal);

  // Every account lookup uses the head office's CNPJ, whichever establishment is being read.
  auto conta = [&](const std::string& registro, const std::string& movimento) {
    return geracao_.Contas.DoMovimento(registro, movimento, cnpj);
  };

  // Each establishment's documents under its one D010.
  ParaCadaEstabelecimento([&](const TEstabelecimento& e) {
  // The D010 is opened only when an establishment's first document arrives, so an establishment
  // with nothing gets no D010.
  bool aberto = false;
  auto abreD010 = [&] {
    if (!aberto) bd.RegistroD010New().CNPJ = e.Cnpj;
    aberto = true;
  };
  // These conditions follow the "where" directly; the conditions added after them begin with
  // "and".
  auto periodo = [&] {
    qr1->Add("nfent.dt_entrada >= \"" + ini + "\"");
    qr1->Add("and");
    qr1->Add("nfent.dt_entrada <= \"" + fin + "\"");
    qr1->Add("and");
    qr1->Add(DoEstabelecimento("nfent.cd_fil"));
  };

  // Transport documents.
  qr1->Close();
  qr1->Clear();
  for (const char* l : {"select", "nfent.nr_nf,", "nfent.dt_emis,", "nfent.cd_sitdoc,", "nfent.cd_forn,",
                        "nfent.cd_modelo,", "nfent.cd_serie,", "nfent.cd_subserie,", "nfent.nr_cfop,",
                        "nfent.nr_chave,", "nfent.dt_entrada,", "nfent.vl_nota,", "nfent.vl_desc,", "nfent.tp_frete,",
                        "nfent.vl_bcicms,", "nfent.vl_icms,", "nfent.vl_pis,", "nfent.vl_cofins,", "nfent.vl_outras,",
                        "nfent.cd_cstnf,", "nfent.cd_pis2,", "nfent.tx_pis2,", "nfent.cd_cofins2,",
                        "nfent.tx_cofins2,", "nfent.tx_icms,", "nfent.tx_bscalcCT,", "nfent.cd_cstnf,",
                        "nfent.cd_fil,", "filial.nm_fil as nm_emp", "from nfent",
                        "left join filial on filial.cd_fil = nfent.cd_fil",
                        "left join cfop on cfop.nr_cfop = nfent.nr_cfop", "where"})
    qr1->Add(l);
  periodo();
  // Keeps closed, uncancelled entries of kind "3" from stock branches whose CFOP is not excluded
  // from this extraction.
  for (const char* l : {"and", "nfent.sn_enc = \"1\"", "and", "nfent.sn_canc = \"0\"", "and", "nfent.sn_nf = \"3\"",
                        "and", "filial.sn_lojaestoque = \"1\"", "and", "cfop.sn_efdcontrib = \"0\""})
    qr1->Add(l);
  qr1->Open();
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    auto campo = [&](const char* nome) { return qr1->FieldByName(nome); };
    auto valor = [&](const char* nome) { return Currency(qr1->FieldByName(nome).AsFloat()); };
    SetCaption("D100 - Entradas: " + campo("nr_nf").AsString() + " " + ShortDate(campo("dt_entrada").AsDate()) + " " +
               campo("cd_pis2").AsString());
    Lendo("conhecimento de transporte", campo("nr_nf").AsString(), campo("cd_fil").AsString());
    const Currency nota = valor("vl_nota"), bcIcms = valor("vl_bcicms");
    // The D010 must exist before the D100, so the D100 is written under its establishment.
    abreD010();
    TRegistroD100& d100 = bd.RegistroD100New();
    d100.IND_OPER = "0";
    d100.IND_EMIT = TVornIndEmit::iedfTerceiro;
    d100.COD_PART = campo("cd_forn").AsString();
    d100.COD_MOD = campo("cd_modelo").AsString();
    d100.COD_SIT = SituacaoDocumento(campo("cd_sitdoc").AsString());
    d100.SER = campo("cd_serie").AsString();
    d100.SUB = campo("cd_subserie").AsString();
    d100.NUM_DOC = campo("nr_nf").AsString();
    d100.CHV_CTE = campo("nr_chave").AsString();
    // A cancelled or unused document is listed without values or credits.
    if (SituacaoSemValores(d100.COD_SIT)) continue;
    d100.DT_DOC = campo("dt_emis").AsDate();
    d100.DT_A_P = campo("dt_entrada").AsDate();
    // TP_CT_e is "0" only for model 57 and empty for any other model.
    d100.TP_CT_e = d100.COD_MOD == "57" ? "0" : "";
    d100.CHV_CTE_REF.clear();
    d100.VL_DOC = nota;
    d100.VL_DESC = valor("vl_desc");
    // A nonzero tp_frete means the freight is charged to the emitter.
    d100.IND_FRT = campo("tp_frete").AsInteger() != 0 ? TVornIndFrt::tfPorContaEmitente
                                                      : TVornIndFrt::tfPorContaDestinatario;
    d100.VL_SERV = nota;
    d100.VL_BC_ICMS = bcIcms;
    d100.VL_ICMS = valor("vl_icms");
    // The non-taxed value is the part of the document above the ICMS base, floored at zero. A
    // 1000.00 document with an 800.00 base gives 200.00, and with a 1200.00 base gives 0.
    d100.VL_NT = nota - bcIcms > Currency(0) ? nota - bcIcms : Currency(0);
    d100.COD_INF.clear();
    // The account is looked up under movement "0", the same as D101 and D105.
    d100.COD_CTA = Conta(conta("D100", "0"), "D100", "0");

    TRegistroD101& d101 = bd.RegistroD101New();
    d101.IND_NAT_FRT = TVornNaturezaFrtContratado::nfcCompraGeraCred;
    // The whole document value is both the item value and the credit base of D101 and D105.
    d101.VL_ITEM = nota;
    const int64_t cstPis = campo("cd_pis2").AsInteger();
    // When the ERP's CST is not a credit code, the D101's CST is left as it was.
    if (CodigoCredito(cstPis)) d101.CST_PIS = CstPisDeTexto(ZeroEsquerdaInt(cstPis, 2));
    d101.NAT_BC_CRED = TVornNatBcCred::bccAtTransporteSubcontratacao;
    d101.VL_BC_PIS = nota;
    d101.ALIQ_PIS = valor("tx_pis2");
    d101.VL_PIS = Credito(d101.VL_BC_PIS, d101.ALIQ_PIS);
    d101.COD_CTA = Conta(conta("D101", "0"), "D101", "0");
    // The D101 credit goes into the apuracao. The D105 below does the same for COFINS.
    geracao_.Apuracao.Soma(d101);

    TRegistroD105& d105 = bd.RegistroD105New();
    d105.IND_NAT_FRT = TVornNaturezaFrtContratado::nfcCompraGeraCred;
    d105.VL_ITEM = nota;
    const int64_t cstCofins = campo("cd_cofins2").AsInteger();
    if (CodigoCredito(cstCofins)) d105.CST_COFINS = CstCofinsDeTexto(ZeroEsquerdaInt(cstCofins, 2));
    d105.NAT_BC_CRED = TVornNatBcCred::bccAtTransporteSubcontratacao;
    d105.VL_BC_COFINS = nota;
    d105.ALIQ_COFINS = valor("tx_cofins2");
    d105.VL_COFINS = Credito(d105.VL_BC_COFINS, d105.ALIQ_COFINS);
    d105.COD_CTA = Conta(conta("D105", "0"), "D105", "0");
    geracao_.Apuracao.Soma(d105);
  }
  qr1->Close();

  // Communication and telecommunication bills that give credit.
  qr1->Clear();
  for (const char* l : {"select", "nfent.nr_nf,", "nfent.nr_cfop,", "nfent.dt_emis,", "nfent.cd_sitdoc,",
                        "nfent.cd_forn,", "nfent.cd_modelo,", "nfent.cd_serie,", "nfent.cd_subserie,",
                        "nfent.nr_chave,", "nfent.dt_entrada,", "nfent.vl_nota,", "nfent.vl_desc,", "nfent.tp_frete,",
                        "nfent.vl_bcicms,", "nfent.vl_icms,", "nfent.vl_bcicmssub,", "nfent.vl_icmssub,",
                        "nfent.vl_outras,", "nfent.vl_pis,", "nfent.vl_cofins,", "nfent.cd_cstnf,", "nfent.tx_icms,",
                        "nfent.tx_bscalcCT,", "nfent.cd_cstnf,", "nfent.cd_pis2,", "nfent.tx_pis2,",
                        "nfent.cd_cofins2,", "nfent.tx_cofins2,", "nfent.tp_assinante,", "nfent.cd_fil,", "filial.nm_fil as nm_emp",
                        "from nfent", "left join filial on filial.cd_fil = nfent.cd_fil",
                        "left join cfop on cfop.nr_cfop = nfent.nr_cfop", "where"})
    qr1->Add(l);
  periodo();
  // Only bills whose PIS CST is 50 to 56 are read, so each of them carries a D501/D505 credit.
  for (const char* l : {"and", "nfent.sn_enc = \"1\"", "and", "nfent.sn_canc = \"0\"", "and", "nfent.sn_nf = \"2\"",
                        "and",
                        "(nfent.cd_pis2=\"50\" or nfent.cd_pis2=\"51\" or nfent.cd_pis2=\"52\" or "
                        "nfent.cd_pis2=\"53\" or nfent.cd_pis2=\"54\" or nfent.cd_pis2=\"55\" or nfent.cd_pis2=\"56\")",
                        "and", "filial.sn_lojaestoque = \"1\"", "and", "cfop.sn_efdcontrib = \"0\""})
    qr1->Add(l);
  qr1->Open();
  for (qr1->First(); !qr1->Eof(); qr1->Next()) {
    auto campo = [&](const char* nome) { return qr1->FieldByName(nome); };
    auto valor = [&](const char* nome) { return Currency(qr1->FieldByName(nome).AsFloat()); };
    SetCaption("D500 - Entradas: " + campo("nr_nf").AsString() + " " + ShortDate(campo("dt_emis").AsDate()));
    Lendo("conta de comunicação", campo("nr_nf").AsString(), campo("cd_fil").AsString());
    const Currency nota = valor("vl_nota");
    // The document number is read as a number, unlike D100's text NUM_DOC.
    const int numero = erp::NumeroDocumento(*qr1, "nr_nf");
    abreD010();
    TRegistroD500& d500 = bd.RegistroD500New();
    d500.IND_OPER = TVornIndOper::itoContratado;
    d500.IND_EMIT = TVornIndEmit::iedfTerceiro;
    d500.COD_PART = campo("cd_forn").AsString();
    d500.COD_MOD = campo("cd_modelo").AsString();
    d500.COD_SIT = SituacaoDocumento(campo("cd_sitdoc").AsString());
    d500.SER = campo("cd_serie").AsString();
    d500.SUB = SubSerie(campo("cd_subserie").AsString());
    d500.NUM_DOC = numero;
    // As with D100, a document without values keeps its identification but gets no values or
    // credit records.
    if (SituacaoSemValores(d500.COD_SIT)) continue;
    d500.DT_DOC = campo("dt_emis").AsDate();
    d500.DT_A_P = campo("dt_entrada").AsDate();
    d500.VL_DOC = nota;
    d500.VL_DESC = valor("vl_desc");
    d500.VL_SERV = nota;
    d500.VL_SERV_NT = Currency(0);
    d500.VL_TERC = Currency(0);
    d500.VL_DA = valor("vl_outras");
    d500.VL_BC_ICMS = valor("vl_bcicms");
    d500.VL_ICMS = valor("vl_icms");
    d500.COD_INF.clear();
    d500.VL_PIS = valor("vl_pis");
    d500.VL_COFINS = valor("vl_cofins");

    TRegistroD501& d501 = bd.RegistroD501New();
    // Here the CST is taken from the text as it stands. The query has already limited the PIS CST
    // to credit codes.
    d501.CST_PIS = CstPisDeTexto(campo("cd_pis2").AsString());
    d501.VL_ITEM = nota;
    d501.NAT_BC_CRED = TVornNatBcCred::bccAqServUtiComoInsumo;
    d501.VL_BC_PIS = nota;
    d501.ALIQ_PIS = valor("tx_pis2");
    d501.VL_PIS = Credito(d501.VL_BC_PIS, d501.ALIQ_PIS);
    // Communication credits use movement "4" for their accounts.
    d501.COD_CTA = Conta(conta("D501", "4"), "D501", "4");
    geracao_.Apuracao.Soma(d501);

    TRegistroD505& d505 = bd.RegistroD505New();
    d505.CST_COFINS = CstCofinsDeTexto(campo("cd_cofins2").AsString());
    d505.VL_ITEM = nota;
    d505.NAT_BC_CRED = TVornNatBcCred::bccAqServUtiComoInsumo;
    d505.VL_BC_COFINS = nota;
    d505.ALIQ_COFINS = valor("tx_cofins2");
    d505.VL_COFINS = Credito(d505.VL_BC_COFINS, d505.ALIQ_COFINS);
    d505.COD_CTA = Conta(conta("D505", "4"), "D505", "4");
    geracao_.Apuracao.Soma(d505);
  }
  qr1->Close();
  });
  // With no D010 in any establishment, the block is marked as having no data.
  d001.IND_MOV = bd.RegistroD001().RegistroD010.Empty() ? TVornIndMov::imSemDados : TVornIndMov::imComDados;
}

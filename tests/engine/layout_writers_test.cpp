// The writers held to the layout table: a file with the registers the program fills, every field
// set (and again with the optional ones left empty), written through the real block writers for
// every layout version and period rule, then read back by the file check. Structure, counts and
// fields must come out clean; the table and the writers cannot drift apart unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "VornVudiRozAzezav.h"
#include "support/FileCounts.h"
#include "support/TempDir.h"
#include "validacao/FormatoValidacao.h"
#include "validacao/ValidadorEfd.h"

namespace {

// Builds one EFD file per combination of layout version, period and optional-field mode, and
// checks that the block writers and the file check agree. Each combination fills a container
// through the fixed block fillers and then the table of one-register fillers. Escreve saves it,
// the test reads the register codes back from the lines, and it compares them with what the
// fillers and their period or version gates require. Last, the file is validated and any file,
// structure, count or field finding fails the case. `kCnpj` is the declarant's own CNPJ, reused by
// 0000, 0140, C010, A010, D010, F010 and several detail registers.
const char* kCnpj = "11222333000181";
// CNPJ of participant F1 and the default issuer in Chave, so keys of third-party documents carry
// the supplier's number rather than the declarant's.
const char* kCnpjFornecedor = "44455566000183";

// A 44-digit access key whose check digit is right and whose model, series and number are the
// document's own.
std::string Chave(const std::string& modelo, int serie, int numero, const char* cnpj = kCnpjFornecedor) {
  // 64 bytes is enough for the 43 body digits plus the terminator when the model has two
  // characters and each number fits its width.
  char base[64];
  // The body is 6 fixed digits, a 14-digit CNPJ, a 2-character model, a 3-digit series, a 9-digit
  // number, the digit 1 and the number again in 8 digits: 43 in all. For example, Chave("55", 1,
  // 1234) gives the series "001", the number "000001234", then "1" and "00001234".
  std::snprintf(base, sizeof base, "352403%s%s%03d%09d1%08d", cnpj, modelo.c_str(), serie, numero, numero);
  // Keeps exactly the 43-digit body, so the check digit is computed over those characters only.
  std::string k(base, 43);
  // Modulo-11 weighting: the weight starts at 2 on the rightmost body digit and rises to 9, then
  // wraps back to 2.
  int soma = 0, peso = 2;
  // Walks from index 42 down to 0, so the rightmost digit gets weight 2, the next gets 3, and the
  // ninth from the right gets 2 again.
  for (int i = 42; i >= 0; --i) {
    soma += (k[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // A remainder of 0 or 1 gives check digit 0; any other remainder r gives 11 − r. A sum of 100
  // leaves 1, so the digit is 0; a sum of 101 leaves 2, so the digit is 9.
  const int resto = soma % 11;
  // Appends the check digit, giving the 44-character key that C100, D100, 1101 and 1501 use.
  return k + static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

// Settings shared by every filler for one combination: the layout version, the period bounds and
// whether optional fields are filled. Each filler only reads it.
struct Preenchimento {
  // Written to 0000 COD_VER and tested by DesdeVersao310 to gate M215, M615 and 1050.
  TVornCodVer versao;
  // The first and last day of the period. Every filler dates its documents as ini plus a few days,
  // so each date falls inside the month.
  TDateTime ini, fin;
  bool completo;  // optional fields set too
  // An optional text: set only in the complete file.
  std::string Opc(const std::string& v) const { return completo ? v : std::string(); }
  // Numeric counterpart of Opc: a Variant holding the value in the complete file and a default
  // Variant otherwise, for fields typed as Variant.
  Variant OpcV(double v) const { return completo ? Variant(v) : Variant(); }
};

// A cooperative has M211/M611: the complete file is one, the other file is a cooperative in a
// partnership (SCP) from 2019 on and an ordinary company before.
TVornIndNatPJ Natureza(const Preenchimento& p) {
  // Returning a cooperative nature here makes Cooperativa true, so M211 and M611 are expected in
  // every complete file.
  if (p.completo) return TVornIndNatPJ::indNatPJSocCooperativa;
  // Example: a reduced file for 2019-12 starts on 2019-12-01, on or after the bound, so it gets
  // the SCP nature; one for 2014-03 gets the general company nature and has no M211/M611.
  return p.ini >= EncodeDate(2019, 1, 1) ? TVornIndNatPJ::indNatPJSocCooperativaSCP
                                         : TVornIndNatPJ::indNatPJSocEmpresariaGeral;
}

// Fills block 0 with the header, the accountant, the regime, one establishment, participant F1,
// unit UN, item 100, nature 1102, text 1 and account 4.1.1.01. Later blocks refer to these codes.
void Bloco0(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_0& b = c.Bloco_0;
  // The 0000 header carries the period and version that the test varies, plus the declarant's
  // fixed identity.
  TRegistro0000& h = b.Registro0000New();
  h.COD_VER = p.versao;
  h.TIPO_ESCRIT = TVornTipoEscrit::tpEscrOriginal;
  // The complete file declares an opening situation. The reduced file declares none, so both
  // values of this field get written.
  h.IND_SIT_ESP = p.completo ? TVornIndSitEsp::indSitAbertura : TVornIndSitEsp::indNenhum;
  h.DT_INI = p.ini;
  // Matches the period given to the container in Escreve, so header and container agree on the
  // month.
  h.DT_FIN = p.fin;
  h.NOME = "EMPRESA TESTE LTDA";
  h.CNPJ = kCnpj;
  h.UF = "SP";
  // The same municipality code is reused by 0100, 0140, 0150 and the C600 and D600 fillers.
  h.COD_MUN = 3550308;
  // Opc("") is empty in both files, so SUFRAMA stays empty whichever mode is used.
  h.SUFRAMA = p.Opc("");
  // Nature comes from Natureza, which also decides through Cooperativa whether M211 and M611 must
  // appear.
  h.IND_NAT_PJ = Natureza(p);
  h.IND_ATIV = TVornIndAtiv::indAtivComercio;
  // Marks block 0 as having data; each block filler sets its opening register the same way.
  b.Registro0001New().IND_MOV = TVornIndMov::imComDados;

  // The accountant's name, CPF and CRC are always set; the CNPJ, address and contact fields are
  // filled only in the complete file.
  TRegistro0100& cont = b.Registro0100New();
  cont.NOME = "CONTADOR DA SILVA";
  cont.CPF = "12345678909";
  cont.CRC = "SP123456O1";
  cont.CNPJ = p.Opc("11444777000161");
  cont.CEP = p.Opc("01310100");
  cont.END = p.Opc("AV PAULISTA");
  cont.NUM = p.Opc("1000");
  cont.COMPL = p.Opc("SALA 1");
  cont.BAIRRO = p.Opc("BELA VISTA");
  cont.FONE = p.Opc("1133334444");
  cont.FAX = p.Opc("1133334445");
  cont.EMAIL = p.Opc("contador@exemplo.com.br");
  // COD_MUN is set in both modes, unlike the address fields above it.
  cont.COD_MUN = 3550308;

  // 0110 sets the non-cumulative regime. Its apportionment method switches with completo, which is
  // what makes 0111 present or absent.
  TRegistro0110& reg = b.Registro0110New();
  reg.COD_INC_TRIB = TVornCodIncTrib::codEscrOpIncNaoCumulativo;
  // Apportioned credits bring 0111; the complete file has them.
  reg.IND_APRO_CRED =
      p.completo ? TVornIndAproCred::indMetodoDeRateioProporcional : TVornIndAproCred::indMetodoApropriacaoDireta;
  // The basic-rate contribution type is set in both modes; the M210 and M610 fillers use the
  // matching basic-rate non-cumulative contribution code.
  reg.COD_TIPO_CONT = TVornCodTipoCont::codIndTipoConExclAliqBasica;

  // The establishment's CNPJ equals the declarant's, the same number the C010, A010, D010 and F010
  // registers carry.
  TRegistro0140& est = b.Registro0140New();
  // The establishment code, state registration, municipal registration and SUFRAMA are optional
  // here, so the reduced file writes 0140 with those fields empty.
  est.COD_EST = p.Opc("001");
  est.NOME = "LOJA CENTRO";
  est.CNPJ = kCnpj;
  est.UF = "SP";
  est.IE = p.Opc("110042490114");
  est.COD_MUN = 3550308;
  est.IM = p.Opc("12345");
  est.SUFRAMA = p.Opc("");

  // Participant code F1 is the one the C100, C500, A100, D100 and D500 documents name, and
  // optionally several detail registers too.
  TRegistro0150& part = b.Registro0150New();
  part.COD_PART = "F1";
  part.NOME = "FORNECEDOR LTDA";
  // The country code is always set, so only address details vary between the two files.
  part.COD_PAIS = "01058";
  part.CNPJ = kCnpjFornecedor;
  part.IE = p.Opc("110042490114");
  part.COD_MUN = 3550308;
  part.END = p.Opc("RUA A");
  part.NUM = p.Opc("10");
  part.COMPL = p.Opc("FUNDOS");
  part.BAIRRO = p.Opc("CENTRO");

  // Unit UN is referenced by item 100's inventory unit and by the C170 line in the complete file.
  TRegistro0190& un = b.Registro0190New();
  un.UNID = "UN";
  un.DESCR = "UNIDADE";

  // Item code 100 is the one the C170, A170 and C180 lines and many detail fillers point to, so it
  // must exist in both modes.
  TRegistro0200& item = b.Registro0200New();
  item.COD_ITEM = "100";
  item.DESCR_ITEM = "ARROZ 5KG";
  item.COD_BARRA = p.Opc("7891234567895");
  item.COD_ANT_ITEM = p.Opc("");
  item.UNID_INV = p.Opc("UN");
  item.TIPO_ITEM = TVornTipoItem::tiMercadoriaRevenda;
  item.COD_NCM = p.Opc("10063021");
  item.COD_GEN = p.Opc("10");
  // The ICMS rate uses OpcV because the field is a Variant; in the reduced file it gets a default
  // Variant.
  item.ALIQ_ICMS = p.OpcV(18);

  // Nature code 1102 matches the CFOP on the C170 line and is referenced by C170 COD_NAT in the
  // complete file.
  TRegistro0400& nat = b.Registro0400New();
  nat.COD_NAT = "1102";
  nat.DESCR_NAT = "COMPRA PARA REVENDA";

  // Text code 1 is referenced by C110, A110 and, in the complete file, D500 COD_INF.
  TRegistro0450& txt = b.Registro0450New();
  txt.COD_INF = "1";
  txt.TXT = "MERCADORIA ENTREGUE EM DUAS VEZES";

  TRegistro0500& conta = b.Registro0500New();
  // The change date is fixed well before every tested period, so the account exists throughout
  // each month.
  conta.DT_ALT = EncodeDate(2010, 1, 1);
  conta.COD_NAT_CC = TVornNaturezaConta::ncgResultado;
  conta.IND_CTA = TVornIndCTA::indCTAnalitica;
  conta.NIVEL = "4";
  conta.COD_CTA = "4.1.1.01";
  conta.NOME_CTA = "COMPRAS DE MERCADORIAS";
  // The referential account and the establishment CNPJ are optional and left empty in the reduced
  // file.
  conta.COD_CTA_REF = p.Opc("3.01.01.03.01.01");
  conta.CNPJ_EST = p.Opc(kCnpj);
}

// Fills block C with one purchase NF-e and its item, a text and an import line, a consolidated
// electricity supply, one NFC-e with its consolidation, an electricity bill with credits, and one
// fiscal printer day.
void BlocoC(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_C& b = c.Bloco_C;
  b.RegistroC001New().IND_MOV = TVornIndMov::imComDados;
  // A single individualized C010 for the declarant's CNPJ. Every C document below is created after
  // it.
  TRegistroC010& est = b.RegistroC010New();
  est.CNPJ = kCnpj;
  est.IND_ESCRI = TVornIndEscrituracao::IndEscriIndividualizado;

  // An incoming purchase from participant F1. Its totals equal the one C170 line: 100.00 of goods,
  // PIS 1.65 and COFINS 7.60.
  TRegistroC100& nf = b.RegistroC100New();
  nf.IND_OPER = TVornIndTipoOper::tpEntradaAquisicao;
  nf.IND_EMIT = TVornEmitente::edTerceiros;
  nf.COD_PART = "F1";
  nf.COD_MOD = "55";
  nf.COD_SIT = TVornCodSit::sdfRegular;
  nf.SER = "1";
  nf.NUM_DOC = "1234";
  // The issuer is F1, so the key uses the default supplier CNPJ: model 55, series 1, number 1234,
  // the same values as the fields around it.
  nf.CHV_NFE = Chave("55", 1, 1234);
  // The issue date is the 2nd and entry the 3rd of the month, both inside every tested period.
  nf.DT_DOC = p.ini + 1;
  nf.DT_E_S = p.ini + 2;
  nf.VL_DOC = 100.0;
  nf.IND_PGTO = TVornIndPgto::tpVista;
  nf.VL_MERC = 100.0;
  nf.IND_FRT = TVornIndFrt::tfSemCobrancaFrete;
  // 100.00 × 1.65% = 1.65 and 100.00 × 7.6% = 7.60, the same amounts the item line carries.
  nf.VL_PIS = 1.65;
  nf.VL_COFINS = 7.6;

  // The only item line of the first C100. It references item 100, CFOP 1102 and, in the complete
  // file, nature 1102 and account 4.1.1.01.
  TRegistroC170& it = b.RegistroC170New();
  it.NUM_ITEM = "1";
  it.COD_ITEM = "100";
  it.DESCR_COMPL = p.Opc("ARROZ TIPO 1");
  it.QTD = p.OpcV(10);
  it.UNID = p.Opc("UN");
  it.VL_ITEM = 100.0;
  it.IND_MOV = TVornIndMovFisica::mfSim;
  it.CST_ICMS = TVornCstIcms::sticmsTributadaIntegralmente;
  it.CFOP = "1102";
  it.COD_NAT = p.Opc("1102");
  // In the reduced file the IPI period takes the empty enumerator rather than being skipped, so
  // the writer has to emit an empty field.
  it.IND_APUR = p.completo ? TVornApuracaoIPI::iaMensal : TVornApuracaoIPI::iaVazio;
  it.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
  // Base 100.00 with rate 1.65% gives the 1.65 on the next lines; COFINS repeats this with 7.6%
  // giving 7.60.
  it.VL_BC_PIS = 100.0;
  it.ALIQ_PIS_PERC = 1.65;
  it.VL_PIS = 1.65;
  it.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
  it.VL_BC_COFINS = 100.0;
  it.ALIQ_COFINS_PERC = 7.6;
  it.VL_COFINS = 7.6;
  it.COD_CTA = p.Opc("4.1.1.01");
  // Complementary information pointing at text code 1 from 0450; its text is filled only in the
  // complete file.
  TRegistroC110& inf = b.RegistroC110New();
  inf.COD_INF = "1";
  inf.TXT_COMPL = p.Opc("ENTREGA PARCIAL");
  // An import document line with the same PIS and COFINS amounts as the item; the drawback number
  // is optional.
  TRegistroC120& imp = b.RegistroC120New();
  imp.COD_DOC_IMP = TVornDoctoImporta::diImportacao;
  imp.NUM_DOC__IMP = "2412345678";
  imp.PIS_IMP = 1.65;
  imp.COFINS_IMP = 7.6;
  imp.NUM_ACDRAW = p.Opc("20240000001");

  // An electricity supply without NF-e: the consolidated month per class of consumer.
  TRegistroC600& luz = b.RegistroC600New();
  // Model 06 is shared with the C500 bill below.
  luz.COD_MOD = "06";
  luz.COD_MUN = 3550308;
  luz.SER = p.Opc("U");
  // Subseries and cancellation count are 1 in the complete file and 0 otherwise.
  luz.SUB = p.completo ? 1 : 0;
  luz.COD_CONS = 1;
  luz.QTD_CONS = 10;
  luz.QTD_CANC = p.completo ? 1 : 0;
  // Dated the 13th of the month, the latest day-offset used in block C, so it stays inside even a
  // 28-day February.
  luz.DT_DOC = p.ini + 12;
  luz.VL_DOC = 500.0;
  luz.CONS = 4000;
  luz.VL_FORN = 500.0;
  // 500.00 × 1.65% = 8.25 and 500.00 × 7.6% = 38.00, repeated in C601 and C605 below.
  luz.VL_PIS = 8.25;
  luz.VL_COFINS = 38.0;
  // PIS detail of the supply: item value, base and rate reproduce the 8.25 in the parent.
  TRegistroC601& lp = b.RegistroC601New();
  lp.CST_PIS = TVornCstPis::stpisValorAliquotaNormal;
  lp.VL_ITEM = 500.0;
  lp.VL_BC_PIS = 500.0;
  lp.ALIQ_PIS = 1.65;
  lp.VL_PIS = 8.25;
  lp.COD_CTA = p.Opc("3.1.1.01");
  // COFINS detail of the supply with the 38.00 from its parent.
  TRegistroC605& lc = b.RegistroC605New();
  lc.CST_COFINS = TVornCstCofins::stcofinsValorAliquotaNormal;
  lc.VL_ITEM = 500.0;
  lc.VL_BC_COFINS = 500.0;
  lc.ALIQ_COFINS = 7.6;
  lc.VL_COFINS = 38.0;
  lc.COD_CTA = p.Opc("3.1.1.01");

  // An NFC-e: no items, its consolidation per CFOP and CST.
  TRegistroC100& nfce = b.RegistroC100New();
  nfce.IND_OPER = TVornIndTipoOper::tpSaidaPrestacao;
  // Own issue with an outgoing operation, unlike the first C100, so the writer handles both issuer
  // cases.
  nfce.IND_EMIT = TVornEmitente::edEmissaoPropria;
  nfce.COD_MOD = "65";
  nfce.COD_SIT = TVornCodSit::sdfRegular;
  nfce.SER = "1";
  nfce.NUM_DOC = "5001";
  // Own-issued: the key holds the establishment's CNPJ.
  nfce.CHV_NFE = Chave("65", 1, 5001, kCnpj);
  nfce.DT_DOC = p.ini + 8;
  // Entry/exit date only in the complete file; the reduced file sets 0.
  nfce.DT_E_S = p.completo ? p.ini + 8 : 0;
  nfce.VL_DOC = 60.0;
  // Set to the no-payment option, in both modes.
  nfce.IND_PGTO = TVornIndPgto::tpSemPagamento;
  nfce.VL_MERC = 60.0;
  nfce.IND_FRT = TVornIndFrt::tfSemCobrancaFrete;
  // 60.00 × 1.65% = 0.99 and 60.00 × 7.6% = 4.56. C175 below and 1900 in block 1 repeat the 60.00
  // total.
  nfce.VL_PIS = 0.99;
  nfce.VL_COFINS = 4.56;
  // Consolidates the NFC-e by CFOP 5102 and CST: one line covering the whole 60.00.
  TRegistroC175& cons = b.RegistroC175New();
  cons.CFOP = "5102";
  cons.VL_OPR = 60.0;
  // The discount is an explicit 0 in the complete file and an empty Variant in the reduced one.
  cons.VL_DESC = p.OpcV(0);
  cons.CST_PIS = TVornCstPis::stpisValorAliquotaNormal;
  cons.VL_BC_PIS = 60.0;
  cons.ALIQ_PIS = 1.65;
  cons.VL_PIS = 0.99;
  cons.CST_COFINS = TVornCstCofins::stcofinsValorAliquotaNormal;
  cons.VL_BC_COFINS = 60.0;
  cons.ALIQ_COFINS = 7.6;
  cons.VL_COFINS = 4.56;
  cons.COD_CTA = p.Opc("3.1.1.01");
  cons.INFO_COMPL = p.Opc("VENDAS DO DIA");

  // An electricity bill and its credits.
  TRegistroC500& conta = b.RegistroC500New();
  // The bill's issuer is F1, so it reuses the participant from block 0.
  conta.COD_PART = "F1";
  conta.COD_MOD = "06";
  conta.COD_SIT = TVornCodSit::sdfRegular;
  conta.SER = p.Opc("U");
  conta.SUB = p.completo ? 1 : 0;
  // The document number is numeric here, unlike the string NUM_DOC of C100.
  conta.NUM_DOC = 998877;
  conta.DT_DOC = p.ini + 9;
  // The entry date and the ICMS value are set only in the complete file; the reduced file gets 0
  // and a default Currency.
  conta.DT_ENT = p.completo ? p.ini + 10 : 0;
  conta.VL_DOC = 300.0;
  conta.VL_ICMS = p.completo ? Currency(54) : Currency();
  // 300.00 × 1.65% = 4.95 and 300.00 × 7.6% = 22.80, as C501 and C505 below carry them.
  conta.VL_PIS = 4.95;
  conta.VL_COFINS = 22.8;
  // The PIS credit of the bill uses the electricity credit base with the whole 300.00 as base.
  TRegistroC501& cp = b.RegistroC501New();
  cp.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
  cp.VL_ITEM = 300.0;
  cp.NAT_BC_CRED = TVornNatBcCred::bccEnergiaEletricaTermica;
  cp.VL_BC_PIS = 300.0;
  cp.ALIQ_PIS = 1.65;
  cp.VL_PIS = 4.95;
  cp.COD_CTA = p.Opc("4.1.1.01");
  // The COFINS counterpart of C501 with the same nature of credit base.
  TRegistroC505& cc = b.RegistroC505New();
  cc.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
  cc.VL_ITEM = 300.0;
  cc.NAT_BC_CRED = TVornNatBcCred::bccEnergiaEletricaTermica;
  cc.VL_BC_COFINS = 300.0;
  cc.ALIQ_COFINS = 7.6;
  cc.VL_COFINS = 22.8;
  cc.COD_CTA = p.Opc("4.1.1.01");

  // A fiscal printer's day and its sales by CST.
  TRegistroC400& ecf = b.RegistroC400New();
  // The model, printer model and serial are fixed strings set in both modes.
  ecf.COD_MOD = "2D";
  ecf.ECF_MOD = "MP-4000 TH FI";
  ecf.ECF_FAB = "BE091010100011200001";
  ecf.ECF_CX = 1;
  // The reduction Z for the 12th of the month, with gross sales of 100.00 split by CST in C481 and
  // C485.
  TRegistroC405& z = b.RegistroC405New();
  z.DT_DOC = p.ini + 11;
  z.CRO = 1;
  z.CRZ = 250;
  z.NUM_COO_FIN = 4321;
  z.GT_FIN = 150000.0;
  z.VL_BRT = 100.0;
  // PIS of the day's sales: 100.00 × 1.65% = 1.65. Item and account are optional.
  TRegistroC481& zp = b.RegistroC481New();
  zp.CST_PIS = TVornCstPis::stpisValorAliquotaNormal;
  zp.VL_ITEM = 100.0;
  zp.VL_BC_PIS = 100.0;
  zp.ALIQ_PIS = 1.65;
  zp.VL_PIS = 1.65;
  zp.COD_ITEM = p.Opc("100");
  zp.COD_CTA = p.Opc("3.1.1.01");
  // COFINS of the same sales: 100.00 × 7.6% = 7.60.
  TRegistroC485& zc = b.RegistroC485New();
  zc.CST_COFINS = TVornCstCofins::stcofinsValorAliquotaNormal;
  zc.VL_ITEM = 100.0;
  zc.VL_BC_COFINS = 100.0;
  zc.ALIQ_COFINS = 7.6;
  zc.VL_COFINS = 7.6;
  zc.COD_ITEM = p.Opc("100");
  zc.COD_CTA = p.Opc("3.1.1.01");
}

// Fills block A with one service document taken from participant F1 and its single item.
void BlocoA(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_A& b = c.Bloco_A;
  b.RegistroA001New().IND_MOV = TVornIndMov::imComDados;
  b.RegistroA010New().CNPJ = kCnpj;
  // 200.00 of service: PIS 200.00 × 1.65% = 3.30 and COFINS 200.00 × 7.6% = 15.20, as A170
  // repeats.
  TRegistroA100& doc = b.RegistroA100New();
  doc.IND_OPER = TVornIndOper::itoContratado;
  doc.IND_EMIT = TVornIndEmit::iedfTerceiro;
  doc.COD_PART = "F1";
  doc.COD_SIT = TVornCodSit::sdfRegular;
  doc.SER = p.Opc("A");
  doc.SUB = p.Opc("1");
  doc.NUM_DOC = "77";
  // The NFS-e key, series, subseries, execution date, discount, withholdings and ISS are set only
  // in the complete file.
  doc.CHV_NFSE = p.Opc("ABC123");
  doc.DT_DOC = p.ini + 3;
  doc.DT_EXE_SERV = p.completo ? p.ini + 3 : 0;
  doc.VL_DOC = 200.0;
  doc.IND_PGTO = TVornIndPgto::tpVista;
  doc.VL_DESC = p.OpcV(0);
  doc.VL_BC_PIS = 200.0;
  doc.VL_PIS = 3.3;
  doc.VL_BC_COFINS = 200.0;
  doc.VL_COFINS = 15.2;
  doc.VL_PIS_RET = p.OpcV(0);
  doc.VL_COFINS_RET = p.OpcV(0);
  doc.VL_ISS = p.OpcV(10);
  TRegistroA170& it = b.RegistroA170New();
  // The item number is an integer here, while C170 takes the string "1".
  it.NUM_ITEM = 1;
  it.COD_ITEM = "100";
  it.DESCR_COMPL = p.Opc("MANUTENCAO");
  it.VL_ITEM = 200.0;
  it.VL_DESC = p.OpcV(0);
  // The service is classed as an input credit from the domestic market, matching the credit CST
  // used for both taxes.
  it.NAT_BC_CRED = TVornNatBcCred::bccAqServUtiComoInsumo;
  it.IND_ORIG_CRED = TVornIndOrigCred::opcMercadoInterno;
  it.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
  it.VL_BC_PIS = 200.0;
  it.ALIQ_PIS = 1.65;
  it.VL_PIS = 3.3;
  it.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
  it.VL_BC_COFINS = 200.0;
  it.ALIQ_COFINS = 7.6;
  it.VL_COFINS = 15.2;
  it.COD_CTA = p.Opc("4.1.1.01");
  it.COD_CCUS = p.Opc("");
}

// Fills block D with one CT-e taken from F1 and its PIS and COFINS detail.
void BlocoD(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_D& b = c.Bloco_D;
  b.RegistroD001New().IND_MOV = TVornIndMov::imComDados;
  b.RegistroD010New().CNPJ = kCnpj;
  TRegistroD100& ct = b.RegistroD100New();
  // IND_OPER is a plain string here, not an enumerator as in the block C and A documents.
  ct.IND_OPER = "0";
  ct.IND_EMIT = TVornIndEmit::iedfTerceiro;
  ct.COD_PART = "F1";
  ct.COD_MOD = "57";
  ct.COD_SIT = TVornCodSit::sdfRegular;
  ct.SER = p.Opc("1");
  ct.NUM_DOC = "4455";
  // The CT-e key exists only in the complete file and is built for model 57, series 1 and number
  // 4455 under the supplier's CNPJ.
  ct.CHV_CTE = p.completo ? Chave("57", 1, 4455) : std::string();
  // Issued on the 5th and acquired on the 6th of the month.
  ct.DT_DOC = p.ini + 4;
  ct.DT_A_P = p.ini + 5;
  ct.TP_CT_e = p.Opc("0");
  ct.VL_DOC = 1000.0;
  ct.IND_FRT = TVornIndFrt::tfPorContaDestinatario;
  ct.VL_SERV = 1000.0;
  ct.COD_CTA = p.Opc("4.1.1.01");
  // PIS on freight: 1000.00 × 1.65% = 16.50. D105 gives COFINS as 1000.00 × 7.6% = 76.00.
  TRegistroD101& pis = b.RegistroD101New();
  pis.IND_NAT_FRT = TVornNaturezaFrtContratado::nfcCompraGeraCred;
  pis.VL_ITEM = 1000.0;
  pis.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
  pis.NAT_BC_CRED = TVornNatBcCred::bccAtTransporteSubcontratacao;
  pis.VL_BC_PIS = 1000.0;
  pis.ALIQ_PIS = 1.65;
  pis.VL_PIS = 16.5;
  pis.COD_CTA = p.Opc("4.1.1.01");
  TRegistroD105& cof = b.RegistroD105New();
  cof.IND_NAT_FRT = TVornNaturezaFrtContratado::nfcCompraGeraCred;
  cof.VL_ITEM = 1000.0;
  cof.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
  cof.NAT_BC_CRED = TVornNatBcCred::bccAtTransporteSubcontratacao;
  cof.VL_BC_COFINS = 1000.0;
  cof.ALIQ_COFINS = 7.6;
  cof.VL_COFINS = 76.0;
  cof.COD_CTA = p.Opc("4.1.1.01");
}

// Fills block F with one depreciation credit on equipment.
void BlocoF(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_F& b = c.Bloco_F;
  b.RegistroF001New().IND_MOV = TVornIndMov::imComDados;
  b.RegistroF010New().CNPJ = kCnpj;
  TRegistroF120& dep = b.RegistroF120New();
  dep.NAT_BC_CRED = TVornNatBcCred::bccMaqCredDepreciacao;
  dep.IDENT_BEM_IMOB = "04";
  dep.IND_ORIG_CRED = "0";
  dep.IND_UTIL_BEM_IMOB = "9";
  // 100.00 of depreciation gives PIS 1.65 and COFINS 7.60 at the rates below.
  dep.VL_OPER_DEP = 100.0;
  // The complete file sets an explicit Currency(0); the reduced one gets a default-constructed
  // Currency.
  dep.PARC_OPER_NAO_BC_CRED = p.completo ? Currency(0) : Currency();
  dep.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
  dep.VL_BC_PIS = 100.0;
  dep.ALIQ_PIS = 1.65;
  dep.VL_PIS = 1.65;
  dep.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
  dep.VL_BC_COFINS = 100.0;
  dep.ALIQ_COFINS = 7.6;
  dep.VL_COFINS = 7.6;
  dep.COD_CTA = p.Opc("4.1.1.01");
  dep.COD_CCUS = p.Opc("");
  dep.DESC_BEM_IMOB = p.Opc("EMPILHADEIRA");
}

// Fills block M with a PIS credit and its base, the PIS and COFINS contribution summaries with
// their detail and collection codes, and zero-rate revenue for both taxes.
void BlocoM(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_M& b = c.Bloco_M;
  b.RegistroM001New().IND_MOV = TVornIndMov::imComDados;
  // Credit of 100.00 × 1.65% = 1.65, all of it available and deducted in the period.
  TRegistroM100& cred = b.RegistroM100New();
  cred.COD_CRED = "101";
  cred.IND_CRED_ORI = TVornIndCredOri::icoOperProprias;
  cred.VL_BC_PIS = 100.0;
  cred.ALIQ_PIS = 1.65;
  cred.VL_CRED = 1.65;
  cred.VL_CRED_DISP = 1.65;
  cred.IND_DESC_CRED = TVornIndDescCred::idcTotal;
  cred.VL_CRED_DESC = 1.65;
  // The base of the M100 credit: 100.00 on goods for resale. The non-cumulative part and the
  // description are optional.
  TRegistroM105& base = b.RegistroM105New();
  base.NAT_BC_CRED = TVornNatBcCred::bccAqBensRevenda;
  base.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
  base.VL_BC_PIS_TOT = 100.0;
  base.VL_BC_PIS_NC = p.OpcV(100);
  base.VL_BC_PIS = 100.0;
  base.DESC_CRED = p.Opc("COMPRAS");
  // The collection code of the PIS contribution, with a zero debit; it is created before M200
  // here.
  TRegistroM205& rec = b.RegistroM205New();
  rec.NUM_CAMPO = "08";
  rec.COD_REC = "691201";
  rec.VL_DEBITO = 0.0;
  // M200 is created with no field set; only its presence and its children are exercised.
  b.RegistroM200New();
  // Basic-rate contribution on revenue of 100.00: 100.00 × 1.65% = 1.65, owed in full.
  TRegistroM210& contrib = b.RegistroM210New();
  contrib.COD_CONT = TVornCodCont::ccNaoAcumAliqBasica;
  contrib.VL_REC_BRT = 100.0;
  contrib.VL_BC_CONT = 100.0;
  contrib.VL_BC_CONT_AJUS = 100.0;
  contrib.ALIQ_PIS = 1.65;
  contrib.VL_CONT_APUR = 1.65;
  contrib.VL_CONT_PER = 1.65;
  // The COFINS summary, again with no field set.
  b.RegistroM600New();
  TRegistroM605& recC = b.RegistroM605New();
  recC.NUM_CAMPO = "08";
  recC.COD_REC = "585601";
  recC.VL_DEBITO = 0.0;
  // The COFINS mirror of M210: 100.00 × 7.6% = 7.60.
  TRegistroM610& contribC = b.RegistroM610New();
  contribC.COD_CONT = TVornCodCont::ccNaoAcumAliqBasica;
  contribC.VL_REC_BRT = 100.0;
  contribC.VL_BC_CONT = 100.0;
  contribC.VL_BC_CONT_AJUS = 100.0;
  contribC.ALIQ_COFINS = 7.6;
  contribC.VL_CONT_APUR = 7.6;
  contribC.VL_CONT_PER = 7.6;
  // Zero-rate PIS revenue of 50.00, fully detailed by the single M410 of 50.00.
  TRegistroM400& m400 = b.RegistroM400New();
  m400.CST_PIS = TVornCstPis::stpisAliquotaZero;
  m400.VL_TOT_REC = 50.0;
  m400.COD_CTA = p.Opc("3.1.1.01");
  m400.DESC_COMPL = p.Opc("HORTIFRUTI");
  TRegistroM410& m410 = b.RegistroM410New();
  m410.NAT_REC = "401";
  m410.VL_REC = 50.0;
  m410.COD_CTA = p.Opc("3.1.1.01");
  m410.DESC_COMPL = p.Opc("HORTIFRUTI");
  // The COFINS mirror of M400/M410 with the same 50.00.
  TRegistroM800& m800 = b.RegistroM800New();
  m800.CST_COFINS = TVornCstCofins::stcofinsAliquotaZero;
  m800.VL_TOT_REC = 50.0;
  m800.COD_CTA = p.Opc("3.1.1.01");
  m800.DESC_COMPL = p.Opc("HORTIFRUTI");
  TRegistroM810& m810 = b.RegistroM810New();
  m810.NAT_REC = "401";
  m810.VL_REC = 50.0;
  m810.COD_CTA = p.Opc("3.1.1.01");
  m810.DESC_COMPL = p.Opc("HORTIFRUTI");
}

// Fills block 1 with a consolidation of the single NFC-e from block C.
void Bloco1(TVornVUDIRozAzezav& c, const Preenchimento& p) {
  TBloco_1& b = c.Bloco_1;
  b.Registro1001New().IND_MOV = TVornIndMov::imComDados;
  TRegistro1900& cons = b.Registro1900New();
  cons.CNPJ = kCnpj;
  // Mirrors the block C NFC-e: model 65, one document, 60.00 total and CFOP 5102.
  cons.COD_MOD = "65";
  cons.SER = p.Opc("1");
  cons.SUB_SER = p.Opc("");
  // Uses the situation enum of this register's own type, not the one on the C100 documents.
  cons.COD_SIT = TVornCodSitF::csffRegular;
  cons.VL_TOT_REC = 60.0;
  cons.QUANT_DOC = 1;
  cons.CST_PIS = TVornCstPis::stpisValorAliquotaNormal;
  cons.CST_COFINS = TVornCstCofins::stcofinsValorAliquotaNormal;
  cons.CFOP = 5102;
  cons.INF_COMPL = p.Opc("NFC-E DO MES");
  cons.COD_CTA = p.Opc("3.1.1.01");
}

// The other registers the writers know, one filler each, in file order (a child's filler follows
// its parent's, and New attaches to the last parent). `escrito` says when the register belongs in
// the file (without it, always); outside that it must be absent. C800-C830 and F509/F519/F569 are
// kept by the writers but never written, so they have no filler.
struct Registro {
  // Four-character register code, compared with the codes read back from the file.
  const char* codigo;
  // Creates one instance of the register on the container and fills it for the given combination.
  void (*preenche)(TVornVUDIRozAzezav&, const Preenchimento&);
  // The gate for the register; when left null the register is due in every combination.
  bool (*escrito)(const Preenchimento&) = nullptr;
};

bool Desde2014(const Preenchimento& p) { return p.ini >= EncodeDate(2014, 1, 1); }
// 2014-03 starts exactly on the bound and counts as included, while 2013-03 is excluded.
bool DesdeMarco2014(const Preenchimento& p) { return p.ini >= EncodeDate(2014, 3, 1); }
// C860 to C890 are due from May 2015; the 2013-03 and 2014-03 periods fall before it.
bool DesdeMaio2015(const Preenchimento& p) { return p.ini >= EncodeDate(2015, 5, 1); }
// Register 1011 is due from 2020; 2019-12 starts on 2019-12-01 and is excluded.
bool Desde2020(const Preenchimento& p) { return p.ini >= EncodeDate(2020, 1, 1); }
// Compares enumerators by order, so every version from vlVersao310 on through vlVersao320 counts.
bool DesdeVersao310(const Preenchimento& p) { return p.versao >= TVornCodVer::vlVersao310; }
// True for cooperative and cooperative-SCP natures, so it holds for complete files and for reduced
// files from 2019.
bool Cooperativa(const Preenchimento& p) { return Natureza(p) != TVornIndNatPJ::indNatPJSocEmpresariaGeral; }

// Each entry sets the register's required fields in both modes and its optional ones only in the
// complete file. Because Escreve runs these after the block fillers, each child is created after
// its parent from the block filler or from an earlier entry.
const Registro kDemais[] = {
    {"0035", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Gated by DesdeMarco2014; in 2013-03 the test requires 0035 to be absent.
       auto& r = c.Bloco_0.Registro0035New();
       r.COD_SCP = "11111111111111";
       r.DESC_SCP = "TEXTO";
       r.INF_COMP = p.Opc("TEXTO");
     }, DesdeMarco2014},
    {"0111", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // Due only in the complete file, which is the one whose 0110 declares the proportional
       // apportionment method.
       auto& r = c.Bloco_0.Registro0111New();
       r.REC_BRU_NCUM_TRIB_MI = 10.0;
       r.REC_BRU_NCUM_NT_MI = 10.0;
       r.REC_BRU_NCUM_EXP = 10.0;
       r.REC_BRU_CUM = 10.0;
       r.REC_BRU_TOTAL = 10.0;
     }, [](const Preenchimento& p) { return p.completo; }},
    {"0120", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // No gate, so it must be written in all combinations; only its complementary text varies.
       auto& r = c.Bloco_0.Registro0120New();
       r.MES_DISPENSA = "111111";
       r.INF_COMP = p.Opc("TEXTO");
     }},
    {"0145", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The other-activities revenue is set only in the complete file, through the explicit
       // Currency branch.
       auto& r = c.Bloco_0.Registro0145New();
       r.COD_INC_TRIB = "1";
       r.VL_REC_TOT = 10.0;
       r.VL_REC_ATIV = 10.0;
       r.VL_REC_DEMAIS_ATIV = p.completo ? Currency(10) : Currency();
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"0205", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Both dates are the 2nd of the month. The old item code and description are optional.
       auto& r = c.Bloco_0.Registro0205New();
       r.DESCR_ANT_ITEM = p.Opc("TEXTO");
       r.DT_INI = p.ini + 1;
       r.DT_FIM = p.ini + 1;
       r.COD_ANT_ITEM = p.Opc("TEXTO");
     }},
    {"0206", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_0.Registro0206New();
       r.COD_COMB = "TEXTO";
     }},
    {"0208", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The table code comes from the incidence enum; the group and brand are fixed strings.
       auto& r = c.Bloco_0.Registro0208New();
       r.COD_TAB = TVornIndCodIncidencia::codIndTabI;
       r.COD_GRU = "AA";
       r.MARCA_COM = "TEXTO";
     }},
    {"0600", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The cost-center code 10 is what the COD_CCUS fields of F100, F130, 1011, 1101 and 1501
       // use in the complete file.
       auto& r = c.Bloco_0.Registro0600New();
       r.DT_ALT = p.ini + 1;
       r.COD_CCUS = "10";
       r.CCUS = "TEXTO";
     }},
    {"0900", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Every total is 1, and each non-cumulative share is 1.5 only in the complete file, so the
       // reduced file writes 0900 with those shares empty.
       auto& r = c.Bloco_0.Registro0900New();
       r.REC_TOTAL_BLOCO_A = 1;
       r.REC_NRB_BLOCO_A = p.OpcV(1.5);
       r.REC_TOTAL_BLOCO_C = 1;
       r.REC_NRB_BLOCO_C = p.OpcV(1.5);
       r.REC_TOTAL_BLOCO_D = 1;
       r.REC_NRB_BLOCO_D = p.OpcV(1.5);
       r.REC_TOTAL_BLOCO_F = 1;
       r.REC_NRB_BLOCO_F = p.OpcV(1.5);
       r.REC_TOTAL_BLOCO_I = 1;
       r.REC_NRB_BLOCO_I = p.OpcV(1.5);
       r.REC_TOTAL_BLOCO_1 = 1;
       r.REC_NRB_BLOCO_1 = p.OpcV(1.5);
       r.REC_TOTAL_PERIODO = 1;
       r.REC_TOTAL_NRB_PERIODO = p.OpcV(1.5);
     }},
    {"A110", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Created after BlocoA, so by the rule above it goes under the single A100; its text code 1
       // is the one from 0450.
       auto& r = c.Bloco_A.RegistroA110New();
       r.COD_INF = "1";
       r.TXT_COMPL = p.Opc("TEXTO");
     }},
    {"A111", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_A.RegistroA111New();
       r.NUM_PROC = "TEXTO";
     }},
    {"A120", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The payment dates are set only in the complete file and are 0 otherwise.
       auto& r = c.Bloco_A.RegistroA120New();
       r.VL_TOT_SERV = 1.5;
       r.VL_BC_PIS = 1.5;
       r.VL_PIS_IMP = p.OpcV(1.5);
       r.DT_PAG_PIS = p.completo ? p.ini + 1 : 0;
       r.VL_BC_COFINS = 1.5;
       r.VL_COFINS_IMP = p.OpcV(1.5);
       r.DT_PAG_COFINS = p.completo ? p.ini + 1 : 0;
     }},
    {"C111", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // Follows BlocoC, so it belongs under the last C100 that BlocoC created, the NFC-e.
       auto& r = c.Bloco_C.RegistroC111New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C180", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Consolidation dated on the 2nd, covering item 100 with model 55. NCM and EX_IPI are
       // optional.
       auto& r = c.Bloco_C.RegistroC180New();
       r.COD_MOD = "55";
       r.DT_DOC_INI = p.ini + 1;
       r.DT_DOC_FIN = p.ini + 1;
       r.COD_ITEM = "100";
       r.COD_NCM = p.Opc("10063021");
       r.EX_IPI = p.Opc("001");
       r.VL_TOT_ITEM = 10.0;
     }},
    {"C181", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Only CFOP, item value and account type are guaranteed; every tax amount is a Variant that
       // is empty in the reduced file.
       auto& r = c.Bloco_C.RegistroC181New();
       r.CFOP = "5102";
       r.VL_ITEM = 10.0;
       r.VL_DESC = p.OpcV(1.5);
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.QUANT_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS_QUANT = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C185", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_C.RegistroC185New();
       r.CFOP = "5102";
       r.VL_ITEM = 10.0;
       r.VL_DESC = p.OpcV(1.5);
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C188", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_C.RegistroC188New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C190", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Same shape as C180, with reference dates instead of document dates.
       auto& r = c.Bloco_C.RegistroC190New();
       r.COD_MOD = "55";
       r.DT_REF_INI = p.ini + 1;
       r.DT_REF_FIN = p.ini + 1;
       r.COD_ITEM = "100";
       r.COD_NCM = p.Opc("10063021");
       r.EX_IPI = p.Opc("001");
       r.VL_TOT_ITEM = 10.0;
     }},
    {"C191", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The participant CNPJ is the supplier's; the CFOP is numeric here, whereas C181 takes a
       // string.
       auto& r = c.Bloco_C.RegistroC191New();
       r.CNPJ_CPF_PART = kCnpjFornecedor;
       r.CFOP = 5102;
       r.VL_ITEM = 10.0;
       r.VL_DESC = p.OpcV(1.5);
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.QUANT_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS_QUANT = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C195", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_C.RegistroC195New();
       r.CNPJ_CPF_PART = kCnpjFornecedor;
       r.CFOP = 5102;
       r.VL_ITEM = 10.0;
       r.VL_DESC = p.OpcV(1.5);
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       // VL_COFINS uses Currency while the other amounts use OpcV; both stay empty in the reduced
       // file.
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C198", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_C.RegistroC198New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C199", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The import document number is always set; the amounts and drawback number only in the
       // complete file.
       auto& r = c.Bloco_C.RegistroC199New();
       r.NUM_DOC__IMP = "TEXTO";
       r.VL_PIS_IMP = p.completo ? Currency(10) : Currency();
       r.VL_COFINS_IMP = p.completo ? Currency(10) : Currency();
       r.NUM_ACDRAW = p.Opc("TEXTO");
     }},
    {"C380", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The first and last document numbers are 1 in the complete file and 0 otherwise.
       auto& r = c.Bloco_C.RegistroC380New();
       r.COD_MOD = "55";
       r.DT_DOC_INI = p.ini + 1;
       r.DT_DOC_FIN = p.ini + 1;
       r.NUM_DOC_INI = p.completo ? 1 : 0;
       r.NUM_DOC_FIN = p.completo ? 1 : 0;
       r.VL_DOC = 10.0;
       r.VL_DOC_CANC = p.completo ? Currency(10) : Currency();
     }},
    {"C381", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_C.RegistroC381New();
       r.COD_ITEM = "100";
       r.VL_ITEM = 10.0;
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.QUANT_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS_QUANT = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C385", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_C.RegistroC385New();
       r.COD_ITEM = "100";
       r.VL_ITEM = 10.0;
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C395", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Participant, series and subseries are optional, so the reduced file writes C395 with only
       // model, number, date and value.
       auto& r = c.Bloco_C.RegistroC395New();
       r.COD_MOD = "55";
       r.COD_PART = p.Opc("F1");
       r.SER = p.Opc("1");
       r.SUB_SER = p.Opc("TEX");
       r.NUM_DOC = "1";
       r.DT_DOC = p.ini + 1;
       r.VL_DOC = 10.0;
     }},
    {"C396", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Every tax field is filled only in the complete file, so a reduced C396 carries just item,
       // value and nature of credit.
       auto& r = c.Bloco_C.RegistroC396New();
       r.COD_ITEM = "100";
       r.VL_ITEM = 10.0;
       r.VL_DESC = p.completo ? Currency(10) : Currency();
       r.NAT_BC_CRED = TVornNatBcCred::bccAqBensRevenda;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C489", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_C.RegistroC489New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C490", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Dates the consolidation on the 2nd with model 55; it has no optional fields.
       auto& r = c.Bloco_C.RegistroC490New();
       r.DT_DOC_INI = p.ini + 1;
       r.DT_DOC_FIN = p.ini + 1;
       r.COD_MOD = "55";
     }},
    {"C491", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The CFOP is 5102 in the complete file and 0 in the reduced one, the same pattern as C495,
       // F500 to F560, 1101 and 1501.
       auto& r = c.Bloco_C.RegistroC491New();
       r.COD_ITEM = p.Opc("100");
       r.CFOP = p.completo ? 5102 : 0;
       r.VL_ITEM = 10.0;
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.QUANT_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS_QUANT = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C495", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_C.RegistroC495New();
       r.COD_ITEM = p.Opc("100");
       r.CFOP = p.completo ? 5102 : 0;
       r.VL_ITEM = 10.0;
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"C499", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_C.RegistroC499New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C509", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // Placed after BlocoC, whose single C500 is the bill, so the process reference attaches
       // there.
       auto& r = c.Bloco_C.RegistroC509New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C609", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The process reference for the C600 supply, the only C600 in the file.
       auto& r = c.Bloco_C.RegistroC609New();
       r.NUM_PROC = "TEXTO";
     }},
    {"C860", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The SAT header is gated from May 2015, as are its children C870, C880 and C890.
       auto& r = c.Bloco_C.RegistroC860New();
       r.COD_MOD = "55";
       r.DOC_FIM = 1;
       r.DOC_INI = 1;
       r.DT_DOC = p.ini + 1;
       r.NR_SAT = 1;
     }, DesdeMaio2015},
    {"C870", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The item and CFOP are strings here; the item value is always 1.5 and the rest optional.
       auto& r = c.Bloco_C.RegistroC870New();
       r.COD_ITEM = "100";
       r.CFOP = "5102";
       r.VL_ITEM = 1.5;
       r.VL_DESC = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.VL_BC_PIS = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
     }, DesdeMaio2015},
    {"C880", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_C.RegistroC880New();
       r.CFOP = "5102";
       r.VL_ITEM = 1.5;
       r.COD_ITEM = "100";
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       r.ALIQ_PIS_QUANT = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.QUANT_BC_PIS = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.VL_DESC = p.OpcV(1.5);
     }, DesdeMaio2015},
    {"C890", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_C.RegistroC890New();
       r.NUM_PROC = "TEXTO";
     }, DesdeMaio2015},
    {"D111", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The process reference for the D100 CT-e created by BlocoD.
       auto& r = c.Bloco_D.RegistroD111New();
       r.NUM_PROC = "TEXTO";
     }},
    {"D200", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Consolidation for model 57 with one document; subseries and discount are optional.
       auto& r = c.Bloco_D.RegistroD200New();
       r.COD_MOD = "57";
       r.SER = p.Opc("1");
       r.SUB = p.Opc("TEX");
       r.NUM_DOC_INI = 1;
       r.NUM_DOC_FIN = 1;
       r.CFOP = 5102;
       r.DT_REF = p.ini + 1;
       r.VL_DOC = 10.0;
       r.VL_DESC = p.completo ? Currency(10) : Currency();
     }},
    {"D201", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // PIS detail of D200: only the item value is required.
       auto& r = c.Bloco_D.RegistroD201New();
       r.VL_ITEM = 10.0;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D205", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_D.RegistroD205New();
       r.VL_ITEM = 10.0;
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D209", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_D.RegistroD209New();
       r.NUM_PROC = "TEXTO";
     }},
    {"D300", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Model 13 with numeric subseries, which is 1 or 0 as in C600.
       auto& r = c.Bloco_D.RegistroD300New();
       r.COD_MOD = "13";
       r.SER = p.Opc("1");
       r.SUB = p.completo ? 1 : 0;
       r.NUM_DOC_INI = 1;
       r.NUM_DOC_FIN = 1;
       r.CFOP = 5102;
       r.DT_REF = p.ini + 1;
       r.VL_DOC = 10.0;
       r.VL_DESC = p.completo ? Currency(10) : Currency();
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D309", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_D.RegistroD309New();
       r.NUM_PROC = "TEXTO";
     }},
    {"D350", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // A fiscal printer for transport with its own PIS and COFINS values, all optional Variants.
       auto& r = c.Bloco_D.RegistroD350New();
       r.COD_MOD = "2E";
       r.ECF_MOD = "TEXTO";
       r.ECF_FAB = "TEXTO";
       r.DT_DOC = p.ini + 1;
       r.CRO = 1;
       r.CRZ = 1;
       r.NUM_COO_FIN = 1;
       r.GT_FIN = 10.0;
       r.VL_BRT = 10.0;
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.QUANT_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS_QUANT = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D359", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_D.RegistroD359New();
       r.NUM_PROC = "TEXTO";
     }},
    {"D500", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // A second participant document, model 21 under F1; the complete file fills every value and
       // the reduced one leaves them empty.
       auto& r = c.Bloco_D.RegistroD500New();
       r.COD_PART = "F1";
       r.COD_MOD = "21";
       r.SER = p.Opc("1");
       r.SUB = p.completo ? 1 : 0;
       r.NUM_DOC = 1;
       r.DT_DOC = p.ini + 1;
       r.DT_A_P = p.completo ? p.ini + 1 : 0;
       r.VL_DOC = 10.0;
       r.VL_DESC = p.completo ? Currency(10) : Currency();
       r.VL_SERV = 10.0;
       r.VL_SERV_NT = p.completo ? Currency(10) : Currency();
       r.VL_TERC = p.completo ? Currency(10) : Currency();
       r.VL_DA = p.completo ? Currency(10) : Currency();
       r.VL_BC_ICMS = p.completo ? Currency(10) : Currency();
       r.VL_ICMS = p.completo ? Currency(10) : Currency();
       r.COD_INF = p.Opc("1");
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
     }},
    {"D501", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The credit detail of D500 with the same nature of credit base as C396.
       auto& r = c.Bloco_D.RegistroD501New();
       r.CST_PIS = TVornCstPis::stpisOperCredExcRecTribMercInt;
       r.VL_ITEM = 10.0;
       r.NAT_BC_CRED = TVornNatBcCred::bccAqBensRevenda;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D505", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_D.RegistroD505New();
       r.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
       r.VL_ITEM = 10.0;
       r.NAT_BC_CRED = TVornNatBcCred::bccAqBensRevenda;
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D509", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_D.RegistroD509New();
       r.NUM_PROC = "TEXTO";
     }},
    {"D600", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Consolidated supply for model 21 with the same municipality code used in block 0.
       auto& r = c.Bloco_D.RegistroD600New();
       r.COD_MOD = "21";
       r.COD_MUN = 3550308;
       r.SER = p.Opc("1");
       r.SUB = p.completo ? 1 : 0;
       r.QTD_CONS = 1;
       r.DT_DOC_INI = p.ini + 1;
       r.DT_DOC_FIN = p.ini + 1;
       r.VL_DOC = 10.0;
       r.VL_DESC = p.completo ? Currency(10) : Currency();
       r.VL_SERV = 10.0;
       r.VL_SERV_NT = p.completo ? Currency(10) : Currency();
       r.VL_TERC = p.completo ? Currency(10) : Currency();
       r.VL_DA = p.completo ? Currency(10) : Currency();
       r.VL_BC_ICMS = p.completo ? Currency(10) : Currency();
       r.VL_ICMS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
     }},
    {"D601", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Class 1 with an item value of 1.5; every other amount is optional.
       auto& r = c.Bloco_D.RegistroD601New();
       r.COD_CLASS = 1;
       r.VL_ITEM = 1.5;
       r.VL_DESC = p.OpcV(1.5);
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D605", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_D.RegistroD605New();
       r.COD_CLASS = 1;
       r.VL_ITEM = 1.5;
       r.VL_DESC = p.OpcV(1.5);
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"D609", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_D.RegistroD609New();
       r.NUM_PROC = "TEXTO";
     }},
    {"F100", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // A generic operation dated on the 2nd; every tax amount is filled only in the complete
       // file.
       auto& r = c.Bloco_F.RegistroF100New();
       r.COD_PART = p.Opc("F1");
       r.COD_ITEM = p.Opc("100");
       r.DT_OPER = p.ini + 1;
       r.VL_OPER = 10.0;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.NAT_BC_CRED = TVornNatBcCred::bccAqBensRevenda;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.COD_CCUS = p.Opc("10");
       r.DESC_DOC_OPER = p.Opc("TEXTO");
     }},
    {"F111", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_F.RegistroF111New();
       r.NUM_PROC = "TEXTO";
     }},
    {"F129", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_F.RegistroF129New();
       r.NUM_PROC = "TEXTO";
     }},
    {"F130", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Equipment bought for the credit; MES_OPER_AQUIS and IND_ORIG_CRED are optional strings.
       auto& r = c.Bloco_F.RegistroF130New();
       r.NAT_BC_CRED = TVornNatBcCred::bccMaqCredAquisicao;
       r.IDENT_BEM_IMOB = "01";
       r.IND_ORIG_CRED = p.Opc("0");
       r.IND_UTIL_BEM_IMOB = "1";
       r.MES_OPER_AQUIS = p.Opc("1");
       r.VL_OPER_AQUIS = 10.0;
       r.PARC_OPER_NAO_BC_CRED = p.completo ? Currency(10) : Currency();
       r.VL_BC_CRED = 10.0;
       r.IND_NR_PARC = 1;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_CTA = p.Opc("4.1.1.01");
       r.COD_CCUS = p.Opc("10");
       r.DESC_BEM_IMOB = p.Opc("TEXTO");
     }},
    {"F139", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_F.RegistroF139New();
       r.NUM_PROC = "TEXTO";
     }},
    {"F150", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // An opening stock credit; only the imported part and the text fields vary with completo.
       auto& r = c.Bloco_F.RegistroF150New();
       r.NAT_BC_CRED = TVornNatBcCred::bccEstoqueAberturaBens;
       r.VL_TOT_EST = 10.0;
       r.EST_IMP = p.completo ? Currency(10) : Currency();
       r.VL_BC_EST = 10.0;
       r.VL_BC_MEN_EST = 10.0;
       r.ALIQ_PIS = 10.0;
       r.VL_CRED_PIS = 10.0;
       r.ALIQ_COFINS = 10.0;
       r.VL_CRED_COFINS = 10.0;
       r.DESC_EST = p.Opc("TEXTO");
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"F200", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // A real-estate sale to the supplier's CNPJ; accumulated revenue, taxes and percentage
       // appear only in the complete file.
       auto& r = c.Bloco_F.RegistroF200New();
       r.IND_OPER = "01";
       r.UNID_IMOB = "01";
       r.IDENT_EMP = "TEXTO";
       r.DESC_UNID_IMOB = p.Opc("TEXTO");
       r.NUM_CONT = p.Opc("TEXTO");
       r.CPF_CNPJ_ADQU = kCnpjFornecedor;
       r.DT_OPER = p.ini + 1;
       r.VL_TOT_VEND = 10.0;
       r.VL_REC_ACUM = p.completo ? Currency(10) : Currency();
       r.VL_TOT_REC = 10.0;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.PERC_REC_RECEB = p.completo ? Currency(10) : Currency();
       r.IND_NAT_EMP = p.Opc("1");
       r.INF_COMP = p.Opc("TEXTO");
     }},
    {"F205", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // All of its fields are required and set to 10.0 in both modes.
       auto& r = c.Bloco_F.RegistroF205New();
       r.VL_CUS_INC_ACUM_ANT = 10.0;
       r.VL_CUS_INC_PER_ESC = 10.0;
       r.VL_CUS_INC_ACUM = 10.0;
       r.VL_EXC_BC_CUS_INC_ACUM = 10.0;
       r.VL_BC_CUS_INC = 10.0;
       r.ALIQ_PIS = 10.0;
       r.VL_CRED_PIS_ACUM = 10.0;
       r.VL_CRED_PIS_DESC_ANT = 10.0;
       r.VL_CRED_PIS_DESC = 10.0;
       r.VL_CRED_PIS_DESC_FUT = 10.0;
       r.ALIQ_COFINS = 10.0;
       r.VL_CRED_COFINS_ACUM = 10.0;
       r.VL_CRED_COFINS_DESC_ANT = 10.0;
       r.VL_CRED_COFINS_DESC = 10.0;
       r.VL_CRED_COFINS_DESC_FUT = 10.0;
     }},
    {"F210", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The exclusion is the only optional field of this register.
       auto& r = c.Bloco_F.RegistroF210New();
       r.VL_CUS_ORC = 10.0;
       r.VL_EXC = p.completo ? Currency(10) : Currency();
       r.VL_CUS_ORC_AJU = 10.0;
       r.VL_BC_CRED = 10.0;
       r.ALIQ_PIS = 10.0;
       r.VL_CRED_PIS_UTIL = 10.0;
       r.ALIQ_COFINS = 10.0;
       r.VL_CRED_COFINS_UTIL = 10.0;
     }},
    {"F211", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_F.RegistroF211New();
       r.NUM_PROC = "TEXTO";
     }},
    {"F500", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Cash-basis revenue of 10.0; the rest, including model, CFOP and account, only in the
       // complete file.
       auto& r = c.Bloco_F.RegistroF500New();
       r.VL_REC_CAIXA = 10.0;
       r.VL_DESC_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_DESC_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_MOD = p.Opc("55");
       r.CFOP = p.completo ? 5102 : 0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"F510", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The quantity-based sibling of F500, filled the same way.
       auto& r = c.Bloco_F.RegistroF510New();
       r.VL_REC_CAIXA = 10.0;
       r.VL_DESC_PIS = p.completo ? Currency(10) : Currency();
       r.QUANT_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS_QUANT = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_DESC_COFINS = p.completo ? Currency(10) : Currency();
       r.QUANT_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS_QUANT = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_MOD = p.Opc("55");
       r.CFOP = p.completo ? 5102 : 0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"F525", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Every identifier of the receipt is optional; only the two values are required.
       auto& r = c.Bloco_F.RegistroF525New();
       r.VL_REC = 10.0;
       r.CNPJ_CPF = p.Opc(kCnpjFornecedor);
       r.NUM_DOC = p.Opc("1");
       r.COD_ITEM = p.Opc("100");
       r.VL_REC_DET = 10.0;
       r.INFO_COMPL = p.Opc("TEXTO");
       r.COD_CTA = p.Opc("4.1.1.01");
     }},
    {"F550", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Accrual-basis sibling of F500, with the same optional split.
       auto& r = c.Bloco_F.RegistroF550New();
       r.VL_REC_COMP = 10.0;
       r.VL_DESC_PIS = p.completo ? Currency(10) : Currency();
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_DESC_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_MOD = p.Opc("55");
       r.CFOP = p.completo ? 5102 : 0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"F559", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_F.RegistroF559New();
       r.NUM_PROC = "TEXTO";
     }},
    {"F560", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_F.RegistroF560New();
       r.VL_REC_COMP = 10.0;
       r.VL_DESC_PIS = p.completo ? Currency(10) : Currency();
       r.QUANT_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS_QUANT = p.completo ? Currency(10) : Currency();
       r.VL_PIS = p.completo ? Currency(10) : Currency();
       r.VL_DESC_COFINS = p.completo ? Currency(10) : Currency();
       r.QUANT_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS_QUANT = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = p.completo ? Currency(10) : Currency();
       r.COD_MOD = p.Opc("55");
       r.CFOP = p.completo ? 5102 : 0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"F600", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The withholding is dated on the 2nd under the declarant's CNPJ; COD_REC is optional.
       auto& r = c.Bloco_F.RegistroF600New();
       r.DT_RET = p.ini + 1;
       r.VL_BC_RET = 10.0;
       r.VL_RET = 10.0;
       r.COD_REC = p.Opc("TEXT");
       r.CNPJ = kCnpj;
       r.VL_RET_PIS = 10.0;
       r.VL_RET_COFINS = 10.0;
       r.IND_DEC = "0";
     }},
    {"F700", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The deduction amounts are required; base, CNPJ and text are optional.
       auto& r = c.Bloco_F.RegistroF700New();
       r.VL_DED_PIS = 10.0;
       r.VL_DED_COFINS = 10.0;
       r.VL_BC_OPER = p.completo ? Currency(10) : Currency();
       r.CNPJ = p.Opc(kCnpj);
       r.INF_COMP = p.Opc("TEXTO");
     }},
    {"F800", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // A succession event under the supplier's CNPJ; only PER_CRED_CIS varies with completo.
       auto& r = c.Bloco_F.RegistroF800New();
       r.IND_NAT_EVEN = "01";
       r.DT_EVEN = p.ini + 1;
       r.CNPJ_SUCED = kCnpjFornecedor;
       r.PA_CONT_CRED = "111111";
       r.VL_CRED_PIS = 10.0;
       r.VL_CRED_COFINS = 10.0;
       r.PER_CRED_CIS = p.completo ? Currency(10) : Currency();
     }},
    {"I001", [](TVornVUDIRozAzezav& c, const Preenchimento&) { c.Bloco_I.RegistroI001New().IND_MOV = TVornIndMov::imComDados; }, Desde2014},
    {"I010", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_I.RegistroI010New();
       r.CNPJ = kCnpj;
       r.IND_ATIV = 1;
       r.INFO_COMPL = p.Opc("TEXTO");
     }, Desde2014},
    {"I100", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Every amount is 1 in both modes; only the complementary text is optional.
       auto& r = c.Bloco_I.RegistroI100New();
       r.VL_REC = 1;
       r.VL_TOT_DED_GER = 1;
       r.VL_TOT_DED_ESP = 1;
       r.ALIQ_COFINS = 1;
       r.VL_BC_PIS = 1;
       r.ALIQ_PIS = 1;
       r.VL_PIS = 1;
       r.VL_BC_COFINS = 1;
       r.VL_COFINS = 1;
       r.INFO_COMPL = p.Opc("TEXTO");
     }, Desde2014},
    {"I199", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_I.RegistroI199New();
       r.NUM_PROC = "TEXTO";
     }, Desde2014},
    {"I200", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Detail of I100, filled right after it; account and text are optional.
       auto& r = c.Bloco_I.RegistroI200New();
       r.NUM_CAMPO = "AA";
       r.COD_DET = "AAAAA";
       r.DET_VALOR = 1;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }, Desde2014},
    {"I299", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_I.RegistroI299New();
       r.NUM_PROC = "TEXTO";
     }, Desde2014},
    {"I300", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The complement code is always set; the account and text appear only in the complete file.
       auto& r = c.Bloco_I.RegistroI300New();
       r.COD_COMP = "TEXTO";
       r.DET_VALOR = 1;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }, Desde2014},
    {"I399", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       auto& r = c.Bloco_I.RegistroI399New();
       r.NUM_PROC = "TEXTO";
     }, Desde2014},
    {"M110", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The adjustment value is required. Document, description and reference date are set only
       // in the complete file.
       auto& r = c.Bloco_M.RegistroM110New();
       r.VL_AJ = 10.0;
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
     }},
    {"M115", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Detail of the M110 adjustment, with its operation date on the 2nd.
       auto& r = c.Bloco_M.RegistroM115New();
       r.DET_VALOR_AJ = 10.0;
       r.DET_BC_CRED = p.completo ? Currency(10) : Currency();
       r.DET_ALIQ = p.completo ? Currency(10) : Currency();
       r.DT_OPER_AJ = p.ini + 1;
       r.DESC_AJ = p.Opc("TEXTO");
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"M211", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Gated by Cooperativa. It is absent only in reduced files for 2013-03 and 2014-03, where
       // the nature is a general company.
       auto& r = c.Bloco_M.RegistroM211New();
       r.VL_BC_CONT_ANT_EXC_COOP = 10.0;
       r.VL_EXC_COOP_GER = p.completo ? Currency(10) : Currency();
       r.VL_EXC_ESP_COOP = p.completo ? Currency(10) : Currency();
       r.VL_BC_CONT = 10.0;
     }, Cooperativa},
    {"M215", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Gated by DesdeVersao310, as are M615 and 1050, so versions before vlVersao310 must not
       // contain it.
       auto& r = c.Bloco_M.RegistroM215New();
       r.VL_AJ_BC = 10.0;
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ_BC = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.CNPJ = kCnpj;
       r.INFO_COMPL = p.Opc("TEXTO");
     }, DesdeVersao310},
    {"M220", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The PIS contribution adjustment with the same optional split as M110.
       auto& r = c.Bloco_M.RegistroM220New();
       r.VL_AJ = 10.0;
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
     }},
    {"M225", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_M.RegistroM225New();
       r.DET_VALOR_AJ = 10.0;
       r.DET_BC_CRED = p.completo ? Currency(10) : Currency();
       r.DET_ALIQ = p.completo ? Currency(10) : Currency();
       r.DT_OPER_AJ = p.ini + 1;
       r.DESC_AJ = p.Opc("TEXTO");
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"M230", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Deferred contribution under the declarant's CNPJ; the credit code is optional.
       auto& r = c.Bloco_M.RegistroM230New();
       r.CNPJ = kCnpj;
       r.VL_VEND = 10.0;
       r.VL_NAO_RECEB = 10.0;
       r.VL_CONT_DIF = 10.0;
       r.VL_CRED_DIF = p.completo ? Currency(10) : Currency();
       r.COD_CRED = p.Opc("AAA");
     }},
    {"M300", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The period of the deferred contribution is the fixed string used throughout; the receipt
       // date only in the complete file.
       auto& r = c.Bloco_M.RegistroM300New();
       r.VL_CONT_APUR_DIFER = 10.0;
       r.VL_CRED_DESC_DIFER = p.completo ? Currency(10) : Currency();
       r.VL_CONT_DIFER_ANT = 10.0;
       r.PER_APUR = "111111";
       r.DT_RECEB = p.completo ? p.ini + 1 : 0;
     }},
    {"M350", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The payroll contribution, with every field required.
       auto& r = c.Bloco_M.RegistroM350New();
       r.VL_TOT_FOL = 10.0;
       r.VL_EXC_BC = 10.0;
       r.VL_TOT_BC = 10.0;
       r.ALIQ_PIS_FOL = 10.0;
       r.VL_TOT_CONT_FOL = 10.0;
     }},
    {"M500", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS credit with rate and quantity bases as optional Variants.
       auto& r = c.Bloco_M.RegistroM500New();
       r.COD_CRED = "AAA";
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS_QUANT = p.OpcV(1.5);
       r.VL_CRED = 10.0;
       r.VL_AJUS_ACRES = 10.0;
       r.VL_AJUS_REDUC = 10.0;
       r.VL_CRED_DIFER = 10.0;
       r.VL_CRED_DISP = 10.0;
       r.VL_CRED_DESC = p.OpcV(1.5);
       r.SLD_CRED = 10.0;
     }},
    {"M505", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS credit base; every amount in it is an optional Variant.
       auto& r = c.Bloco_M.RegistroM505New();
       r.NAT_BC_CRED = TVornNatBcCred::bccAqBensRevenda;
       r.CST_COFINS = TVornCstCofins::stcofinsOperCredExcRecTribMercInt;
       r.VL_BC_COFINS_TOT = p.OpcV(1.5);
       r.VL_BC_COFINS_CUM = p.OpcV(1.5);
       r.VL_BC_COFINS_NC = p.OpcV(1.5);
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.QUANT_BC_COFINS_TOT = p.OpcV(1.5);
       r.QUANT_BC_COFINS = p.OpcV(1.5);
       r.DESC_CRED = p.Opc("TEXTO");
     }},
    {"M510", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_M.RegistroM510New();
       r.VL_AJ = 10.0;
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
     }},
    {"M515", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_M.RegistroM515New();
       r.DET_VALOR_AJ = 10.0;
       r.DET_BC_CRED = p.completo ? Currency(10) : Currency();
       r.DET_ALIQ = p.completo ? Currency(10) : Currency();
       r.DT_OPER_AJ = p.ini + 1;
       r.DESC_AJ = p.Opc("TEXTO");
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"M611", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS counterpart of M211, under the same Cooperativa gate.
       auto& r = c.Bloco_M.RegistroM611New();
       r.VL_BC_CONT_ANT_EXC_COOP = 10.0;
       r.VL_EXC_COOP_GER = p.completo ? Currency(10) : Currency();
       r.VL_EXC_ESP_COOP = p.completo ? Currency(10) : Currency();
       r.VL_BC_CONT = 10.0;
     }, Cooperativa},
    {"M615", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS counterpart of M215, under the same version gate.
       auto& r = c.Bloco_M.RegistroM615New();
       r.VL_AJ_BC = 10.0;
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ_BC = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.CNPJ = kCnpj;
       r.INFO_COMPL = p.Opc("TEXTO");
     }, DesdeVersao310},
    {"M620", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_M.RegistroM620New();
       r.VL_AJ = 10.0;
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
     }},
    {"M625", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_M.RegistroM625New();
       r.DET_VALOR_AJ = 10.0;
       r.DET_BC_CRED = p.completo ? Currency(10) : Currency();
       r.DET_ALIQ = p.completo ? Currency(10) : Currency();
       r.DT_OPER_AJ = p.ini + 1;
       r.DESC_AJ = p.Opc("TEXTO");
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"M630", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS deferral, filled the same way as M230.
       auto& r = c.Bloco_M.RegistroM630New();
       r.CNPJ = kCnpj;
       r.VL_VEND = 10.0;
       r.VL_NAO_RECEB = 10.0;
       r.VL_CONT_DIF = 10.0;
       r.VL_CRED_DIF = p.completo ? Currency(10) : Currency();
       r.COD_CRED = p.Opc("AAA");
     }},
    {"M700", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_M.RegistroM700New();
       r.VL_CONT_APUR_DIFER = 10.0;
       r.VL_CRED_DESC_DIFER = p.completo ? Currency(10) : Currency();
       r.VL_CONT_DIFER_ANT = 10.0;
       r.PER_APUR = "111111";
       r.DT_RECEB = p.completo ? p.ini + 1 : 0;
     }},
    {"P001", [](TVornVUDIRozAzezav& c, const Preenchimento&) { c.Bloco_P.RegistroP001New().IND_MOV = TVornIndMov::imComDados; }},
    {"P010", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // REG is assigned explicitly on block P registers; the writer decides what reaches the
       // file.
       auto& r = c.Bloco_P.RegistroP010New();
       r.REG = "TEXTO";
       r.CNPJ = kCnpj;
     }},
    {"P100", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Both period dates are the 2nd of the month; exclusions, account and text are optional.
       auto& r = c.Bloco_P.RegistroP100New();
       r.REG = "TEXTO";
       r.DT_INI = p.ini + 1;
       r.DT_FIM = p.ini + 1;
       r.VL_REC_TOT_EST = 10.0;
       r.COD_ATIV_ECON = "TEXTO";
       r.VL_REC_ATIV_ESTAB = 10.0;
       r.VL_EXC = p.completo ? Currency(10) : Currency();
       r.VL_BC_CONT = 10.0;
       r.ALIQ_CONT = 10.0;
       r.VL_CONT_APU = 10.0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.INFO_COMPL = p.Opc("TEXTO");
     }},
    {"P110", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_P.RegistroP110New();
       r.REG = "TEXTO";
       r.NUM_CAMPO = "AA";
       r.COD_DET = p.Opc("TEXTO");
       r.DET_VALOR = 10.0;
       r.INF_COMPL = p.Opc("TEXTO");
     }},
    {"P199", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // Process reference of block P with all three fields set in both modes.
       auto& r = c.Bloco_P.RegistroP199New();
       r.REG = "TEXTO";
       r.NUM_PROC = "TEXTO";
       r.IND_PROC = "1";
     }},
    {"P200", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // Summary of the P contribution with a fixed period and collection code.
       auto& r = c.Bloco_P.RegistroP200New();
       r.REG = "TEXTO";
       r.PER_REF = "111111";
       r.VL_TOT_CONT_APU = 10.0;
       r.VL_TOT_AJ_REDUC = 10.0;
       r.VL_TOT_AJ_ACRES = 10.0;
       r.VL_TOT_CONT_DEV = 10.0;
       r.COD_REC = "AAAAAA";
     }},
    {"P210", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Adjustment of P200 with the usual split: document, description and date only in the
       // complete file.
       auto& r = c.Bloco_P.RegistroP210New();
       r.REG = "TEXTO";
       r.IND_AJ = "0";
       r.VL_AJ = 10.0;
       r.COD_AJ = "AA";
       r.NUM_DOC = p.Opc("1");
       r.DESCR_AJ = p.Opc("TEXTO");
       r.DT_REF = p.completo ? p.ini + 1 : 0;
     }},
    {"1010", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The judgment date is set only in the complete file and is 0 otherwise.
       auto& r = c.Bloco_1.Registro1010New();
       r.NUM_PROC = "TEXTO";
       r.ID_SEC_JUD = "TEXTO";
       r.ID_VARA = "TE";
       r.IND_NAT_ACAO = 1;
       r.DESC_DEC_JUD = p.Opc("TEXTO");
       r.DT_SENT_JUD = p.completo ? p.ini + 1 : 0;
     }},
    {"1011", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Gated by Desde2020, so 2019-12 must not contain it even though that period already has
       // the SCP nature.
       auto& r = c.Bloco_1.Registro1011New();
       r.REG_REF = "AAAA";
       r.CHAVE_DOC = p.Opc("TEXTO");
       r.COD_PART = p.Opc("F1");
       r.COD_ITEM = p.Opc("100");
       r.DT_OPER = p.ini + 1;
       r.VL_OPER = 10.0;
       // The CST codes are plain integers here, not the CST enums that the block C registers use.
       r.CST_PIS = 1;
       r.VL_BC_PIS = p.OpcV(1.5);
       r.ALIQ_PIS = p.OpcV(1.5);
       r.VL_PIS = p.OpcV(1.5);
       r.CST_COFINS = 1;
       r.VL_BC_COFINS = p.OpcV(1.5);
       r.ALIQ_COFINS = p.OpcV(1.5);
       r.VL_COFINS = p.OpcV(1.5);
       r.CST_PIS_SUSP = 1;
       r.VL_BC_PIS_SUSP = p.OpcV(1.5);
       r.ALIQ_PIS_SUSP = p.OpcV(1.5);
       r.VL_PIS_SUSP = p.OpcV(1.5);
       r.CST_COFINS_SUSP = 1;
       r.VL_BC_COFINS_SUSP = p.OpcV(1.5);
       r.ALIQ_COFINS_SUSP = p.OpcV(1.5);
       r.VL_COFINS_SUSP = p.OpcV(1.5);
       r.COD_CTA = p.Opc("4.1.1.01");
       r.COD_CCUS = p.Opc("10");
       r.DESC_DOC_OPER = p.Opc("TEXTO");
     }, Desde2020},
    {"1020", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_1.Registro1020New();
       r.NUM_PROC = "TEXTO";
       r.IND_NAT_ACAO = 1;
       r.DT_DEC_ADM = p.ini + 1;
     }},
    {"1050", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Gated by version 310. All CST adjustment amounts are required; only the receipt number
       // and text are optional.
       auto& r = c.Bloco_1.Registro1050New();
       r.VL_AJ_CST01 = 10.0;
       r.VL_AJ_CST06 = 10.0;
       r.VL_AJ_CST07 = 10.0;
       r.CNPJ = kCnpj;
       r.VL_AJ_CST04 = 10.0;
       r.VL_AJ_CST05 = 10.0;
       r.NUM_REC = p.Opc("TEXTO");
       r.DT_REF = p.ini + 1;
       r.VL_AJ_TOT = 10.0;
       r.VL_AJ_CST99 = 10.0;
       r.INFO_COMPL = p.Opc("TEXTO");
       r.VL_AJ_CST08 = 10.0;
       r.VL_AJ_CST09 = 10.0;
       r.VL_AJ_CST49 = 10.0;
       r.VL_AJ_CST02 = 10.0;
       r.VL_AJ_CST03 = 10.0;
     }, DesdeVersao310},
    {"1100", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // PIS credit control with every carried-over and used amount optional; the core values are
       // required.
       auto& r = c.Bloco_1.Registro1100New();
       r.PER_APU_CRED = 1;
       r.ORIG_CRED = 1;
       r.CNPJ_SUC = p.Opc(kCnpjFornecedor);
       r.COD_CRED = 1;
       r.VL_CRED_APU = 10.0;
       r.VL_CRED_EXT_APU = p.completo ? Currency(10) : Currency();
       r.VL_TOT_CRED_APU = 10.0;
       r.VL_CRED_DESC_PA_ANT = 10.0;
       r.VL_CRED_PER_PA_ANT = p.completo ? Currency(10) : Currency();
       r.VL_CRED_DCOMP_PA_ANT = p.completo ? Currency(10) : Currency();
       r.SD_CRED_DISP_EFD = 10.0;
       r.VL_CRED_DESC_EFD = p.completo ? Currency(10) : Currency();
       r.VL_CRED_PER_EFD = p.completo ? Currency(10) : Currency();
       r.VL_CRED_DCOMP_EFD = p.completo ? Currency(10) : Currency();
       r.VL_CRED_TRANS = p.completo ? Currency(10) : Currency();
       r.VL_CRED_OUT = p.completo ? Currency(10) : Currency();
       r.SLD_CRED_FIM = p.completo ? Currency(10) : Currency();
     }},
    {"1101", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // Chave is computed in both modes, but Opc drops it from the reduced file. The key is built
       // for model 55, series 1, number 1 under the supplier's CNPJ.
       auto& r = c.Bloco_1.Registro1101New();
       r.COD_PART = p.Opc("F1");
       r.COD_ITEM = p.Opc("100");
       r.COD_MOD = p.Opc("55");
       r.SER = p.Opc("1");
       r.SUB_SER = p.Opc("1");
       r.NUM_DOC = p.completo ? 1 : 0;
       r.DT_OPER = p.ini + 1;
       r.CHV_NFE = p.Opc(Chave("55", 1, 1));
       r.VL_OPER = 10.0;
       r.CFOP = p.completo ? 5102 : 0;
       // NAT_BC_CRED is a string here and CST_PIS a plain 53, rather than the enums used
       // elsewhere.
       r.NAT_BC_CRED = "01";
       r.IND_ORIG_CRED = 1;
       r.CST_PIS = 53;
       r.VL_BC_PIS = p.completo ? Currency(10) : Currency();
       r.ALIQ_PIS = p.completo ? Currency(10) : Currency();
       r.VL_PIS = 10.0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.COD_CCUS = p.Opc("10");
       r.DESC_COMPL = p.Opc("TEXTO");
       r.PER_ESCRIT = p.completo ? 1 : 0;
       r.CNPJ = kCnpj;
     }},
    {"1102", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_1.Registro1102New();
       // All three credit shares are optional Variants, so a reduced 1102 line has every value
       // empty.
       r.VL_CRED_PIS_TRIB_MI = p.OpcV(1.5);
       r.VL_CRED_PIS_NT_MI = p.OpcV(1.5);
       r.VL_CRED_PIS_EXP = p.OpcV(1.5);
     }},
    {"1200", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // A contribution from an earlier period; fine, interest and payment date only in the
       // complete file.
       auto& r = c.Bloco_1.Registro1200New();
       r.PER_APUR_ANT = 1;
       r.NAT_CONT_REC = "AA";
       r.VL_CONT_APUR = 10.0;
       r.VL_CRED_PIS_DESC = 10.0;
       r.VL_CONT_DEV = 10.0;
       r.VL_OUT_DED = 10.0;
       r.VL_CONT_EXT = 10.0;
       r.VL_MUL = p.completo ? Currency(10) : Currency();
       r.VL_JUR = p.completo ? Currency(10) : Currency();
       r.DT_RECOL = p.completo ? p.ini + 1 : 0;
     }},
    {"1210", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The declarant's CNPJ with participant F1 as an option; the amounts are required.
       auto& r = c.Bloco_1.Registro1210New();
       r.CNPJ = kCnpj;
       r.COD_PART = p.Opc("F1");
       r.DT_OPER = p.ini + 1;
       r.VL_OPER = 10.0;
       r.VL_BC_PIS = 10.0;
       r.ALIQ_PIS = 10.0;
       r.VL_PIS = 10.0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.DESC_COMPL = p.Opc("TEXTO");
     }},
    {"1220", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // Every field is required; no optional field to vary.
       auto& r = c.Bloco_1.Registro1220New();
       r.PER_APU_CRED = 1;
       r.ORIG_CRED = 1;
       r.COD_CRED = 1;
       r.VL_CRED = 10.0;
     }},
    {"1300", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The withholding control, also fully required in both modes.
       auto& r = c.Bloco_1.Registro1300New();
       r.IND_NAT_RET = 1;
       r.PR_REC_RET = 1;
       r.VL_RET_APU = 10.0;
       r.VL_RET_DED = 10.0;
       r.VL_RET_PER = 10.0;
       r.VL_RET_DCOMP = 10.0;
       r.SLD_RET = 10.0;
     }},
    {"1500", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS mirror of 1100, with the same optional amounts.
       auto& r = c.Bloco_1.Registro1500New();
       r.PER_APU_CRED = 1;
       r.ORIG_CRED = 1;
       r.CNPJ_SUC = p.Opc(kCnpjFornecedor);
       r.COD_CRED = 1;
       r.VL_CRED_APU = 10.0;
       r.VL_CRED_EXT_APU = p.completo ? Currency(10) : Currency();
       r.VL_TOT_CRED_APU = 10.0;
       r.VL_CRED_DESC_PA_ANT = 10.0;
       r.VL_CRED_PER_PA_ANT = p.completo ? Currency(10) : Currency();
       r.VL_CRED_DCOMP_PA_ANT = p.completo ? Currency(10) : Currency();
       r.SD_CRED_DISP_EFD = 10.0;
       r.VL_CRED_DESC_EFD = p.completo ? Currency(10) : Currency();
       r.VL_CRED_PER_EFD = p.completo ? Currency(10) : Currency();
       r.VL_CRED_DCOMP_EFD = p.completo ? Currency(10) : Currency();
       r.VL_CRED_TRANS = p.completo ? Currency(10) : Currency();
       r.VL_CRED_OUT = p.completo ? Currency(10) : Currency();
       r.SLD_CRED_FIM = p.completo ? Currency(10) : Currency();
     }},
    {"1501", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS mirror of 1101, with the same key and plain-integer CST.
       auto& r = c.Bloco_1.Registro1501New();
       r.COD_PART = p.Opc("F1");
       r.COD_ITEM = p.Opc("100");
       r.COD_MOD = p.Opc("55");
       r.SER = p.Opc("1");
       r.SUB_SER = p.Opc("1");
       r.NUM_DOC = p.completo ? 1 : 0;
       r.DT_OPER = p.ini + 1;
       r.CHV_NFE = p.Opc(Chave("55", 1, 1));
       r.VL_OPER = 10.0;
       r.CFOP = p.completo ? 5102 : 0;
       r.NAT_BC_CRED = "01";
       r.IND_ORIG_CRED = 1;
       r.CST_COFINS = 53;
       r.VL_BC_COFINS = p.completo ? Currency(10) : Currency();
       r.ALIQ_COFINS = p.completo ? Currency(10) : Currency();
       r.VL_COFINS = 10.0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.COD_CCUS = p.Opc("10");
       r.DESC_COMPL = p.Opc("TEXTO");
       r.PER_ESCRIT = p.completo ? 1 : 0;
       r.CNPJ = kCnpj;
     }},
    {"1502", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       auto& r = c.Bloco_1.Registro1502New();
       // The COFINS mirror of 1102, all optional Variants.
       r.VL_CRED_COFINS_TRIB_MI = p.OpcV(1.5);
       r.VL_CRED_COFINS_NT_MI = p.OpcV(1.5);
       r.VL_CRED_COFINS_EXP = p.OpcV(1.5);
     }},
    {"1600", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS mirror of 1200.
       auto& r = c.Bloco_1.Registro1600New();
       r.PER_APUR_ANT = 1;
       r.NAT_CONT_REC = "AA";
       r.VL_CONT_APUR = 10.0;
       r.VL_CRED_COFINS_DESC = 10.0;
       r.VL_CONT_DEV = 10.0;
       r.VL_OUT_DED = 10.0;
       r.VL_CONT_EXT = 10.0;
       r.VL_MUL = p.completo ? Currency(10) : Currency();
       r.VL_JUR = p.completo ? Currency(10) : Currency();
       r.DT_RECOL = p.completo ? p.ini + 1 : 0;
     }},
    {"1610", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The COFINS mirror of 1210.
       auto& r = c.Bloco_1.Registro1610New();
       r.CNPJ = kCnpj;
       r.COD_PART = p.Opc("F1");
       r.DT_OPER = p.ini + 1;
       r.VL_OPER = 10.0;
       r.VL_BC_COFINS = 10.0;
       r.ALIQ_COFINS = 10.0;
       r.VL_COFINS = 10.0;
       r.COD_CTA = p.Opc("4.1.1.01");
       r.DESC_COMPL = p.Opc("TEXTO");
     }},
    {"1620", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The COFINS mirror of 1220.
       auto& r = c.Bloco_1.Registro1620New();
       r.PER_APU_CRED = 1;
       r.ORIG_CRED = 1;
       r.COD_CRED = 1;
       r.VL_CRED = 10.0;
     }},
    {"1700", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The COFINS mirror of 1300.
       auto& r = c.Bloco_1.Registro1700New();
       r.IND_NAT_RET = 1;
       r.PR_REC_RET = 1;
       r.VL_RET_APU = 10.0;
       r.VL_RET_DED = 10.0;
       r.VL_RET_PER = 10.0;
       r.VL_RET_DCOMP = 10.0;
       r.SLD_RET = 10.0;
     }},
    {"1800", [](TVornVUDIRozAzezav& c, const Preenchimento& p) {
       // The real-estate withholding dated on the 2nd; financial revenue and collection code are
       // optional.
       auto& r = c.Bloco_1.Registro1800New();
       r.INC_IMOB = "TEXTO";
       r.REC_RECEB_RET = 10.0;
       r.REC_FIN_RET = p.completo ? Currency(10) : Currency();
       r.BC_RET = 10.0;
       r.ALIQ_RET = 10.0;
       r.VL_REC_UNI = 10.0;
       r.DT_REC_UNI = p.ini + 1;
       r.COD_REC = p.Opc("TEXT");
     }},
    {"1809", [](TVornVUDIRozAzezav& c, const Preenchimento&) {
       // The last filler, whose process reference goes under the 1800 just created.
       auto& r = c.Bloco_1.Registro1809New();
       r.NUM_PROC = "TEXTO";
     }},
};

// The file of one version and period, with or without the optional fields.
std::string Escreve(const TempDir& dir, const Preenchimento& p) {
  // A fresh container each call, so nothing from the previous combination carries over.
  TVornVUDIRozAzezav c;
  std::vector<std::string> avisos;
  // Writer errors are collected rather than thrown, and any of them fails the case below.
  c.SetOnError([&](const std::string& m) { avisos.push_back(m); });
  // The container is given the same period as the 0000 header.
  c.SetDT_INI(p.ini);
  c.SetDT_FIN(p.fin);
  // Every call writes to the same path in the shared directory, overwriting the previous
  // combination's file.
  const std::string arquivo = dir.File("efd.txt");
  c.SetArquivo(arquivo);
  // The block fillers run before the table, so every child in kDemais finds its parent already
  // created.
  Bloco0(c, p);
  BlocoA(c, p);
  BlocoC(c, p);
  BlocoD(c, p);
  BlocoF(c, p);
  BlocoM(c, p);
  Bloco1(c, p);
  // Each filler runs in every combination; the gates are checked only against the written file.
  for (const Registro& r : kDemais) r.preenche(c, p);
  // Writes the whole file; any error raised along the way lands in avisos.
  c.SaveFileTXT();
  // gtest evaluates the streamed message only when the check fails, so front() is reached only
  // when avisos holds at least one entry.
  EXPECT_TRUE(avisos.empty()) << avisos.front();
  return arquivo;
}

// Selects the finding kinds that fail the test: file, structure, count and field. Findings of any
// other kind are ignored.
bool DeEstruturaOuCampo(const TAchado& a) {
  return a.Tipo == TTipoAchado::Arquivo || a.Tipo == TTipoAchado::Estrutura || a.Tipo == TTipoAchado::Contagem ||
         a.Tipo == TTipoAchado::Campo;
}

// What the file above fills, each of which must reach the file.
const char* const kPreenchidos[] = {
    "0000", "0001", "0100", "0110", "0140", "0150", "0190", "0200", "0400", "0500", "A010", "A100", "A170",
    "0450", "C010", "C100", "C110", "C120", "C170", "C175", "C400", "C405", "C481", "C485", "C500", "C501", "C505", "C600", "C601", "C605", "D010", "D100",
    "D101", "D105", "F010", "F120", "M100", "M105", "M200", "M205", "M210", "M400", "M410", "M600", "M605",
    "M610", "M800", "M810", "1001", "1900"};

}  // namespace

// Crosses every version from the first up to vlVersao320 with five periods and both fill modes.
// That gives ten files per version, each checked for written registers, gated registers and
// validation findings.
TEST(LayoutWriters, EveryVersionAndPeriodRuleReadsBackClean) {
  TempDir dir;
  // Each period lands on one side of the gates. 2013-03 is before them all, 2014-03 sits on the
  // March 2014 bound, 2019-12 is under SCP but before 2020, and 2020-03 and 2024-03 pass every
  // date gate.
  struct Periodo { int ano, mes; } periodos[] = {{2013, 3}, {2014, 3}, {2019, 12}, {2020, 3}, {2024, 3}};
  // The cast walks every integer from 0 through vlVersao320, so each must be a valid version
  // enumerator.
  for (int v = 0; v <= static_cast<int>(TVornCodVer::vlVersao320); ++v)
    for (const Periodo& per : periodos)
      for (bool completo : {true, false}) {
        // The index becomes the version that is written to 0000 and tested by DesdeVersao310.
        const TVornCodVer versao = static_cast<TVornCodVer>(v);
        // The period always starts on the 1st, which is what the date gates compare against.
        const TDateTime ini = EncodeDate(per.ano, per.mes, 1);
        // Labels every failure in this iteration with version, start date and fill mode, so a
        // failing combination can be told apart.
        SCOPED_TRACE(std::string("COD_VER ") + std::string(Code(versao)) + ", " + ShortDate(ini) +
                     (completo ? ", every field" : ", optional fields empty"));
        // The period runs from the first to the last day of the month; for 2019-12 that is
        // 2019-12-01 to 2019-12-31.
        const Preenchimento p{versao, ini, EndOfTheMonth(ini), completo};
        const std::string arquivo = Escreve(dir, p);
        std::set<std::string> escritos;
        // Takes the four characters after the line's first character as the register code; several
        // C100 lines collapse into one entry.
        for (const std::string& l : FileLines(arquivo)) escritos.insert(l.substr(1, 4));
        // Each register from the block fillers has no gate and must appear in every combination.
        for (const char* reg : kPreenchidos) EXPECT_TRUE(escritos.count(reg)) << reg << " not written";
        for (const Registro& reg : kDemais) {
          // A register is due when it has no gate or its gate accepts this combination.
          const bool devido = !reg.escrito || reg.escrito(p);
          // Fails in both directions, a due register missing or a gated one present, and reports
          // all of them rather than stopping at the first.
          if (devido != (escritos.count(reg.codigo) > 0))
            ADD_FAILURE() << reg.codigo << (devido ? " not written" : " written outside its version or period");
        }
        // Reads the written file back through the file check, independently of the writers.
        const TResultadoValidacao r = ValidaArquivoEfd(arquivo);
        // Each selected finding is reported with its line, register, field and message; other
        // kinds pass.
        for (const TAchado& a : r.Achados)
          if (DeEstruturaOuCampo(a))
            ADD_FAILURE() << "linha " << a.Linha << ", " << a.Reg << ", " << a.Campo << ": " << a.Mensagem;
      }
}

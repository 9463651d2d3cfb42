/*
 * Writes block D of the contribution file. WriteRegistroD001 emits the opening D001 line. Only
 * when IND_MOV is imComDados does it then walk every D010 establishment and write that
 * establishment's documents in the order D100, D200, D300, D350, D500, D600, each document
 * followed at once by its own children. Each writer runs Check on the establishment CNPJ or the
 * document model before building its line with the inherited Line builder. Afterwards it adds the
 * size of the list it walked to the matching counter. Those counters only grow, so they describe
 * one write between CriaRegistros resets. WriteRegistroD990 closes the block with the total held
 * in QTD_LIN_D.
 */
#include "VornEPCBloco_D_Class.h"

#include "FieldChecks.h"

namespace {
// An absent variant amount is written as zero.
double Valor(const Variant& v) { return v.IsEmpty() ? 0.0 : v.ToDouble(); }

// Before July 2012 the layout coded who pays the freight differently.
std::string_view IndFrtAte2012(TVornIndFrt v) {
  // Maps the four listed payer values to the single-digit codes of the earlier layout; for
  // example, tfSemCobrancaFrete becomes "9". Any other value falls to the default and yields an
  // empty view.
  switch (v) {
    case TVornIndFrt::tfPorContaTerceiros: return "0";
    case TVornIndFrt::tfPorContaEmitente: return "1";
    case TVornIndFrt::tfPorContaDestinatario: return "2";
    case TVornIndFrt::tfSemCobrancaFrete: return "9";
    default: return "";
  }
}

// D200 consolidates issued documents only: no cancelled, denied or unused numbers.
std::string_view CodSitD200(TVornCodSit v) {
  // The four statuses that stand for no issued document return an empty view. Every other status
  // keeps the code that Code gives it, which is the same code D100 writes for it.
  switch (v) {
    case TVornCodSit::sdfCancelado:
    case TVornCodSit::sdfExtCancelado:
    case TVornCodSit::sdfDenegado:
    case TVornCodSit::sdfInutilizado: return "";
    default: return Code(v);
  }
}

// Narrower than CodSitD200: only denied and unused numbers lose their code here, so a cancelled
// D500 still writes the code of sdfCancelado.
std::string_view CodSitD500(TVornCodSit v) {
  return v == TVornCodSit::sdfDenegado || v == TVornCodSit::sdfInutilizado ? std::string_view() : Code(v);
}

// True for exactly the four statuses CodSitD200 blanks. WriteRegistroD100 passes the result as the
// second argument of Value for each of its amount fields.
bool SemValores(TVornCodSit v) {
  return v == TVornCodSit::sdfCancelado || v == TVornCodSit::sdfExtCancelado || v == TVornCodSit::sdfDenegado ||
         v == TVornCodSit::sdfInutilizado;
}

// Finds codMod inside a space-separated list; with "21 22" and a model of "22", find returns 3 and
// the model is accepted. The emptiness test comes first because find of an empty string returns 0,
// which would otherwise accept a blank model.
bool ModeloAceito(const std::string& codMod, std::string_view aceitos) {
  return !codMod.empty() && aceitos.find(codMod) != std::string_view::npos;
}
}  // namespace

// The constructor builds the same empty tree that LimpaRegistros rebuilds, so a new object and a
// cleared one start alike.
TBloco_D::TBloco_D() { CriaRegistros(); }

// Replaces D001 and D990 with new objects. This ends every reference handed out earlier by
// RegistroD001(), RegistroD990() or any of the New methods. IND_MOV starts as imSemDados, so until
// a caller changes it the D010 tree is never written.
void TBloco_D::CriaRegistros() {
  registroD001_ = std::make_unique<TRegistroD001>();
  registroD001_->IND_MOV = TVornIndMov::imSemDados;
  registroD990_ = std::make_unique<TRegistroD990>();
  // Each counter restarts at zero because the writers add to it rather than set it.
  RegistroD010Count = 0;
  RegistroD100Count = 0;
  RegistroD101Count = 0;
  RegistroD105Count = 0;
  RegistroD111Count = 0;
  RegistroD200Count = 0;
  RegistroD201Count = 0;
  RegistroD205Count = 0;
  RegistroD209Count = 0;
  RegistroD300Count = 0;
  RegistroD309Count = 0;
  RegistroD350Count = 0;
  RegistroD359Count = 0;
  RegistroD500Count = 0;
  RegistroD501Count = 0;
  RegistroD505Count = 0;
  RegistroD509Count = 0;
  RegistroD600Count = 0;
  RegistroD601Count = 0;
  RegistroD605Count = 0;
  RegistroD609Count = 0;
}

// Also empties the inherited Conteudo, which CriaRegistros leaves untouched.
void TBloco_D::LimpaRegistros() {
  CriaRegistros();
  Conteudo.clear();
}

// Takes the period start from the attached block 0 when there is one, and from this block's own
// DT_INI otherwise. The comparison is strict: a start on the cutoff day itself gives false, and
// any earlier day gives true.
bool TBloco_D::AntesDeJulho2012() const {
  const TDateTime inicio = Bloco_0 ? Bloco_0->DT_INI : DT_INI;
  return inicio < EncodeDate(2012, 7, 1);
}

void TBloco_D::WriteRegistroD001() {
  // The enum is cast to int, so the line carries its underlying number.
  Line("D001").Int(static_cast<int>(registroD001_->IND_MOV)).Add();
  // Only imComDados lets the establishments through; with any other value this call writes the
  // D001 line alone.
  if (registroD001_->IND_MOV == TVornIndMov::imComDados) WriteRegistroD010();
}

void TBloco_D::WriteRegistroD010() {
  // Each establishment is validated and written, then all its documents are written before the
  // next D010 begins, so the lines of two establishments never interleave.
  for (const auto& r : registroD001_->RegistroD010) {
    Check(ValidaCNPJ(r.CNPJ), "(D-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ);
    Line("D010").Text(r.CNPJ, 14).Add();
    WriteRegistroD100(r);
    WriteRegistroD200(r);
    WriteRegistroD300(r);
    WriteRegistroD350(r);
    WriteRegistroD500(r);
    WriteRegistroD600(r);
  }
  // Adds the number of D010 records walked, after all of their descendants have been written and
  // counted.
  RegistroD010Count += registroD001_->RegistroD010.Count();
}

void TBloco_D::WriteRegistroD100(const TRegistroD010& rD010) {
  // Computed once before the loop, since every D100 in the file shares the same period start.
  const bool ate2012 = AntesDeJulho2012();
  for (const auto& r : rD010.RegistroD100) {
    // The same list of accepted models guards D200.
    Check(ModeloAceito(r.COD_MOD, "07 08 8B 09 10 11 26 27 57"), "(D-100) O Modelo do Documento \"%s\" é inválido!",
          r.COD_MOD);
    // Unlike C100, a cancelled transport document keeps its data; only its zeros stay empty.
    const bool nulo = SemValores(r.COD_SIT);
    // IND_FRT switches code tables by period. When ate2012 is true, IndFrtAte2012 turns
    // tfPorContaTerceiros into "0". Otherwise Code(r.IND_FRT) supplies the current code.
    Line("D100")
        .Text(r.IND_OPER)
        .Code(r.IND_EMIT)
        .Text(r.COD_PART)
        .Text(r.COD_MOD)
        .Code(r.COD_SIT)
        .Text(r.SER)
        .Text(r.SUB)
        .Text(r.NUM_DOC)
        .Text(r.CHV_CTE)
        .Date(r.DT_DOC)
        .Date(r.DT_A_P)
        .Text(r.TP_CT_e)
        .Text(r.CHV_CTE_REF)
        .Value(r.VL_DOC, nulo)
        .Value(r.VL_DESC, nulo)
        .Code(ate2012 ? IndFrtAte2012(r.IND_FRT) : Code(r.IND_FRT))
        .Value(r.VL_SERV, nulo)
        .Value(r.VL_BC_ICMS, nulo)
        .Value(r.VL_ICMS, nulo)
        .Value(r.VL_NT, nulo)
        .Text(r.COD_INF)
        .Text(r.COD_CTA)
        .Add();
    // Children follow their D100 line in the order D101, D105, D111. D111 goes through the shared
    // WriteProcessos together with its own counter.
    WriteRegistroD101(r);
    WriteRegistroD105(r);
    WriteProcessos("D111", r.RegistroD111, RegistroD111Count);
  }
  RegistroD100Count += rD010.RegistroD100.Count();
}

void TBloco_D::WriteRegistroD101(const TRegistroD100& rD100) {
  for (const auto& r : rD100.RegistroD101) {
    Line("D101")
        .Code(r.IND_NAT_FRT)
        .Value(r.VL_ITEM)
        .Code(r.CST_PIS)
        .Code(r.NAT_BC_CRED)
        .Value(r.VL_BC_PIS)
        .Dec(r.ALIQ_PIS, 4)
        .Value(r.VL_PIS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD101Count += rD100.RegistroD101.Count();
}

void TBloco_D::WriteRegistroD105(const TRegistroD100& rD100) {
  for (const auto& r : rD100.RegistroD105) {
    Line("D105")
        .Code(r.IND_NAT_FRT)
        .Value(r.VL_ITEM)
        .Code(r.CST_COFINS)
        .Code(r.NAT_BC_CRED)
        .Value(r.VL_BC_COFINS)
        .Dec(r.ALIQ_COFINS, 4)
        .Value(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD105Count += rD100.RegistroD105.Count();
}

void TBloco_D::WriteRegistroD200(const TRegistroD010& rD010) {
  for (const auto& r : rD010.RegistroD200) {
    Check(ModeloAceito(r.COD_MOD, "07 08 8B 09 10 11 26 27 57"), "(D-200) O Modelo do Documento \"%s\" é inválido!",
          r.COD_MOD);
    // COD_SIT passes through CodSitD200, so a cancelled, denied or unused range writes an empty
    // situation field. Its amounts use the one-argument Value, with no nulo flag as in D100.
    Line("D200")
        .Text(r.COD_MOD)
        .Code(CodSitD200(r.COD_SIT))
        .Text(r.SER)
        .Text(r.SUB)
        .Int(r.NUM_DOC_INI, 9)
        .Int(r.NUM_DOC_FIN, 9)
        .Int(r.CFOP, 4)
        .Date(r.DT_REF)
        .Value(r.VL_DOC)
        .Value(r.VL_DESC)
        .Add();
    // D201, D205 and D209 follow each D200 line in that order.
    WriteRegistroD201(r);
    WriteRegistroD205(r);
    WriteProcessos("D209", r.RegistroD209, RegistroD209Count);
  }
  RegistroD200Count += rD010.RegistroD200.Count();
}

void TBloco_D::WriteRegistroD201(const TRegistroD200& rD200) {
  for (const auto& r : rD200.RegistroD201) {
    Line("D201")
        .Code(r.CST_PIS)
        .Value(r.VL_ITEM)
        .Value(r.VL_BC_PIS)
        .Dec(r.ALIQ_PIS, 4)
        .Value(r.VL_PIS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD201Count += rD200.RegistroD201.Count();
}

void TBloco_D::WriteRegistroD205(const TRegistroD200& rD200) {
  for (const auto& r : rD200.RegistroD205) {
    Line("D205")
        .Code(r.CST_COFINS)
        .Value(r.VL_ITEM)
        .Value(r.VL_BC_COFINS)
        .Dec(r.ALIQ_COFINS, 4)
        .Value(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD205Count += rD200.RegistroD205.Count();
}

void TBloco_D::WriteRegistroD300(const TRegistroD010& rD010) {
  for (const auto& r : rD010.RegistroD300) {
    // Accepts a different model list from D100 and D200. A D300 line carries its PIS and COFINS
    // figures itself, so its only child is D309.
    Check(ModeloAceito(r.COD_MOD, "13 14 15 16 18"), "(D-300) O Modelo do Documento \"%s\" é inválido!", r.COD_MOD);
    Line("D300")
        .Text(r.COD_MOD)
        .Text(r.SER)
        .Int(r.SUB, 0, true)
        .Int(r.NUM_DOC_INI, 6)
        .Int(r.NUM_DOC_FIN, 6)
        .Int(r.CFOP, 4)
        .Date(r.DT_REF)
        .Value(r.VL_DOC)
        .Value(r.VL_DESC)
        .Code(r.CST_PIS)
        .Value(r.VL_BC_PIS)
        .Dec(r.ALIQ_PIS, 4)
        .Value(r.VL_PIS)
        .Code(r.CST_COFINS)
        .Value(r.VL_BC_COFINS)
        .Dec(r.ALIQ_COFINS, 4)
        .Value(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
    WriteProcessos("D309", r.RegistroD309, RegistroD309Count);
  }
  RegistroD300Count += rD010.RegistroD300.Count();
}

void TBloco_D::WriteRegistroD350(const TRegistroD010& rD010) {
  for (const auto& r : rD010.RegistroD350) {
    // Accepts 2E along with four of D300's models, and does not accept 18.
    Check(ModeloAceito(r.COD_MOD, "2E 13 14 15 16"), "(D-350) O Modelo do Documento \"%s\" é inválido!", r.COD_MOD);
    // GT_FIN and VL_BRT are written with two decimals. The rates take four decimals and the
    // quantity bases three.
    Line("D350")
        .Text(r.COD_MOD)
        .Text(r.ECF_MOD)
        .Text(r.ECF_FAB)
        .Date(r.DT_DOC)
        .Int(r.CRO, 3)
        .Int(r.CRZ, 6)
        .Int(r.NUM_COO_FIN, 6)
        .Dec(r.GT_FIN, 2)
        .Dec(r.VL_BRT, 2)
        .Code(r.CST_PIS)
        .VExt(r.VL_BC_PIS)
        .VDec(r.ALIQ_PIS, 4)
        .VDec(r.QUANT_BC_PIS, 3)
        .VDec(r.ALIQ_PIS_QUANT, 4)
        .VExt(r.VL_PIS)
        .Code(r.CST_COFINS)
        .VExt(r.VL_BC_COFINS)
        .VDec(r.ALIQ_COFINS, 4)
        .VDec(r.QUANT_BC_COFINS, 3)
        .VDec(r.ALIQ_COFINS_QUANT, 4)
        .VExt(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
    WriteProcessos("D359", r.RegistroD359, RegistroD359Count);
  }
  RegistroD350Count += rD010.RegistroD350.Count();
}

void TBloco_D::WriteRegistroD500(const TRegistroD010& rD010) {
  for (const auto& r : rD010.RegistroD500) {
    // D500 and D600 both accept only models 21 and 22.
    Check(ModeloAceito(r.COD_MOD, "21 22"), "(D-500) O Modelo do Documento \"%s\" é inválido!", r.COD_MOD);
    // Every amount here uses the one-argument Value, including VL_PIS and VL_COFINS, so a
    // cancelled D500 that keeps its situation code also keeps its amounts.
    Line("D500")
        .Code(r.IND_OPER)
        .Code(r.IND_EMIT)
        .Text(r.COD_PART)
        .Text(r.COD_MOD)
        .Code(CodSitD500(r.COD_SIT))
        .Text(r.SER)
        .Int(r.SUB, 3)
        .Int(r.NUM_DOC, 9)
        .Date(r.DT_DOC)
        .Date(r.DT_A_P)
        .Value(r.VL_DOC)
        .Value(r.VL_DESC)
        .Value(r.VL_SERV)
        .Value(r.VL_SERV_NT)
        .Value(r.VL_TERC)
        .Value(r.VL_DA)
        .Value(r.VL_BC_ICMS)
        .Value(r.VL_ICMS)
        .Text(r.COD_INF)
        .Value(r.VL_PIS)
        .Value(r.VL_COFINS)
        .Add();
    // D501, D505 and D509 follow each D500 line in that order.
    WriteRegistroD501(r);
    WriteRegistroD505(r);
    WriteProcessos("D509", r.RegistroD509, RegistroD509Count);
  }
  RegistroD500Count += rD010.RegistroD500.Count();
}

void TBloco_D::WriteRegistroD501(const TRegistroD500& rD500) {
  for (const auto& r : rD500.RegistroD501) {
    Line("D501")
        .Code(r.CST_PIS)
        .Value(r.VL_ITEM)
        .Code(r.NAT_BC_CRED)
        .Value(r.VL_BC_PIS)
        .Dec(r.ALIQ_PIS, 4)
        .Value(r.VL_PIS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD501Count += rD500.RegistroD501.Count();
}

void TBloco_D::WriteRegistroD505(const TRegistroD500& rD500) {
  for (const auto& r : rD500.RegistroD505) {
    Line("D505")
        .Code(r.CST_COFINS)
        .Value(r.VL_ITEM)
        .Code(r.NAT_BC_CRED)
        .Value(r.VL_BC_COFINS)
        .Dec(r.ALIQ_COFINS, 4)
        .Value(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD505Count += rD500.RegistroD505.Count();
}

void TBloco_D::WriteRegistroD600(const TRegistroD010& rD010) {
  for (const auto& r : rD010.RegistroD600) {
    Check(ModeloAceito(r.COD_MOD, "21 22"), "(D-600) O Modelo do Documento \"%s\" é inválido!", r.COD_MOD);
    // Covers DT_DOC_INI to DT_DOC_FIN in one line and, unlike D500, has no participant or
    // situation field.
    Line("D600")
        .Text(r.COD_MOD)
        .Int(r.COD_MUN, 7)
        .Text(r.SER)
        .Int(r.SUB, 0, true)
        .Code(r.IND_REC)
        .Int(r.QTD_CONS, 10)
        .Date(r.DT_DOC_INI)
        .Date(r.DT_DOC_FIN)
        .Value(r.VL_DOC)
        .Value(r.VL_DESC)
        .Value(r.VL_SERV)
        .Value(r.VL_SERV_NT)
        .Value(r.VL_TERC)
        .Value(r.VL_DA)
        .Value(r.VL_BC_ICMS)
        .Value(r.VL_ICMS)
        .Value(r.VL_PIS)
        .Value(r.VL_COFINS)
        .Add();
    WriteRegistroD601(r);
    WriteRegistroD605(r);
    WriteProcessos("D609", r.RegistroD609, RegistroD609Count);
  }
  RegistroD600Count += rD010.RegistroD600.Count();
}

void TBloco_D::WriteRegistroD601(const TRegistroD600& rD600) {
  for (const auto& r : rD600.RegistroD601) {
    // VL_PIS is the only field converted through Valor, so an empty VL_PIS reaches Ext as 0.0. The
    // other amounts go to VExt unchanged.
    Line("D601")
        .Int(r.COD_CLASS, 4)
        .VExt(r.VL_ITEM)
        .VExt(r.VL_DESC)
        .Code(r.CST_PIS)
        .VExt(r.VL_BC_PIS)
        .VDec(r.ALIQ_PIS, 4)
        .Ext(Valor(r.VL_PIS))
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD601Count += rD600.RegistroD601.Count();
}

void TBloco_D::WriteRegistroD605(const TRegistroD600& rD600) {
  for (const auto& r : rD600.RegistroD605) {
    // Mirrors D601 for COFINS, except that VL_COFINS also goes to VExt as stored.
    Line("D605")
        .Int(r.COD_CLASS, 4)
        .VExt(r.VL_ITEM)
        .VExt(r.VL_DESC)
        .Code(r.CST_COFINS)
        .VExt(r.VL_BC_COFINS)
        .VDec(r.ALIQ_COFINS, 4)
        .VExt(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
  }
  RegistroD605Count += rD600.RegistroD605.Count();
}

void TBloco_D::WriteRegistroD990() {
  // The closing line counts itself.
  ++registroD990_->QTD_LIN_D;
  // Built with AppendText and AppendInteger rather than through Line. The number printed is
  // whatever QTD_LIN_D had reached, plus the increment above.
  std::string line;
  AppendText(line, "D990");
  AppendInteger(line, registroD990_->QTD_LIN_D);
  Add(std::move(line), true);
}

std::vector<TRegisterCount> TBloco_D::ContagemRegistros() const {
  // Lists the count of each record from D010 to D609 in layout order, leaving out D001 and D990.
  // Each value reflects only the writes made since the last CriaRegistros.
  return {{"D010", RegistroD010Count}, {"D100", RegistroD100Count}, {"D101", RegistroD101Count}, {"D105", RegistroD105Count}, {"D111", RegistroD111Count}, {"D200", RegistroD200Count}, {"D201", RegistroD201Count}, {"D205", RegistroD205Count}, {"D209", RegistroD209Count}, {"D300", RegistroD300Count}, {"D309", RegistroD309Count}, {"D350", RegistroD350Count}, {"D359", RegistroD359Count}, {"D500", RegistroD500Count}, {"D501", RegistroD501Count}, {"D505", RegistroD505Count}, {"D509", RegistroD509Count}, {"D600", RegistroD600Count}, {"D601", RegistroD601Count}, {"D605", RegistroD605Count}, {"D609", RegistroD609Count}};
}

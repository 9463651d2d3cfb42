// Block C writer: creation, the opening and establishment registers with their incremental
// writing, and the document families C100, C180 and C190.
#include "VornEPCBloco_C_Class.h"

#include <stdexcept>

#include "FieldChecks.h"

// Builds the empty tree at once, so RegistroC001() and RegistroC990() can be dereferenced from
// construction on.
TBloco_C::TBloco_C() { CriaRegistros(); }

// Replaces both roots with fresh objects, which destroys the previous tree with every child list
// under it. References obtained earlier from the accessors or creators no longer point to live
// records. IND_MOV starts as imSemDados, so until a caller sets imComDados the opening pass writes
// only the C001 line.
void TBloco_C::CriaRegistros() {
  registroC001_ = std::make_unique<TRegistroC001>();
  registroC001_->IND_MOV = TVornIndMov::imSemDados;
  registroC990_ = std::make_unique<TRegistroC990>();
  // Every counter returns to zero. RegistroC010Count doubles as the resume index of
  // WriteRegistroC010, so a stale value would skip the new tree's first establishments.
  RegistroC010Count = RegistroC100Count = RegistroC110Count = RegistroC111Count = RegistroC120Count = 0;
  RegistroC170Count = RegistroC175Count = RegistroC180Count = RegistroC181Count = RegistroC185Count = 0;
  RegistroC188Count = RegistroC190Count = RegistroC191Count = RegistroC195Count = RegistroC198Count = 0;
  RegistroC199Count = RegistroC380Count = RegistroC381Count = RegistroC385Count = RegistroC395Count = 0;
  RegistroC396Count = RegistroC400Count = RegistroC405Count = RegistroC481Count = RegistroC485Count = 0;
  RegistroC489Count = RegistroC490Count = RegistroC491Count = RegistroC495Count = RegistroC499Count = 0;
  RegistroC500Count = RegistroC501Count = RegistroC505Count = RegistroC509Count = RegistroC600Count = 0;
  RegistroC601Count = RegistroC605Count = RegistroC609Count = RegistroC800Count = RegistroC810Count = 0;
  RegistroC820Count = RegistroC830Count = RegistroC860Count = RegistroC870Count = RegistroC880Count = 0;
  RegistroC890Count = 0;
}

// Besides resetting the tree and counters, this drops the lines already accumulated in Conteudo,
// so the next generation starts with an empty block.
void TBloco_C::LimpaRegistros() {
  CriaRegistros();
  Conteudo.clear();
}

// ---- parents of the creators ----

TRegistroC010& TBloco_C::UltimoC010(const char* child) {
  // The parent lookup behind every creator: Last picks the newest C010 and receives the text
  // SemPai builds from the child and parent names. The other Ultimo helpers all start from here,
  // so new records always land under the most recent establishment.
  return registroC001_->RegistroC010.Last(SemPai(child, "C010").c_str());
}
TRegistroC100& TBloco_C::UltimoC100(const char* child) {
  return UltimoC010(child).RegistroC100.Last(SemPai(child, "C100").c_str());
}
TRegistroC180& TBloco_C::UltimoC180(const char* child) {
  return UltimoC010(child).RegistroC180.Last(SemPai(child, "C180").c_str());
}
TRegistroC190& TBloco_C::UltimoC190(const char* child) {
  return UltimoC010(child).RegistroC190.Last(SemPai(child, "C190").c_str());
}
TRegistroC380& TBloco_C::UltimoC380(const char* child) {
  return UltimoC010(child).RegistroC380.Last(SemPai(child, "C380").c_str());
}
TRegistroC395& TBloco_C::UltimoC395(const char* child) {
  return UltimoC010(child).RegistroC395.Last(SemPai(child, "C395").c_str());
}
TRegistroC400& TBloco_C::UltimoC400(const char* child) {
  return UltimoC010(child).RegistroC400.Last(SemPai(child, "C400").c_str());
}
TRegistroC405& TBloco_C::UltimoC405(const char* child) {
  // Two levels below C010: the C405 is taken from the newest C400 of the newest establishment,
  // never from an earlier C400.
  return UltimoC400(child).RegistroC405.Last(SemPai(child, "C405").c_str());
}
TRegistroC490& TBloco_C::UltimoC490(const char* child) {
  return UltimoC010(child).RegistroC490.Last(SemPai(child, "C490").c_str());
}
TRegistroC500& TBloco_C::UltimoC500(const char* child) {
  return UltimoC010(child).RegistroC500.Last(SemPai(child, "C500").c_str());
}
TRegistroC600& TBloco_C::UltimoC600(const char* child) {
  return UltimoC010(child).RegistroC600.Last(SemPai(child, "C600").c_str());
}
TRegistroC800& TBloco_C::UltimoC800(const char* child) {
  return UltimoC010(child).RegistroC800.Last(SemPai(child, "C800").c_str());
}
TRegistroC860& TBloco_C::UltimoC860(const char* child) {
  return UltimoC010(child).RegistroC860.Last(SemPai(child, "C860").c_str());
}

TVornCodVer TBloco_C::Versao() const {
  // Every call reads the layout version from the 0000 record of Bloco_0; without Bloco_0 it throws
  // std::logic_error.
  if (!Bloco_0) throw std::logic_error("Bloco C sem referência ao bloco 0: a versão do leiaute é desconhecida");
  return Bloco_0->Registro0000().COD_VER;
}

// ---- opening, establishment, closing ----

void TBloco_C::WriteRegistroC001() {
  // QTD_LIN_C, exposed as QtdLin, is the first-call marker. While it is zero the C001 line is
  // added; once lines of this block are counted, later calls skip straight to the establishments.
  if (registroC990_->QTD_LIN_C == 0) Line("C001").Int(static_cast<int>(registroC001_->IND_MOV)).Add();
  // Establishments are written only when IND_MOV is imComDados, even if C010 records were created.
  if (registroC001_->IND_MOV != TVornIndMov::imComDados) return;
  WriteRegistroC010(*registroC001_);
}

// Example: a first call with 2 establishments has k=0 and n=2, writes both C010 lines with their
// children and stores 2. Suppose C100 records are then added under the second C010 and a third
// C010 is created. The next call has k=2 and n=3: it first flushes the new C100 of lista[1], then
// writes the third C010 with its children and stores 3.
void TBloco_C::WriteRegistroC010(TRegistroC001& c001) {
  TRegistroC010List& lista = c001.RegistroC010;
  const int n = lista.Count();
  const int k = RegistroC010Count;
  if (k < n) {
    // What the previous establishment gained since the last pass goes out before the next C010.
    if (k > 0) WriteFilhosC010(lista[k - 1]);
    for (int i = k; i < n; ++i) {
      TRegistroC010& r = lista[i];
      // The CNPJ is validated before its C010 line is added, and the message carries the rejected
      // value through the %s placeholder.
      Check(ValidaCNPJ(r.CNPJ), "(C-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ);
      Line("C010").Text(r.CNPJ, 14).Code(r.IND_ESCRI).Add();
      WriteFilhosC010(r);
    }
    RegistroC010Count = n;
    return;
  }
  // Every establishment is already in the file: continue below the last one with what the
  // extraction added since (the lists under it were emptied by the previous pass).
  if (k > 0) WriteFilhosC010(lista[k - 1]);
}

// C800 has no line format in the layouts this program writes; the CF-e SAT go out as C860.
bool TBloco_C::ComC860() const { return DT_INI >= EncodeDate(2015, 5, 1); }

// Looks only at the lists currently held, which each write pass empties, so after a pass it is
// false until new records arrive. C860 records count only when ComC860 allows them to be written.
bool TBloco_C::TemRegistros() const {
  return Algum(registroC001_->RegistroC010, [this](const TRegistroC010& r) {
    return r.RegistroC100.Count() + r.RegistroC180.Count() + r.RegistroC190.Count() + r.RegistroC380.Count() +
               r.RegistroC395.Count() + r.RegistroC400.Count() + r.RegistroC490.Count() + r.RegistroC500.Count() +
               r.RegistroC600.Count() > 0 ||
           (ComC860() && r.RegistroC860.Count() > 0);
  });
}

// Every writer called here clears its own list after writing, so calling this again for the same
// C010 writes only what was added since. Before the cutoff date C860 is skipped entirely and its
// records stay in the list.
void TBloco_C::WriteFilhosC010(TRegistroC010& c010) {
  WriteRegistroC100(c010);
  WriteRegistroC180(c010);
  WriteRegistroC190(c010);
  WriteRegistroC380(c010);
  WriteRegistroC395(c010);
  WriteRegistroC400(c010);
  WriteRegistroC490(c010);
  WriteRegistroC500(c010);
  WriteRegistroC600(c010);
  if (ComC860()) WriteRegistroC860(c010);
}

void TBloco_C::WriteRegistroC990() {
  // The closing line counts itself.
  ++registroC990_->QTD_LIN_C;
  std::string line;
  AppendText(line, "C990");
  // Example: if 57 lines of the block were counted before this call, the closing line carries 58.
  AppendInteger(line, registroC990_->QTD_LIN_C);
  Add(std::move(line), true);
}

// Reports the running totals in layout order. They accumulate across incremental passes, so
// reading them mid-generation gives what has been written so far, not what the tree holds.
std::vector<TRegisterCount> TBloco_C::ContagemRegistros() const {
  return {{"C010", RegistroC010Count}, {"C100", RegistroC100Count}, {"C110", RegistroC110Count},
          {"C111", RegistroC111Count}, {"C120", RegistroC120Count}, {"C170", RegistroC170Count},
          {"C175", RegistroC175Count}, {"C180", RegistroC180Count}, {"C181", RegistroC181Count},
          {"C185", RegistroC185Count}, {"C188", RegistroC188Count}, {"C190", RegistroC190Count},
          {"C191", RegistroC191Count}, {"C195", RegistroC195Count}, {"C198", RegistroC198Count},
          {"C199", RegistroC199Count}, {"C380", RegistroC380Count}, {"C381", RegistroC381Count},
          {"C385", RegistroC385Count}, {"C395", RegistroC395Count}, {"C396", RegistroC396Count},
          {"C400", RegistroC400Count}, {"C405", RegistroC405Count}, {"C481", RegistroC481Count},
          {"C485", RegistroC485Count}, {"C489", RegistroC489Count}, {"C490", RegistroC490Count},
          {"C491", RegistroC491Count}, {"C495", RegistroC495Count}, {"C499", RegistroC499Count},
          {"C500", RegistroC500Count}, {"C501", RegistroC501Count}, {"C505", RegistroC505Count},
          {"C509", RegistroC509Count}, {"C600", RegistroC600Count}, {"C601", RegistroC601Count},
          {"C605", RegistroC605Count}, {"C609", RegistroC609Count}, {"C860", RegistroC860Count},
          {"C870", RegistroC870Count}, {"C880", RegistroC880Count}, {"C890", RegistroC890Count}};
}

// ---- C100: individual documents ----

namespace {
// True for sdfCancelado, sdfExtCancelado, sdfDenegado and sdfInutilizado; every other situation
// keeps its values.
bool SemValores(TVornCodSit sit) {
  return sit == TVornCodSit::sdfCancelado || sit == TVornCodSit::sdfExtCancelado ||
         sit == TVornCodSit::sdfDenegado || sit == TVornCodSit::sdfInutilizado;
}

// A cancelled, denied or unused number carries no participant, dates or values.
void LimpaDocumento(TRegistroC100& r) {
  r.COD_PART.clear();
  r.DT_DOC = r.DT_E_S = 0;
  r.VL_DOC = r.VL_DESC = r.VL_ABAT_NT = r.VL_MERC = Currency();
  r.VL_FRT = r.VL_SEG = r.VL_OUT_DA = r.VL_BC_ICMS = r.VL_ICMS = r.VL_BC_ICMS_ST = r.VL_ICMS_ST = Currency();
  r.VL_IPI = r.VL_PIS = r.VL_COFINS = r.VL_PIS_ST = r.VL_COFINS_ST = Currency();
  r.IND_PGTO = TVornIndPgto::tpNenhum;
  r.IND_FRT = TVornIndFrt::tfNenhum;
  // The access key is kept for the other three situations and cleared only for sdfInutilizado.
  if (r.COD_SIT == TVornCodSit::sdfInutilizado) r.CHV_NFE.clear();
}
}  // namespace

void TBloco_C::WriteRegistroC100(TRegistroC010& c010) {
  // Layouts before July 2012 code "no payment" as 9.
  const bool pgtoAntigo = DT_INI < EncodeDate(2012, 7, 1);
  for (auto& r : c010.RegistroC100) {
    // The record is cleared in place before its line is built, so the tree itself loses those
    // values. Each value field then receives vazio as its flag.
    const bool vazio = SemValores(r.COD_SIT);
    if (vazio) LimpaDocumento(r);
    // Example: with DT_INI before the cutoff and IND_PGTO equal to tpSemPagamento the field is
    // written as 9; in every other case Code gives the field text.
    const std::string_view indPgto =
        pgtoAntigo && r.IND_PGTO == TVornIndPgto::tpSemPagamento ? "9" : Code(r.IND_PGTO);
    Line("C100")
        .Code(r.IND_OPER)
        .Code(r.IND_EMIT)
        .Text(r.COD_PART)
        .Text(r.COD_MOD)
        .Code(r.COD_SIT)
        .Text(r.SER)
        .Text(r.NUM_DOC)
        .TextAte(r.CHV_NFE, 44)
        .Date(r.DT_DOC)
        .Date(r.DT_E_S)
        .Value(r.VL_DOC, vazio)
        .Code(indPgto)
        .Value(r.VL_DESC, vazio)
        .Value(r.VL_ABAT_NT, vazio)
        .Value(r.VL_MERC, vazio)
        .Code(r.IND_FRT)
        .Value(r.VL_FRT, vazio)
        .Value(r.VL_SEG, vazio)
        .Value(r.VL_OUT_DA, vazio)
        .Value(r.VL_BC_ICMS, vazio)
        .Value(r.VL_ICMS, vazio)
        .Value(r.VL_BC_ICMS_ST, vazio)
        .Value(r.VL_ICMS_ST, vazio)
        .Value(r.VL_IPI, vazio)
        .Value(r.VL_PIS, vazio)
        .Value(r.VL_COFINS, vazio)
        .Value(r.VL_PIS_ST, vazio)
        .Value(r.VL_COFINS_ST, vazio)
        .Add();
    // Children follow their own C100 at once, in the order C110, C111, C120, C170, C175. Their
    // lists are not cleared by their writers but go away with the parent list.
    WriteRegistroC110(r);
    WriteRegistroC111(r);
    WriteRegistroC120(r);
    WriteRegistroC170(r);
    WriteRegistroC175(r);
  }
  // The counter accumulates and the list is emptied after the loop, so the next WriteFilhosC010 on
  // this establishment finds only documents created since. Clear also discards their child lists,
  // which were already counted.
  RegistroC100Count += c010.RegistroC100.Count();
  c010.RegistroC100.Clear();
}

void TBloco_C::WriteRegistroC110(TRegistroC100& c100) {
  for (const auto& r : c100.RegistroC110) Line("C110").Text(r.COD_INF).Text(r.TXT_COMPL).Add();
  RegistroC110Count += c100.RegistroC110.Count();
}

void TBloco_C::WriteRegistroC111(TRegistroC100& c100) {
  for (const auto& r : c100.RegistroC111) Line("C111").Text(r.NUM_PROC).Code(r.IND_PROC).Add();
  RegistroC111Count += c100.RegistroC111.Count();
}

void TBloco_C::WriteRegistroC120(TRegistroC100& c100) {
  for (const auto& r : c100.RegistroC120)
    Line("C120")
        .Code(r.COD_DOC_IMP)
        .Text(r.NUM_DOC__IMP)
        .Value(r.PIS_IMP)
        .Value(r.COFINS_IMP)
        .TextAte(r.NUM_ACDRAW, 20)
        .Add();
  RegistroC120Count += c100.RegistroC120.Count();
}

// VL_PIS and VL_COFINS pass through NumeroDe, so an unassigned variant is written as zero. The
// three IPI values are the only fields here given true as second argument.
void TBloco_C::WriteRegistroC170(TRegistroC100& c100) {
  for (const auto& r : c100.RegistroC170)
    Line("C170")
        .Text(r.NUM_ITEM)
        .Text(r.COD_ITEM)
        .Text(r.DESCR_COMPL)
        .VDec(r.QTD, 5)
        .Text(r.UNID)
        .Value(r.VL_ITEM)
        .Value(r.VL_DESC)
        .Code(r.IND_MOV)
        .Code(r.CST_ICMS)
        .Text(r.CFOP, 4)
        .Text(r.COD_NAT)
        .Value(r.VL_BC_ICMS)
        .Value(r.ALIQ_ICMS)
        .Value(r.VL_ICMS)
        .Value(r.VL_BC_ICMS_ST)
        .Value(r.ALIQ_ST)
        .Value(r.VL_ICMS_ST)
        .Code(r.IND_APUR)
        .Code(r.CST_IPI)
        .Text(r.COD_ENQ)
        .Value(r.VL_BC_IPI, true)
        .Value(r.ALIQ_IPI, true)
        .Value(r.VL_IPI, true)
        .Code(r.CST_PIS)
        .VDec(r.VL_BC_PIS, 2)
        .VDec(r.ALIQ_PIS_PERC, 4)
        .VDec(r.QUANT_BC_PIS, 3)
        .VDec(r.ALIQ_PIS_R, 4)
        .Ext(NumeroDe(r.VL_PIS))
        .Code(r.CST_COFINS)
        .VDec(r.VL_BC_COFINS, 2)
        .VDec(r.ALIQ_COFINS_PERC, 4)
        .VDec(r.QUANT_BC_COFINS, 3)
        .VDec(r.ALIQ_COFINS_R, 4)
        .Ext(NumeroDe(r.VL_COFINS))
        .Text(r.COD_CTA)
        .Add();
  RegistroC170Count += c100.RegistroC170.Count();
}

// Called only from WriteRegistroC100, right after the C170 items of the same document.
void TBloco_C::WriteRegistroC175(TRegistroC100& c100) {
  for (const auto& r : c100.RegistroC175)
    Line("C175")
        .Text(r.CFOP, 4)
        .VExt(r.VL_OPR)
        .VExt(r.VL_DESC)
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
        .Text(r.INFO_COMPL)
        .Add();
  RegistroC175Count += c100.RegistroC175.Count();
}

// ---- C180: consolidated sales by NF-e ----

void TBloco_C::WriteRegistroC180(TRegistroC010& c010) {
  // Each C180 is followed by its C181, C185 and C188 lines before the next C180; the list is then
  // counted and cleared as with C100.
  for (auto& r : c010.RegistroC180) {
    Line("C180")
        .Text(r.COD_MOD, 2)
        .Date(r.DT_DOC_INI)
        .Date(r.DT_DOC_FIN)
        .Text(r.COD_ITEM)
        .Text(r.COD_NCM)
        .Text(r.EX_IPI)
        .Value(r.VL_TOT_ITEM)
        .Add();
    WriteRegistroC181(r);
    WriteRegistroC185(r);
    WriteRegistroC188(r);
  }
  RegistroC180Count += c010.RegistroC180.Count();
  c010.RegistroC180.Clear();
}

void TBloco_C::WriteRegistroC181(TRegistroC180& c180) {
  for (const auto& r : c180.RegistroC181)
    Line("C181")
        .Code(r.CST_PIS)
        .Text(r.CFOP, 4)
        .VExt(r.VL_ITEM)
        .VExt(r.VL_DESC)
        .VExt(r.VL_BC_PIS)
        .VDec(r.ALIQ_PIS, 4)
        .VDec(r.QUANT_BC_PIS, 3)
        .VDec(r.ALIQ_PIS_QUANT, 4)
        .VExt(r.VL_PIS)
        .Text(r.COD_CTA)
        .Add();
  RegistroC181Count += c180.RegistroC181.Count();
}

void TBloco_C::WriteRegistroC185(TRegistroC180& c180) {
  for (const auto& r : c180.RegistroC185)
    Line("C185")
        .Code(r.CST_COFINS)
        .Text(r.CFOP, 4)
        .VExt(r.VL_ITEM)
        .VExt(r.VL_DESC)
        .VExt(r.VL_BC_COFINS)
        .VDec(r.ALIQ_COFINS, 4)
        .VDec(r.QUANT_BC_COFINS, 3)
        .VDec(r.ALIQ_COFINS_QUANT, 4)
        .VExt(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
  RegistroC185Count += c180.RegistroC185.Count();
}

void TBloco_C::WriteRegistroC188(TRegistroC180& c180) {
  for (const auto& r : c180.RegistroC188) Line("C188").Text(r.NUM_PROC).Code(r.IND_PROC).Add();
  RegistroC188Count += c180.RegistroC188.Count();
}

// ---- C190: consolidated purchases ----

void TBloco_C::WriteRegistroC190(TRegistroC010& c010) {
  // Same pattern as C180: each C190 is followed by its C191, C195, C198 and C199 lines, then the
  // list is counted and emptied.
  for (auto& r : c010.RegistroC190) {
    Line("C190")
        .Text(r.COD_MOD, 2)
        .Date(r.DT_REF_INI)
        .Date(r.DT_REF_FIN)
        .Text(r.COD_ITEM)
        .Text(r.COD_NCM)
        .Text(r.EX_IPI)
        .Value(r.VL_TOT_ITEM)
        .Add();
    WriteRegistroC191(r);
    WriteRegistroC195(r);
    WriteRegistroC198(r);
    WriteRegistroC199(r);
  }
  RegistroC190Count += c010.RegistroC190.Count();
  c010.RegistroC190.Clear();
}

// Unlike C181, the CFOP here goes through Int with width 4 instead of Text.
void TBloco_C::WriteRegistroC191(TRegistroC190& c190) {
  for (const auto& r : c190.RegistroC191)
    Line("C191")
        .Text(r.CNPJ_CPF_PART)
        .Code(r.CST_PIS)
        .Int(r.CFOP, 4)
        .Value(r.VL_ITEM)
        .VExt(r.VL_DESC)
        .VExt(r.VL_BC_PIS, 2)
        .VDec(r.ALIQ_PIS, 4)
        .VDec(r.QUANT_BC_PIS, 3)
        .VDec(r.ALIQ_PIS_QUANT, 4)
        .VExt(r.VL_PIS)
        .Text(r.COD_CTA)
        .Add();
  RegistroC191Count += c190.RegistroC191.Count();
}

void TBloco_C::WriteRegistroC195(TRegistroC190& c190) {
  for (const auto& r : c190.RegistroC195)
    Line("C195")
        .Text(r.CNPJ_CPF_PART)
        .Code(r.CST_COFINS)
        .Int(r.CFOP, 4)
        .Value(r.VL_ITEM)
        .VExt(r.VL_DESC)
        .VExt(r.VL_BC_COFINS, 2)
        .VDec(r.ALIQ_COFINS, 4)
        .VDec(r.QUANT_BC_COFINS, 3)
        .VDec(r.ALIQ_COFINS_QUANT, 4)
        .VExt(r.VL_COFINS)
        .Text(r.COD_CTA)
        .Add();
  RegistroC195Count += c190.RegistroC195.Count();
}

void TBloco_C::WriteRegistroC198(TRegistroC190& c190) {
  for (const auto& r : c190.RegistroC198) Line("C198").Text(r.NUM_PROC).Code(r.IND_PROC).Add();
  RegistroC198Count += c190.RegistroC198.Count();
}

void TBloco_C::WriteRegistroC199(TRegistroC190& c190) {
  for (const auto& r : c190.RegistroC199)
    Line("C199")
        .Code(r.COD_DOC_IMP)
        .Text(r.NUM_DOC__IMP)
        .Value(r.VL_PIS_IMP)
        .Value(r.VL_COFINS_IMP)
        .Text(r.NUM_ACDRAW)
        .Add();
  RegistroC199Count += c190.RegistroC199.Count();
}

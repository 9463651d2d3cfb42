/*
 * Writes block A, the services documents, from a tree of establishments (A010), their documents
 * (A100) and each document's detail lists. The writer can run in several passes. A001 is written
 * only on the first pass, RegistroA010Count marks how many establishments are already written, and
 * each written A100 list is emptied so that a later pass writes only new documents. Amounts are
 * variants, turned into numbers by Valor, and cancelled A100 documents write empty fields. The
 * child New methods attach to the last A010 and its last A100.
 */
#include "VornEPCBloco_A_Class.h"

#include "FieldChecks.h"

namespace {
// Amounts of block A are variants written as numbers: an absent amount is a zero.
double Valor(const Variant& v) { return v.IsEmpty() ? 0.0 : v.ToDouble(); }

// A100 accepts only the regular and cancelled situations.
std::string_view CodSitA100(TVornCodSit v) {
  // Any other situation yields an empty code.
  switch (v) {
    case TVornCodSit::sdfRegular: return "00";
    case TVornCodSit::sdfCancelado: return "02";
    default: return "";
  }
}

// A100 writes "9" where other registers write "2" for a document without payment.
std::string_view IndPgtoA100(TVornIndPgto v) {
  return v == TVornIndPgto::tpSemPagamento ? std::string_view("9") : Code(v);
}
}  // namespace

TBloco_A::TBloco_A() { CriaRegistros(); }

void TBloco_A::CriaRegistros() {
  registroA001_ = std::make_unique<TRegistroA001>();
  // A fresh block is without data, and A010 and the records below it are written only once IND_MOV
  // says with data.
  registroA001_->IND_MOV = TVornIndMov::imSemDados;
  registroA990_ = std::make_unique<TRegistroA990>();
  RegistroA010Count = 0;
  RegistroA100Count = 0;
  RegistroA110Count = 0;
  RegistroA111Count = 0;
  RegistroA120Count = 0;
  RegistroA170Count = 0;
}

void TBloco_A::LimpaRegistros() {
  CriaRegistros();
  Conteudo.clear();
}

// A new document goes under the last establishment added.
TRegistroA100& TBloco_A::RegistroA100New() {
  return registroA001_->RegistroA010.Last(SemPai("A100", "A010").c_str()).RegistroA100.New();
}

// Children of A100 attach to the last A100 of the last A010. Because a pass empties the A100
// lists, after a pass a new A100 must be added before its children.
TRegistroA100& TBloco_A::UltimoA100(const char* child) {
  return registroA001_->RegistroA010.Last(SemPai(child, "A010").c_str())
      .RegistroA100.Last(SemPai(child, "A100").c_str());
}

TRegistroA110& TBloco_A::RegistroA110New() { return UltimoA100("A110").RegistroA110.New(); }
TRegistroA111& TBloco_A::RegistroA111New() { return UltimoA100("A111").RegistroA111.New(); }
TRegistroA120& TBloco_A::RegistroA120New() { return UltimoA100("A120").RegistroA120.New(); }
TRegistroA170& TBloco_A::RegistroA170New() { return UltimoA100("A170").RegistroA170.New(); }

void TBloco_A::WriteRegistroA001() {
  // A001 is written only while QTD_LIN_A is still zero, so a later pass, made after lines were
  // counted, does not repeat the opening.
  if (registroA990_->QTD_LIN_A == 0) Line("A001").Int(static_cast<int>(registroA001_->IND_MOV)).Add();
  if (registroA001_->IND_MOV == TVornIndMov::imComDados) WriteRegistroA010();
}

// Block A may be written in several passes while it is still being filled. A pass first
// writes what was added below the establishment written last (its A100 list holds only what
// came after the previous pass), then the establishments not yet written.
void TBloco_A::WriteRegistroA010() {
  TRegistroA010List& lista = registroA001_->RegistroA010;
  const int n = lista.Count();
  // k is how many establishments earlier passes wrote. For example, a first pass with n = 2 writes
  // both and sets k to 2. If A100s are then added to the second establishment and a third A010 is
  // added, the next pass has n = 3 and k = 2. It writes the new A100s of lista[1] without
  // repeating that A010 line, then writes lista[2] with its A010 and documents.
  const int k = RegistroA010Count;
  // The k <= n check keeps lista[k - 1] in range.
  if (k > 0 && k <= n) WriteRegistroA100(lista[k - 1]);
  for (int i = k; i < n; ++i) {
    TRegistroA010& r = lista[i];
    Check(ValidaCNPJ(r.CNPJ), "(A-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ);
    Line("A010").Text(r.CNPJ, 14).Add();
    WriteRegistroA100(r);
  }
  // The count only grows. When n equals k, the pass wrote only new documents and the count stays
  // as it was.
  if (n > k) RegistroA010Count = n;
}

void TBloco_A::WriteRegistroA100(TRegistroA010& rA010) {
  for (const auto& r : rA010.RegistroA100) {
    // A cancelled document carries no key, dates or payment, and its zero amounts stay empty.
    const bool cancelado = r.COD_SIT == TVornCodSit::sdfCancelado;
    Line("A100")
        .Code(r.IND_OPER)
        .Code(r.IND_EMIT)
        .Text(r.COD_PART)
        .Code(CodSitA100(r.COD_SIT))
        .Text(r.SER)
        .Text(r.SUB)
        .Text(r.NUM_DOC)
        .Text(cancelado ? "" : r.CHV_NFSE)
        .Date(cancelado ? 0 : r.DT_DOC)
        .Date(cancelado ? 0 : r.DT_EXE_SERV)
        .Ext(Valor(r.VL_DOC), 0, 2, cancelado)
        .Code(cancelado ? "" : IndPgtoA100(r.IND_PGTO))
        .Ext(Valor(r.VL_DESC), 0, 2, cancelado)
        .Ext(Valor(r.VL_BC_PIS), 0, 2, cancelado)
        .Ext(Valor(r.VL_PIS), 0, 2, cancelado)
        .Ext(Valor(r.VL_BC_COFINS), 0, 2, cancelado)
        .Ext(Valor(r.VL_COFINS), 0, 2, cancelado)
        .Ext(Valor(r.VL_PIS_RET), 0, 2, cancelado)
        .Ext(Valor(r.VL_COFINS_RET), 0, 2, cancelado)
        .Ext(Valor(r.VL_ISS), 0, 2, cancelado)
        .Add();
    // Detail lines follow their A100 in the order A110, A111, A120, A170.
    WriteRegistroA110(r);
    WriteRegistroA111(r);
    WriteRegistroA120(r);
    WriteRegistroA170(r);
  }
  RegistroA100Count += rA010.RegistroA100.Count();
  // The next pass writes only the documents added after this one.
  rA010.RegistroA100.Clear();
}

void TBloco_A::WriteRegistroA110(const TRegistroA100& rA100) {
  for (const auto& r : rA100.RegistroA110) Line("A110").Text(r.COD_INF).Text(r.TXT_COMPL).Add();
  RegistroA110Count += rA100.RegistroA110.Count();
}

void TBloco_A::WriteRegistroA111(const TRegistroA100& rA100) {
  for (const auto& r : rA100.RegistroA111) Line("A111").Text(r.NUM_PROC).Code(r.IND_PROC).Add();
  RegistroA111Count += rA100.RegistroA111.Count();
}

void TBloco_A::WriteRegistroA120(const TRegistroA100& rA100) {
  for (const auto& r : rA100.RegistroA120) {
    Line("A120")
        .Ext(Valor(r.VL_TOT_SERV))
        .Ext(Valor(r.VL_BC_PIS))
        .Ext(Valor(r.VL_PIS_IMP))
        .Date(r.DT_PAG_PIS)
        .Ext(Valor(r.VL_BC_COFINS))
        .Ext(Valor(r.VL_COFINS_IMP))
        .Date(r.DT_PAG_COFINS)
        .Code(r.LOC_EXE_SERV)
        .Add();
  }
  RegistroA120Count += rA100.RegistroA120.Count();
}

void TBloco_A::WriteRegistroA170(const TRegistroA100& rA100) {
  for (const auto& r : rA100.RegistroA170) {
    Line("A170")
        .Int(r.NUM_ITEM)
        .Text(r.COD_ITEM)
        .Text(r.DESCR_COMPL)
        .Ext(Valor(r.VL_ITEM))
        .Ext(Valor(r.VL_DESC))
        .Code(r.NAT_BC_CRED)
        .Code(r.IND_ORIG_CRED)
        .Code(r.CST_PIS)
        .Ext(Valor(r.VL_BC_PIS))
        .Dec(Valor(r.ALIQ_PIS), 4)
        .Ext(Valor(r.VL_PIS))
        .Code(r.CST_COFINS)
        .Ext(Valor(r.VL_BC_COFINS))
        .Dec(Valor(r.ALIQ_COFINS), 4)
        .Ext(Valor(r.VL_COFINS))
        .Text(r.COD_CTA)
        .Text(r.COD_CCUS)
        .Add();
  }
  RegistroA170Count += rA100.RegistroA170.Count();
}

void TBloco_A::WriteRegistroA990() {
  // The closing line counts itself.
  ++registroA990_->QTD_LIN_A;
  std::string line;
  AppendText(line, "A990");
  AppendInteger(line, registroA990_->QTD_LIN_A);
  Add(std::move(line), true);
}

std::vector<TRegisterCount> TBloco_A::ContagemRegistros() const {
  // RegistroA010Count doubles as the number of A010 lines written, since each establishment is
  // written once.
  return {{"A010", RegistroA010Count}, {"A100", RegistroA100Count}, {"A110", RegistroA110Count}, {"A111", RegistroA111Count}, {"A120", RegistroA120Count}, {"A170", RegistroA170Count}};
}

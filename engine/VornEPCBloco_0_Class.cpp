/*
 * Writes block 0 of the EFD-Contribuições file from a tree of records rooted at 0000, 0001 and
 * 0990. The New methods add each child under the most recent 0140 (and 0200), so records must be
 * created parent first. WriteRegistro0001 writes the lines in layout order. Each writer checks its
 * fields with Check, builds the line with Line, and adds its count to the counters that
 * ContagemRegistros reports. CriaRegistros and LimpaRegistros reset both the tree and the
 * counters.
 */
#include "VornEPCBloco_0_Class.h"

#include "FieldChecks.h"
#include "TextUtil.h"

namespace {
// The layout's longest names, address parts and phone numbers, in characters.
constexpr int kNome = 100, kEndereco = 60, kNumero = 10, kFone = 11;
}  // namespace

// The three fixed records exist from the start, so the New methods and the writers find them in
// place.
TBloco_0::TBloco_0() { CriaRegistros(); }

// Replacing 0001 drops every record hung under it, and the new 0990 starts from its default line
// count.
void TBloco_0::CriaRegistros() {
  registro0000_ = std::make_unique<TRegistro0000>();
  registro0001_ = std::make_unique<TRegistro0001>();
  registro0990_ = std::make_unique<TRegistro0990>();
  // The counters only grow while writing, so this reset is what keeps a second write from adding
  // to the first.
  Registro0035Count = Registro0100Count = Registro0110Count = Registro0111Count = Registro0120Count = 0;
  Registro0140Count = Registro0145Count = Registro0150Count = Registro0190Count = Registro0200Count = 0;
  Registro0205Count = Registro0206Count = Registro0208Count = Registro0400Count = Registro0450Count = 0;
  Registro0500Count = Registro0600Count = Registro0900Count = 0;
}

void TBloco_0::LimpaRegistros() {
  // The period belongs to the component, not to the tree: keep it in the new header.
  TDateTime ini = registro0000_->DT_INI, fin = registro0000_->DT_FIN;
  CriaRegistros();
  registro0000_->DT_INI = ini;
  registro0000_->DT_FIN = fin;
  Conteudo.clear();
}

// Children of 0140 go under the last 0140 added, so each establishment's 0150, 0190, 0200, 0400
// and 0450 must be created after that 0140 and before the next one. SemPai gives Last a text
// naming the child and the missing parent.
TRegistro0140& TBloco_0::Ultimo0140(const char* child) {
  return registro0001_->Registro0140.Last(SemPai(child, "0140").c_str());
}

// 0145 is a single record inside 0140, not a list, so calling this again returns the same record
// to fill.
TRegistro0145& TBloco_0::Registro0145New() { return Ultimo0140("0145").Registro0145; }
TRegistro0150& TBloco_0::Registro0150New() { return Ultimo0140("0150").Registro0150.New(); }
TRegistro0190& TBloco_0::Registro0190New() { return Ultimo0140("0190").Registro0190.New(); }
TRegistro0200& TBloco_0::Registro0200New() { return Ultimo0140("0200").Registro0200.New(); }
TRegistro0400& TBloco_0::Registro0400New() { return Ultimo0140("0400").Registro0400.New(); }
TRegistro0450& TBloco_0::Registro0450New() { return Ultimo0140("0450").Registro0450.New(); }

TRegistro0205& TBloco_0::Registro0205New() {
  // This goes two levels deep, to the last 0200 of the last 0140, so a 0205 needs both parents
  // already in place.
  return Ultimo0140("0205").Registro0200.Last(SemPai("0205", "0200").c_str()).Registro0205.New();
}
TRegistro0206& TBloco_0::Registro0206New() {
  // Like 0145, the 0206 and the 0208 are single records of their 0200.
  return Ultimo0140("0206").Registro0200.Last(SemPai("0206", "0200").c_str()).Registro0206;
}
TRegistro0208& TBloco_0::Registro0208New() {
  return Ultimo0140("0208").Registro0200.Last(SemPai("0208", "0200").c_str()).Registro0208;
}

TRegistro0900& TBloco_0::Registro0900New() {
  // Created on first use; its presence alone decides whether WriteRegistro0900 writes the line.
  if (!registro0001_->Registro0900) registro0001_->Registro0900 = std::make_unique<TRegistro0900>();
  return *registro0001_->Registro0900;
}

void TBloco_0::WriteRegistro0000() {
  const TRegistro0000& r = *registro0000_;
  // ValidaCNPJ accepts an empty CNPJ, while ValidaUF rejects an empty UF.
  Check(ValidaCNPJ(r.CNPJ), "(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", r.CNPJ);
  Check(ValidaUF(r.UF), "(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", r.UF);
  Check(ValidaCodMunicipio(r.COD_MUN), "(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
        std::to_string(r.COD_MUN));
  Line("0000")
      .Code(r.COD_VER)
      .Code(r.TIPO_ESCRIT)
      .Code(r.IND_SIT_ESP)
      .Text(r.TIPO_ESCRIT == TVornTipoEscrit::tpEscrRetificadora ? r.NUM_REC_ANTERIOR : std::string())
      .Date(r.DT_INI)
      .Date(r.DT_FIN)
      .TextAte(r.NOME, kNome)
      .Text(r.CNPJ)
      .Text(r.UF)
      .Int(r.COD_MUN, 7)
      .Text(r.SUFRAMA, 9, true)
      .Code(r.IND_NAT_PJ)
      .Code(r.IND_ATIV)
      .Add();
}

void TBloco_0::WriteRegistro0001() {
  // With IND_MOV other than imComDados, nothing more is written here. The calls below follow the
  // layout order of the lines in the file.
  Line("0001").Int(static_cast<int>(registro0001_->IND_MOV)).Add();
  if (registro0001_->IND_MOV != TVornIndMov::imComDados) return;
  WriteRegistro0035();
  WriteRegistro0100();
  WriteRegistro0110();
  WriteRegistro0120();
  WriteRegistro0140();
  WriteRegistro0500();
  WriteRegistro0600();
  WriteRegistro0900();
}

void TBloco_0::WriteRegistro0035() {
  // A period starting before that date gets no 0035 lines and no count for them.
  if (DT_INI < EncodeDate(2014, 3, 1)) return;
  for (const auto& r : registro0001_->Registro0035)
    Line("0035").Text(r.COD_SCP, 14).Text(r.DESC_SCP).Text(r.INF_COMP).Add();
  Registro0035Count += registro0001_->Registro0035.Count();
}

void TBloco_0::WriteRegistro0100() {
  for (const auto& r : registro0001_->Registro0100) {
    // At least one of CPF and CNPJ must be filled. The validators below accept an empty value, so
    // the other one may stay blank.
    Check(!(TrimControl(r.CPF).empty() && TrimControl(r.CNPJ).empty()), "(0-0100) CONTADOR %s: O CNPJ/CPF é obrigatório!",
          r.NOME);
    Check(!r.CRC.empty(), "(0-0100) CONTADOR %s: O CRC é obrigatório!", r.NOME);
    Check(ValidaCPF(r.CPF), "(0-0100) CONTADOR %s: O CPF \"%s\" digitado é inválido!", r.NOME, r.CPF);
    Check(ValidaCNPJ(r.CNPJ), "(0-0100) CONTADOR %s: O CNPJ \"%s\" digitado é inválido!", r.NOME, r.CNPJ);
    Check(ValidaCodMunicipio(r.COD_MUN), "(0-0100) CONTADOR %s: O código do município \"%s\" digitado é inválido!",
          r.NOME, std::to_string(r.COD_MUN));
    Check(!r.NOME.empty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!");
    // An unset CEP, phone or municipality stays empty: zeros would be a wrong value.
    Line("0100")
        .TextAte(r.NOME, kNome)
        .Text(r.CPF)
        .Text(r.CRC)
        .Text(r.CNPJ)
        .Text(r.CEP, 8, true)
        .TextAte(r.END, kEndereco)
        .TextAte(r.NUM, kNumero)
        .TextAte(r.COMPL, kEndereco)
        .TextAte(r.BAIRRO, kEndereco)
        .TextAte(r.FONE, kFone)
        .TextAte(r.FAX, kFone)
        .Text(r.EMAIL)
        .Int(r.COD_MUN, 7, true)
        .Add();
  }
  Registro0100Count += registro0001_->Registro0100.Count();
}

void TBloco_0::WriteRegistro0110() {
  const TRegistro0110& r = registro0001_->Registro0110;
  const TVornCodVer versao = registro0000_->COD_VER;
  const bool cumulativo = r.COD_INC_TRIB == TVornCodIncTrib::codEscrOpIncCumulativo;
  std::string_view aproCred = Code(r.IND_APRO_CRED);
  // Version 100 always writes IND_APRO_CRED, while later versions leave it empty under the
  // cumulative regime. Versions compare by their order in TVornCodVer.
  if (versao == TVornCodVer::vlVersao100) {
    Line("0110").Code(r.COD_INC_TRIB).Code(aproCred).Code(r.COD_TIPO_CONT).Add();
  } else if (versao <= TVornCodVer::vlVersao200) {
    Line("0110").Code(r.COD_INC_TRIB).Code(cumulativo ? "" : aproCred).Code(r.COD_TIPO_CONT).Add();
  } else {
    // IND_REG_CUM is a fourth field only after version 200, and it is filled only for a cumulative
    // regime outside financial activity.
    const bool regCumVazio = !cumulativo || registro0000_->IND_ATIV == TVornIndAtiv::indAtivoFincanceira;
    Line("0110")
        .Code(r.COD_INC_TRIB)
        .Code(cumulativo ? "" : aproCred)
        .Code(r.COD_TIPO_CONT)
        .Code(regCumVazio ? "" : Code(r.IND_REG_CUM))
        .Add();
  }
  ++Registro0110Count;
  const bool naoCumulativo = r.COD_INC_TRIB == TVornCodIncTrib::codEscrOpIncNaoCumulativo ||
                             r.COD_INC_TRIB == TVornCodIncTrib::codEscrOpIncAmbos;
  // 0111 follows only for a non-cumulative or mixed regime that apportions credits by revenue
  // shares.
  if (naoCumulativo && r.IND_APRO_CRED == TVornIndAproCred::indMetodoDeRateioProporcional) {
    const TRegistro0111& s = r.Registro0111;
    Line("0111")
        .Value(s.REC_BRU_NCUM_TRIB_MI)
        .Value(s.REC_BRU_NCUM_NT_MI)
        .Value(s.REC_BRU_NCUM_EXP)
        .Value(s.REC_BRU_CUM)
        .Value(s.REC_BRU_TOTAL)
        .Add();
    ++Registro0111Count;
  }
}

void TBloco_0::WriteRegistro0120() {
  for (const auto& r : registro0001_->Registro0120) Line("0120").Text(r.MES_DISPENSA, 6).Text(r.INF_COMP).Add();
  Registro0120Count += registro0001_->Registro0120.Count();
}

void TBloco_0::WriteRegistro0140() {
  // Each 0140 is followed at once by its own children, in the order 0145, 0150, 0190, 0200 (each
  // with its 0205, 0206 and 0208), 0400, 0450. The counts add up over all establishments.
  for (auto& r : registro0001_->Registro0140) {
    Line("0140")
        .Text(r.COD_EST)
        .TextAte(r.NOME, kNome)
        .Text(r.CNPJ)
        .Text(r.UF)
        .Text(r.IE)
        .Int(r.COD_MUN, 7)
        .Text(r.IM)
        .Text(r.SUFRAMA)
        .Add();
    WriteRegistro0145(r);
    WriteRegistro0150(r);
    WriteRegistro0190(r);
    WriteRegistro0200(r);
    WriteRegistro0400(r);
    WriteRegistro0450(r);
  }
  Registro0140Count += registro0001_->Registro0140.Count();
}

void TBloco_0::WriteRegistro0145(TRegistro0140& r0140) {
  const TRegistro0145& r = r0140.Registro0145;
  // An empty COD_INC_TRIB marks the optional 0145 as absent.
  if (r.COD_INC_TRIB.empty()) return;
  Line("0145")
      .Text(r.COD_INC_TRIB)
      .Value(r.VL_REC_TOT)
      .Value(r.VL_REC_ATIV)
      .Value(r.VL_REC_DEMAIS_ATIV)
      .Text(r.INFO_COMPL)
      .Add();
  ++Registro0145Count;
}

void TBloco_0::WriteRegistro0150(TRegistro0140& r0140) {
  for (const auto& r : r0140.Registro0150) {
    // Participant documents are optional but must be valid when given.
    Check(r.CNPJ.empty() || ValidaCNPJ(r.CNPJ), "(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!", r.COD_PART,
          r.NOME, r.CNPJ);
    Check(r.CPF.empty() || ValidaCPF(r.CPF), "(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!", r.COD_PART, r.NOME,
          r.CPF);
    Check(!r.NOME.empty(), "(0-0150) O nome do participante é obrigatório!");
    TLinha line = Line("0150");
    line.Text(r.COD_PART).TextAte(r.NOME, kNome).Text(r.COD_PAIS).Text(r.CNPJ).Text(r.CPF).Text(r.IE);
    // Only a Brazilian participant, country 1058 with or without the leading zero, carries a
    // municipality code; any other participant gets the field empty.
    if (r.COD_PAIS == "01058" || r.COD_PAIS == "1058") line.Int(r.COD_MUN, 7);
    else line.Empty();
    line.Text(r.SUFRAMA)
        .TextAte(r.END, kEndereco)
        .TextAte(r.NUM, kNumero)
        .TextAte(r.COMPL, kEndereco)
        .TextAte(r.BAIRRO, kEndereco)
        .Add();
  }
  Registro0150Count += r0140.Registro0150.Count();
}

void TBloco_0::WriteRegistro0190(TRegistro0140& r0140) {
  for (const auto& r : r0140.Registro0190) Line("0190").Text(r.UNID).Text(r.DESCR).Add();
  Registro0190Count += r0140.Registro0190.Count();
}

void TBloco_0::WriteRegistro0200(TRegistro0140& r0140) {
  for (auto& r : r0140.Registro0200) {
    // COD_GEN is optional; when given, it must be exactly two digits.
    Check(r.COD_GEN.empty() || ValidaCodGenero(r.COD_GEN), "(0-0200) O código do gênero \"%s\" digitado é inválido!",
          r.COD_GEN);
    Line("0200")
        .Text(r.COD_ITEM)
        .Text(r.DESCR_ITEM)
        .Text(r.COD_BARRA)
        .Text(r.COD_ANT_ITEM)
        .Text(r.UNID_INV)
        .Code(r.TIPO_ITEM)
        .Text(r.COD_NCM)
        .Text(r.EX_IPI)
        .Text(r.COD_GEN)
        .Text(r.COD_LST)
        .VExt(r.ALIQ_ICMS, 6, 2)
        .Add();
    WriteRegistro0205(r);
    WriteRegistro0206(r);
    WriteRegistro0208(r);
  }
  Registro0200Count += r0140.Registro0200.Count();
}

void TBloco_0::WriteRegistro0205(TRegistro0200& r0200) {
  for (const auto& r : r0200.Registro0205)
    Line("0205").Text(r.DESCR_ANT_ITEM).Date(r.DT_INI).Date(r.DT_FIM).Text(r.COD_ANT_ITEM).Add();
  Registro0205Count += r0200.Registro0205.Count();
}

void TBloco_0::WriteRegistro0206(TRegistro0200& r0200) {
  // A code that TrimControl reduces to nothing counts as no 0206; the line itself carries the code
  // untrimmed.
  if (TrimControl(r0200.Registro0206.COD_COMB).empty()) return;
  Line("0206").Text(r0200.Registro0206.COD_COMB).Add();
  ++Registro0206Count;
}

void TBloco_0::WriteRegistro0208(TRegistro0200& r0200) {
  const TRegistro0208& r = r0200.Registro0208;
  // With COD_TAB at codIndiTabNaoTem, no 0208 line is written or counted.
  if (r.COD_TAB == TVornIndCodIncidencia::codIndiTabNaoTem) return;
  Line("0208").Code(r.COD_TAB).Text(r.COD_GRU).Text(r.MARCA_COM).Add();
  ++Registro0208Count;
}

void TBloco_0::WriteRegistro0400(TRegistro0140& r0140) {
  for (const auto& r : r0140.Registro0400) Line("0400").Text(r.COD_NAT).Text(r.DESCR_NAT).Add();
  Registro0400Count += r0140.Registro0400.Count();
}

void TBloco_0::WriteRegistro0450(TRegistro0140& r0140) {
  for (const auto& r : r0140.Registro0450) Line("0450").Text(r.COD_INF).Text(r.TXT).Add();
  Registro0450Count += r0140.Registro0450.Count();
}

void TBloco_0::WriteRegistro0500() {
  static const std::string kNaturezas = "01,02,03,04,05,09,10,99";
  for (const auto& r : registro0001_->Registro0500) {
    const std::string natureza(Code(r.COD_NAT_CC));
    const std::string indCta(Code(r.IND_CTA));
    // The natureza is looked up as a substring of the comma-separated list, so the empty code is
    // ruled out explicitly.
    Check(!natureza.empty() && kNaturezas.find(natureza) != std::string::npos,
          "(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!", natureza);
    // IND_CTA must be S or A.
    Check(indCta == "S" || indCta == "A", "(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!",
          indCta);
    Line("0500")
        .Date(r.DT_ALT)
        .Code(natureza)
        .Text(indCta, 1)
        .Text(r.NIVEL)
        .Text(r.COD_CTA)
        .Text(r.NOME_CTA)
        .Text(r.COD_CTA_REF)
        .Text(r.CNPJ_EST)
        .Add();
  }
  Registro0500Count += registro0001_->Registro0500.Count();
}

void TBloco_0::WriteRegistro0600() {
  for (const auto& r : registro0001_->Registro0600) Line("0600").Date(r.DT_ALT).Text(r.COD_CCUS).Text(r.CCUS).Add();
  Registro0600Count += registro0001_->Registro0600.Count();
}

void TBloco_0::WriteRegistro0900() {
  // Without a 0900 record, nothing is written and its count stays 0.
  if (!registro0001_->Registro0900) return;
  const TRegistro0900& r = *registro0001_->Registro0900;
  Line("0900")
      .VDec(r.REC_TOTAL_BLOCO_A, 2).VDec(r.REC_NRB_BLOCO_A, 2)
      .VDec(r.REC_TOTAL_BLOCO_C, 2).VDec(r.REC_NRB_BLOCO_C, 2)
      .VDec(r.REC_TOTAL_BLOCO_D, 2).VDec(r.REC_NRB_BLOCO_D, 2)
      .VDec(r.REC_TOTAL_BLOCO_F, 2).VDec(r.REC_NRB_BLOCO_F, 2)
      .VDec(r.REC_TOTAL_BLOCO_I, 2).VDec(r.REC_NRB_BLOCO_I, 2)
      .VDec(r.REC_TOTAL_BLOCO_1, 2).VDec(r.REC_NRB_BLOCO_1, 2)
      .VDec(r.REC_TOTAL_PERIODO, 2).VDec(r.REC_TOTAL_NRB_PERIODO, 2)
      .Add();
  ++Registro0900Count;
}

// Each call adds one to QTD_LIN_0 for the 0990 itself, so a second call would count it twice.
void TBloco_0::WriteRegistro0990() {
  // The closing line counts itself.
  ++registro0990_->QTD_LIN_0;
  std::string line;
  AppendText(line, "0990");
  AppendInteger(line, registro0990_->QTD_LIN_0);
  Add(std::move(line), true);
}

// Lists the counters in layout order; 0000, 0001 and 0990 are not among them.
std::vector<TRegisterCount> TBloco_0::ContagemRegistros() const {
  return {{"0035", Registro0035Count}, {"0100", Registro0100Count}, {"0110", Registro0110Count},
          {"0111", Registro0111Count}, {"0120", Registro0120Count}, {"0140", Registro0140Count},
          {"0145", Registro0145Count}, {"0150", Registro0150Count}, {"0190", Registro0190Count},
          {"0200", Registro0200Count}, {"0205", Registro0205Count}, {"0206", Registro0206Count},
          {"0208", Registro0208Count}, {"0400", Registro0400Count}, {"0450", Registro0450Count},
          {"0500", Registro0500Count}, {"0600", Registro0600Count}, {"0900", Registro0900Count}};
}

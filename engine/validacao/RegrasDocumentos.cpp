/*
 * Keeps per-file state across calls to Linha: the A100 or C100 document now open, the CNPJs of the
 * file's own establishments, and the regime read from 0110. A line whose parent register is not
 * A100 or C100 closes the open document, and the document's PIS and COFINS totals are then
 * compared with the sums of its A170, C170 and C175 items; Conclui closes the last one. State is
 * gathered as lines arrive, so the establishments and the regime only affect lines read after
 * 0000, 0140, X010 or 0110. Every finding goes out through the achar_ callback.
 */
#include "RegrasDocumentos.h"

#include <array>

#include "EstadoValidacao.h"

namespace {
constexpr TRegraEfd kTotalDosItens{"total-dos-itens", TSeveridade::Erro, TTipoAchado::Apuracao,
                                   "VL_PIS/VL_COFINS de A100 e C100 iguais à soma dos seus itens"};
constexpr TRegraEfd kDocumentoCancelado{"documento-cancelado", TSeveridade::Erro, TTipoAchado::Apuracao,
                                        "documento cancelado, denegado ou inutilizado sem valores nem registros filhos"};
constexpr TRegraEfd kSeriePropria{"serie-propria", TSeveridade::Erro, TTipoAchado::Apuracao,
                                  "série de NF-e e NFC-e próprias com três posições"};
constexpr TRegraEfd kContaObrigatoria{"conta-obrigatoria", TSeveridade::Erro, TTipoAchado::Apuracao,
                                      "COD_CTA preenchido a partir de 11/2017"};
constexpr TRegraEfd kConsolidacao{"consolidacao-c190", TSeveridade::Erro, TTipoAchado::Apuracao,
                                  "C190 só de NF-e, com NCM, sem participante próprio nem em importação"};
constexpr TRegraEfd kRegimeBlocoM{"regime-bloco-m", TSeveridade::Erro, TTipoAchado::BlocoM,
                                  "códigos de contribuição, campos de débito e receitas do regime do 0110"};

// COD_SIT values 02 to 05 mark a document that must carry no values and no child registers.
bool SemValores(std::string_view codSit) {
  return codSit == "02" || codSit == "03" || codSit == "04" || codSit == "05";
}

// Registers whose account the layout requires from November 2017.
bool ContaObrigatoria(const TRegistroLayout& r) {
  static constexpr std::array<std::string_view, 40> kRegistros{
      "A170", "C170", "C175", "C181", "C185", "C191", "C195", "C381", "C385", "C481", "C485", "C491", "C495", "C501",
      "C505", "C601", "C605", "C870", "C880", "D101", "D105", "D201", "D205", "D300", "D350", "D501", "D505", "D601",
      "D605", "F100", "F120", "F130", "F500", "F510", "F550", "F560", "M400", "M410", "M800", "M810"};
  // Asked on every line: looked up once per register of the layout.
  static const std::vector<bool> kPorRegistro = [] {
    // Position i becomes true when any of the 40 names matches register i of the layout, so each
    // later call costs one index instead of 40 comparisons.
    const auto& regs = TLayoutEfd::Instancia().Registros();
    std::vector<bool> v(regs.size());
    for (size_t i = 0; i < regs.size(); ++i)
      for (std::string_view c : kRegistros) v[i] = v[i] || regs[i].Reg == c;
    return v;
  }();
  const auto& regs = TLayoutEfd::Instancia().Registros();
  // The register's position in the layout array, found by pointer difference, so r must be an
  // element of that same array.
  const size_t i = static_cast<size_t>(&r - regs.data());
  return i < regs.size() && kPorRegistro[i];
}

// COD_CONT values that are rejected under COD_INC_TRIB 1 on M210 and M610.
bool CodigoCumulativo(std::string_view codCont) {
  return codCont == "51" || codCont == "52" || codCont == "53" || codCont == "54";
}
// COD_CONT values that are rejected under COD_INC_TRIB 2 on M210 and M610.
bool CodigoNaoCumulativo(std::string_view codCont) {
  return codCont == "01" || codCont == "02" || codCont == "03" || codCont == "04";
}
// Receita codes rejected on an M205 or M605 line whose NUM_CAMPO is 08.
bool ReceitaCumulativa(std::string_view codRec) { return codRec == "810902" || codRec == "217201"; }
// Receita codes rejected on an M205 or M605 line whose NUM_CAMPO is 12.
bool ReceitaNaoCumulativa(std::string_view codRec) { return codRec == "691201" || codRec == "585601"; }

// Empty or unreadable text counts as 0, so a missing VL_PIS neither adds to the item sums nor
// stops the comparison.
int64_t Valor(std::string_view texto) {
  int64_t v = 0;
  return LeValor(texto, v) ? v : 0;
}
}  // namespace

// Compares only when a document is open (linha is 0 when none is), is not cancelled and had at
// least one item. Example: VL_PIS 10 with items of 4 and 5 reports VL_PIS with the sum 9 in the
// message. doc_ is then reset, so a second call in a row does nothing.
void TRegrasDocumentos::FechaDocumento() {
  if (doc_.linha != 0 && !doc_.semValores && doc_.comItens) {
    if (doc_.pis != doc_.somaPis)
      achar_(kTotalDosItens, doc_.linha, doc_.reg, "VL_PIS", FormataValor(doc_.pis),
             "o total de PIS do documento não é a soma dos seus itens (" + FormataValor(doc_.somaPis) + ")");
    if (doc_.cofins != doc_.somaCofins)
      achar_(kTotalDosItens, doc_.linha, doc_.reg, "VL_COFINS", FormataValor(doc_.cofins),
             "o total de COFINS do documento não é a soma dos seus itens (" + FormataValor(doc_.somaCofins) + ")");
  }
  doc_ = {};
}

void TRegrasDocumentos::Linha(const TLinhaEfd& l, const TRegistroLayout& r, const TPlanoRegistro& p, int dtIni) {
  const std::string_view reg = l.Campos[0];
  // Index 0 is REG and a field missing from the plan comes as -1; both, like an index past the
  // line's end, give an empty view.
  auto em = [&](int i) { return i > 0 && static_cast<size_t>(i) < l.Campos.size() ? l.Campos[i] : std::string_view(); };
  auto campo = [&](std::string_view nome) { return em(p.Indice(nome)); };
  auto erro = [&](const TRegraEfd& regra, std::string_view nome, std::string mensagem) {
    achar_(regra, l.Numero, reg, nome, campo(nome), std::move(mensagem));
  };

  // 0000, 0140 and each X010 supply CNPJs of the file's own establishments, which are looked up
  // later on C191 and C195.
  if (reg == "0000" || reg == "0140" || (reg.size() == 4 && reg.substr(1) == "010")) {
    const std::string_view cnpj = campo("CNPJ");
    if (!cnpj.empty()) estabelecimentos_.emplace(cnpj);
  }
  // Kept as text; until a 0110 is read it is empty, and the block M checks below then find
  // nothing.
  if (reg == "0110") codIncTrib_ = std::string(campo("COD_INC_TRIB"));

  // Documents and their items.
  const bool filho = r.Pai == "A100" || r.Pai == "C100";
  // Runs before the A100/C100 branch, so a new document first closes the previous one.
  if (!filho) FechaDocumento();
  if (reg == "A100" || reg == "C100") {
    doc_.linha = l.Numero;
    doc_.reg = std::string(reg);
    doc_.semValores = SemValores(campo("COD_SIT"));
    doc_.pis = Valor(campo("VL_PIS"));
    doc_.cofins = Valor(campo("VL_COFINS"));
    if (doc_.semValores) {
      // One finding per cancelled document: the first VL_ field that holds a value is named, and
      // the loop stops there.
      for (const TCampoPlano& c : p.Campos)
        if (c.Layout->Nome.rfind("VL_", 0) == 0 && !campo(c.Layout->Nome).empty()) {
          erro(kDocumentoCancelado, c.Layout->Nome, "documento cancelado, denegado ou inutilizado com valores");
          break;
        }
    }
    const std::string_view mod = campo("COD_MOD");
    // Own NF-e or NFC-e (IND_EMIT 0, model 55 or 65): SER must be exactly three characters long.
    if (reg == "C100" && campo("IND_EMIT") == "0" && (mod == "55" || mod == "65") && campo("SER").size() != 3)
      erro(kSeriePropria, "SER", "a série de NF-e e NFC-e de emissão própria tem três posições (\"000\" sem série)");
  } else if (filho) {
    // Each child line of a cancelled document raises its own finding, with no field named.
    if (doc_.semValores)
      erro(kDocumentoCancelado, "", "documento cancelado, denegado ou inutilizado com registro filho " + std::string(reg));
    // Items add their VL_PIS and VL_COFINS through the plan's indices, which are -1 where the item
    // register lacks the field, and such a field then adds 0.
    if (reg == "A170" || reg == "C170" || reg == "C175") {
      doc_.comItens = true;
      doc_.somaPis += Valor(em(p.VlPis));
      doc_.somaCofins += Valor(em(p.VlCofins));
    }
  }

  // A start date of 0, from an unreadable header, is below the cutoff, so the check is skipped.
  if (dtIni >= 20171101 && ContaObrigatoria(r) && em(p.CodCta).empty())
    erro(kContaObrigatoria, "COD_CTA", "conta contábil obrigatória a partir de 11/2017");

  // Consolidated registers.
  if ((reg == "C180" || reg == "C190") && campo("COD_NCM").empty())
    erro(kConsolidacao, "COD_NCM", "NCM do item em branco na consolidação");
  if (reg == "C190" && campo("COD_MOD") != "55")
    erro(kConsolidacao, "COD_MOD", "o registro C190 consolida só NF-e (modelo 55)");
  if (reg == "C191" || reg == "C195") {
    const std::string_view part = campo("CNPJ_CPF_PART");
    // A participant that is one of the file's own CNPJs is reported first; only otherwise is a
    // CFOP starting with 3 checked.
    if (!part.empty() && estabelecimentos_.count(part))
      erro(kConsolidacao, "CNPJ_CPF_PART", "o participante é um estabelecimento da própria empresa");
    else if (!part.empty() && campo("CFOP").substr(0, 1) == "3")
      erro(kConsolidacao, "CNPJ_CPF_PART", "importação (CFOP 3xxx) com participante: deve ficar em branco");
  }

  // Block M's codes follow the regime of 0110.
  if (reg == "M210" || reg == "M610") {
    const std::string_view cod = campo("COD_CONT");
    // Any COD_INC_TRIB other than 1 or 2 leaves COD_CONT unchecked.
    if ((codIncTrib_ == "1" && CodigoCumulativo(cod)) || (codIncTrib_ == "2" && CodigoNaoCumulativo(cod)))
      erro(kRegimeBlocoM, "COD_CONT", "código de contribuição contrário ao regime do registro 0110 (COD_INC_TRIB " +
                                                 codIncTrib_ + ")");
  }
  if (reg == "M205" || reg == "M605") {
    const std::string_view campoNum = campo("NUM_CAMPO"), rec = campo("COD_REC");
    if ((codIncTrib_ == "1" && campoNum == "12") || (codIncTrib_ == "2" && campoNum == "08"))
      erro(kRegimeBlocoM, "NUM_CAMPO", "campo de débito contrário ao regime do registro 0110 (COD_INC_TRIB " +
                                                  codIncTrib_ + ")");
    // Checked whatever the regime: the receita code must match the debit field, 08 or 12, that it
    // is declared on.
    if ((campoNum == "08" && ReceitaCumulativa(rec)) || (campoNum == "12" && ReceitaNaoCumulativa(rec)))
      erro(kRegimeBlocoM, "COD_REC", "código de receita de outro regime que o do campo " + std::string(campoNum));
  }
}

// Needed after the last line, since no further line arrives to close the final document.
void TRegrasDocumentos::Conclui() { FechaDocumento(); }

std::vector<const TRegraEfd*> TRegrasDocumentos::Regras() {
  return {&kTotalDosItens, &kDocumentoCancelado, &kSeriePropria, &kContaObrigatoria, &kConsolidacao, &kRegimeBlocoM};
}

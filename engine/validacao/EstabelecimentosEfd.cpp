/*
 * Checks the company's establishments: that 0000 is the head office, and that every 0140 and
 * A010/C010/D010/F010 CNPJ shares 0000's first eight characters. It also requires each X010 CNPJ
 * to be listed in 0140 and to appear only once per block, and checks the key of every own model
 * 55/65 C100 against the current C010 and its 0140 state. Linha dispatches lines in file order, so
 * raiz_, uf0140_ and cnpjX010_ must be filled by 0000, 0140 and the X010 before the lines that
 * read them.
 */
#include "EstabelecimentosEfd.h"

#include "ChaveAcesso.h"

#include <array>
#include <utility>

#include "EstadoValidacao.h"
#include "VerificacaoEfd.h"

namespace {
constexpr TRegraEfd kMatriz{"matriz-0000", TSeveridade::Erro, TTipoAchado::Campo, "o 0000 é a matriz (ordem 0001)"};
constexpr TRegraEfd kEstabelecimento{"estabelecimento-x010", TSeveridade::Erro, TTipoAchado::Referencia,
                                     "A010/C010/D010/F010 e 0140 são estabelecimentos da raiz do 0000, um X010 por bloco"};
constexpr TRegraEfd kChavePropria{"chave-propria", TSeveridade::Erro, TTipoAchado::Campo,
                                  "NF-e/NFC-e própria com chave do estabelecimento do C010"};

std::string_view Campo(const TLinhaEfd& l, const TPlanoRegistro& p, std::string_view nome) {
  const int i = p.Indice(nome);
  return i > 0 && static_cast<size_t>(i) < l.Campos.size() ? l.Campos[i] : std::string_view();
}

// Any CNPJ that is not fourteen characters long fails.
bool Matriz(std::string_view cnpj) { return cnpj.size() == 14 && cnpj.substr(8, 4) == "0001"; }
}  // namespace

// A linear search over 27 pairs; input that is not two characters long, or not listed, returns an
// empty view.
std::string_view CodigoUf(std::string_view uf) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kUf{{
      {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"}, {"TO", "17"},
      {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"}, {"PE", "26"}, {"AL", "27"},
      {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"}, {"RJ", "33"}, {"SP", "35"}, {"PR", "41"},
      {"SC", "42"}, {"RS", "43"}, {"MS", "50"}, {"MT", "51"}, {"GO", "52"}, {"DF", "53"}}};
  if (uf.size() != 2) return {};
  for (const auto& [sigla, codigo] : kUf)
    if (sigla[0] == uf[0] && sigla[1] == uf[1]) return codigo;
  return {};
}

void TEstabelecimentosEfd::Linha(TValidadorEfd::TEstado& e, const TLinhaEfd& l, const TPlanoRegistro& p) {
  const std::string_view reg = l.Campos[0];
  if (reg == "0000") {
    const std::string_view cnpj = Campo(l, p, "CNPJ");
    // substr copies at most eight characters, so a short CNPJ gives a shorter root.
    raiz_ = std::string(cnpj.substr(0, 8));
    if (!Matriz(cnpj))
      e.Achado(kMatriz, l.Numero, reg, "CNPJ", cnpj,
               "0000 não é a matriz (ordem 0001): o arquivo da empresa é entregue pela matriz");
  } else if (reg == "0140") {
    const std::string_view cnpj = Campo(l, p, "CNPJ");
    // emplace keeps the first state when a CNPJ repeats in 0140.
    uf0140_.emplace(std::string(cnpj), std::string(Campo(l, p, "UF")));
    // The root check is skipped until a 0000 has set raiz_.
    if (!raiz_.empty() && cnpj.substr(0, 8) != raiz_)
      e.Achado(kEstabelecimento, l.Numero, reg, "CNPJ", cnpj,
               "estabelecimento de outra raiz de CNPJ que a do 0000 (" + raiz_ + ")");
  } else if (reg == "A010" || reg == "C010" || reg == "D010" || reg == "F010") {
    Abertura(e, l, Campo(l, p, "CNPJ"));
  } else if (reg == "C100") {
    DocumentoProprio(e, l, p);
  }
}

void TEstabelecimentosEfd::Abertura(TValidadorEfd::TEstado& e, const TLinhaEfd& l, std::string_view cnpj) {
  const std::string_view reg = l.Campos[0];
  // The duplicate set resets when the block letter changes, so one CNPJ may open each of blocks A,
  // C, D and F once.
  if (reg[0] != bloco_) {
    bloco_ = reg[0];
    noBloco_.clear();
  }
  // Set even for a repeated or unknown CNPJ, because the C100 lines that follow are checked
  // against it.
  cnpjX010_ = std::string(cnpj);
  if (!noBloco_.insert(cnpjX010_).second)
    e.Achado(kEstabelecimento, l.Numero, reg, "CNPJ", cnpj,
             "o estabelecimento já tem um " + std::string(reg) + " neste bloco");
  if (uf0140_.find(cnpj) == uf0140_.end())
    e.Achado(kEstabelecimento, l.Numero, reg, "CNPJ", cnpj, "estabelecimento que não consta do registro 0140");
  if (!raiz_.empty() && cnpj.substr(0, 8) != raiz_)
    e.Achado(kEstabelecimento, l.Numero, reg, "CNPJ", cnpj,
             "estabelecimento de outra raiz de CNPJ que a do 0000 (" + raiz_ + ")");
}

void TEstabelecimentosEfd::DocumentoProprio(TValidadorEfd::TEstado& e, const TLinhaEfd& l, const TPlanoRegistro& p) {
  const std::string_view modelo = Campo(l, p, "COD_MOD");
  // Only own documents (IND_EMIT 0) of model 55 or 65 are checked.
  if (Campo(l, p, "IND_EMIT") != "0" || (modelo != "55" && modelo != "65")) return;
  // A disabled number has no key.
  if (Campo(l, p, "COD_SIT") == "05") return;
  const std::string_view chave = Campo(l, p, "CHV_NFE");
  if (chave.empty()) {
    e.Achado(kChavePropria, l.Numero, "C100", "CHV_NFE", "",
             "documento de emissão própria (modelo " + std::string(modelo) + ", número " +
                 std::string(Campo(l, p, "NUM_DOC")) + ") sem chave de acesso");
    return;
  }
  // Keys of any other length are left to the field's form check.
  if (chave.size() != 44) return;  // the field's form check reports it
  // The fourteen characters starting at position 6 of the key are compared with the C010's CNPJ.
  const std::string_view cnpj = chave.substr(6, 14);
  if (cnpj != cnpjX010_)
    e.Achado(kChavePropria, l.Numero, "C100", "CHV_NFE", chave,
             "o CNPJ " + std::string(cnpj) + " da chave não é o do C010 (" + cnpjX010_ + ") de emissão própria");
  const auto uf = uf0140_.find(cnpjX010_);
  const std::string_view codigoUf = uf != uf0140_.end() ? CodigoUf(uf->second) : std::string_view();
  // The state check is skipped when the establishment is not in 0140 or its state has no code.
  if (!codigoUf.empty() && chave.substr(0, 2) != codigoUf)
    e.Achado(kChavePropria, l.Numero, "C100", "CHV_NFE", chave,
             "a UF " + std::string(chave.substr(0, 2)) + " da chave não é a do estabelecimento no 0140 (" + uf->second +
                 ", " + std::string(codigoUf) + ")");
  // Each remaining mismatch between the key and model, series or number becomes its own finding.
  for (const std::string& d : DivergenciasDaChave(chave, modelo, Campo(l, p, "SER"), Campo(l, p, "NUM_DOC")))
    e.Achado(kChavePropria, l.Numero, "C100", "CHV_NFE", chave, d);
}

std::vector<const TRegraEfd*> TEstabelecimentosEfd::Regras() { return {&kMatriz, &kEstabelecimento, &kChavePropria}; }

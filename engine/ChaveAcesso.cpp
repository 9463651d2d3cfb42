/*
 * Reads the parts of a 44-digit access key by their fixed positions and compares them with a
 * document's own fields. A key of any other length, or with a non-digit, yields an empty CNPJ and
 * no differences.
 */
#include "ChaveAcesso.h"

#include <algorithm>

namespace {
bool Digitos(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool FormaDeChave(std::string_view chave) { return chave.size() == 44 && Digitos(chave); }
// A number without its leading zeros; a text that is not a number stays as it is.
std::string_view SemZeros(std::string_view t) {
  if (!Digitos(t)) return t;
  const size_t i = t.find_first_not_of('0');
  return i == std::string_view::npos ? std::string_view("0") : t.substr(i);
}
}  // namespace

// Offsets 6 to 19 of the key hold the issuer's 14-digit CNPJ.
std::string_view CnpjDaChave(std::string_view chave) { return FormaDeChave(chave) ? chave.substr(6, 14) : std::string_view(); }

std::vector<std::string> DivergenciasDaChave(std::string_view chave, std::string_view modelo, std::string_view serie,
                                             std::string_view numero) {
  std::vector<std::string> d;
  if (!FormaDeChave(chave)) return d;
  // The model is at offset 20 (2 digits), the series at 22 (3) and the number at 25 (9). A key
  // series 001 and a document series 1 both reduce to 1 and agree.
  const std::string_view m = chave.substr(20, 2), s = chave.substr(22, 3), n = chave.substr(25, 9);
  if (m != modelo) d.push_back("a chave é do modelo " + std::string(m) + ", o documento do modelo " + std::string(modelo));
  // An empty document series counts as 0, so it agrees with a key series of 000.
  if (SemZeros(s) != SemZeros(serie.empty() ? std::string_view("0") : serie))
    d.push_back("a chave é da série " + std::string(s) + ", o documento da série " + std::string(serie));
  if (SemZeros(n) != SemZeros(numero))
    d.push_back("a chave é do número " + std::string(n) + ", o documento do número " + std::string(numero));
  return d;
}

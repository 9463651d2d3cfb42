/*
 * Formats and reads the exact amounts of the conference tables, and derives a row's joined key and
 * percent changes.
 */
#include "TabelaConferencia.h"

#include <cstdlib>
#include <string>

#include "Decimal.h"

std::string TTabelaConferencia::ChaveTexto(const TLinhaConferencia& l) {
  std::string s;
  for (const std::string& c : l.Chave) {
    // Empty key parts are skipped, so {"A", "", "B"} gives "A · B".
    if (c.empty()) continue;
    if (!s.empty()) s += " · ";
    s += c;
  }
  return s;
}

std::string FormataDecimal(Currency v, int decimais, bool milhar) {
  if (decimais < 0) decimais = 0;
  if (decimais > 4) decimais = 4;
  // Raw holds the amount times 10000: 1234,5678 at 2 decimals rounds to raw 12345700, printed
  // "1.234,57" with milhar.
  const int64_t raw = decimal::Arredonda(v, decimais).Raw();
  const bool negativo = raw < 0;
  // Negated in unsigned arithmetic so the most negative raw does not overflow.
  const uint64_t a = negativo ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  const std::string digitos = std::to_string(a / 10000);
  std::string s;
  for (size_t i = 0; i < digitos.size(); ++i) {
    if (milhar && i > 0 && (digitos.size() - i) % 3 == 0) s += '.';
    s += digitos[i];
  }
  if (decimais > 0) {
    std::string f = std::to_string(a % 10000 + 10000).substr(1);  // four digits
    s += ',' + f.substr(0, decimais);
  }
  return negativo && raw != 0 ? "-" + s : s;
}

bool LeDecimal(std::string_view texto, Currency& v) {
  try {
    const auto lido = decimal::DeTexto(texto);
    if (!lido) return false;
    v = *lido;
    return true;
  } catch (const ECurrencyFaixa&) {
    return false;
  }
}

std::optional<Currency> Variacao(Currency atual, Currency anterior) {
  if (anterior.Raw() == 0) return std::nullopt;
  // The base is the absolute previous figure, so going from -200 to -100 is a change of +50.
  const Currency base = anterior.Raw() < 0 ? -anterior : anterior;
  return decimal::Rateio(Currency(100), atual - anterior, base, 2);
}

#include "TabelaConferencia.h"

#include <cstdlib>

std::string TTabelaConferencia::ChaveTexto(const TLinhaConferencia& l) {
  std::string s;
  for (const std::string& c : l.Chave) {
    if (c.empty()) continue;
    if (!s.empty()) s += " · ";
    s += c;
  }
  return s;
}

namespace {
// Quotient of n by d rounded half away from zero.
__int128 DivideMeio(__int128 n, __int128 d) {
  if (d < 0) n = -n, d = -d;
  const __int128 q = n / d, r = n % d;
  if (2 * (r < 0 ? -r : r) >= d) return q + (n < 0 ? -1 : 1);
  return q;
}
}  // namespace

std::string FormataDecimal(Currency v, int decimais, bool milhar) {
  if (decimais < 0) decimais = 0;
  if (decimais > 4) decimais = 4;
  int64_t escala = 1;
  for (int i = decimais; i < 4; ++i) escala *= 10;
  const __int128 arredondado = DivideMeio(v.Raw(), escala);
  const bool negativo = arredondado < 0;
  unsigned __int128 a = negativo ? -arredondado : arredondado;
  unsigned __int128 divisor = 1;
  for (int i = 0; i < decimais; ++i) divisor *= 10;
  unsigned __int128 inteiro = a / divisor, fracao = a % divisor;
  std::string digitos;
  do {
    digitos.insert(digitos.begin(), static_cast<char>('0' + static_cast<int>(inteiro % 10)));
    inteiro /= 10;
  } while (inteiro > 0);
  std::string s;
  for (size_t i = 0; i < digitos.size(); ++i) {
    if (milhar && i > 0 && (digitos.size() - i) % 3 == 0) s += '.';
    s += digitos[i];
  }
  if (decimais > 0) {
    std::string f(decimais, '0');
    for (int i = decimais - 1; i >= 0; --i) {
      f[i] = static_cast<char>('0' + static_cast<int>(fracao % 10));
      fracao /= 10;
    }
    s += ',' + f;
  }
  return negativo ? "-" + s : s;
}

bool LeDecimal(std::string_view texto, Currency& v) {
  size_t i = 0;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
  __int128 inteiro = 0;
  int digitos = 0;
  for (; i < texto.size() && texto[i] != ','; ++i) {
    if (texto[i] == '.') continue;  // thousands
    if (texto[i] < '0' || texto[i] > '9' || ++digitos > 14) return false;
    inteiro = inteiro * 10 + (texto[i] - '0');
  }
  int64_t fracao = 0;
  int casas = 0;
  bool sobe = false;
  if (i < texto.size()) {
    for (++i; i < texto.size(); ++i) {
      const char c = texto[i];
      if (c < '0' || c > '9') return false;
      ++digitos;
      if (casas < 4)
        fracao = fracao * 10 + (c - '0'), ++casas;
      else if (casas++ == 4)
        sobe = c >= '5';
    }
  }
  if (digitos == 0) return false;
  for (int c = casas; c < 4; ++c) fracao *= 10;
  __int128 raw = inteiro * 10000 + fracao;
  // More than four decimals: half up at the fourth, as any stored amount.
  if (sobe) ++raw;
  v = Currency::FromRaw(static_cast<int64_t>(negativo ? -raw : raw));
  return true;
}

std::optional<Currency> Variacao(Currency atual, Currency anterior) {
  if (anterior.Raw() == 0) return std::nullopt;
  const __int128 delta = static_cast<__int128>(atual.Raw()) - anterior.Raw();
  const __int128 base = anterior.Raw() < 0 ? -static_cast<__int128>(anterior.Raw()) : anterior.Raw();
  // Percent to two decimals (as it is shown and written), held in ten-thousandths.
  return Currency::FromRaw(static_cast<int64_t>(DivideMeio(delta * 10000, base) * 100));
}

/*
 * Carries out exact tax arithmetic on raw ten-thousandths. Each operation widens the raw values to
 * __int128 and divides once with DivideMeioAcima, so the rounding happens a single time. It then
 * hands the result to DeRaw, which throws ECurrencyFaixa when the result no longer fits in a
 * Currency. DeTexto reads a decimal text into raw units on the same scale.
 */
#include "Decimal.h"

#include <string>

namespace decimal {
namespace {

constexpr __int128 Potencia10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// n / d rounded to the nearest whole number, ties away from zero.
__int128 DivideMeioAcima(__int128 n, __int128 d) {
  if (d < 0) { n = -n; d = -d; }
  const bool negativo = n < 0;
  if (negativo) n = -n;
  __int128 q = n / d;
  // Rounding the magnitude and then restoring the sign sends ties away from zero: n = -25, d = 10
  // gives -3, not -2.
  if (2 * (n % d) >= d) ++q;
  return negativo ? -q : q;
}

Currency DeRaw(__int128 raw, long double aproximado) {
  if (raw > INT64_MAX || raw < INT64_MIN) {
    (void)Currency(aproximado);  // throws ECurrencyFaixa naming the value
    // Reached only when the floating approximation still rounds into range while the exact value
    // does not.
    throw ECurrencyFaixa("Valor fora da faixa dos valores do arquivo");
  }
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

int Casas(int casas) { return casas < 0 ? 0 : casas > 4 ? 4 : casas; }

}  // namespace

Currency Arredonda(Currency valor, int casas) {
  // With casas 2 the step is 100 raw units: 14,025 (raw 140250) is 1402,5 steps, rounded to 1403,
  // which is raw 140300 = 14,03.
  const __int128 passo = Potencia10(4 - Casas(casas));
  return Currency::FromRaw(static_cast<int64_t>(DivideMeioAcima(valor.Raw(), passo) * passo));
}

Currency Produto(Currency a, Currency b, int casas) {
  // a.raw x b.raw carries eight decimals.
  const int c = Casas(casas);
  const __int128 p = static_cast<__int128>(a.Raw()) * b.Raw();
  // Dividing by 10^(8-c) rounds at c decimals, and multiplying by 10^(4-c) returns to raw units.
  // For 3 x 2,505 at 2 decimals, p is 751500000; /10^6 rounds 751,5 to 752, and times 100 that is
  // 7,52.
  const __int128 q = DivideMeioAcima(p, Potencia10(8 - c)) * Potencia10(4 - c);
  return DeRaw(q, a.ToExtended() * b.ToExtended());
}

Currency Tributo(Currency base, Currency aliquotaPercentual) {
  // 850,00 x 1,65 gives p = 8500000 x 16500 = 140250000000; /10^8 rounds 1402,5 up to 1403, and
  // times 100 that is 14,03.
  const __int128 p = static_cast<__int128>(base.Raw()) * aliquotaPercentual.Raw();
  // Ten decimals once divided by 100; cents are p / 10^8.
  const __int128 q = DivideMeioAcima(p, Potencia10(8)) * 100;
  return DeRaw(q, base.ToExtended() * aliquotaPercentual.ToExtended());
}

Currency Rateio(Currency valor, Currency parte, Currency todo, int casas) {
  if (todo.Raw() == 0) return Currency();
  const int c = Casas(casas);
  // valor.raw x parte.raw / todo.raw keeps valor's four decimals.
  const __int128 n = static_cast<__int128>(valor.Raw()) * parte.Raw();
  // For 10,00 x 1 / 3 at 2 decimals, 100000 x 10000 over 30000 x 100 is 333,3, rounded to 333, and
  // times 100 that is 3,33.
  const __int128 q = DivideMeioAcima(n, static_cast<__int128>(todo.Raw()) * Potencia10(4 - c)) * Potencia10(4 - c);
  return DeRaw(q, valor.ToExtended() * parte.ToExtended() / todo.ToExtended());
}

std::optional<Currency> DeTexto(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  bool negativo = false;
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }
  if (texto.empty()) return std::nullopt;
  __int128 inteiro = 0, fracao = 0;
  int casas = 0;
  bool digitos = false, separador = false;
  for (const char ch : texto) {
    if (ch == '.' || ch == ',') {
      if (separador) return std::nullopt;
      separador = true;
    } else if (ch >= '0' && ch <= '9') {
      digitos = true;
      if (!separador) {
        inteiro = inteiro * 10 + (ch - '0');
        // Checked at every digit so that a long run of digits cannot overflow the __int128; the
        // exact bound is checked at the end.
        if (inteiro > Potencia10(16)) throw ECurrencyFaixa("Valor " + std::string(texto) + " fora da faixa");
      } else if (casas < 4) {
        fracao = fracao * 10 + (ch - '0');
        ++casas;
      } else if (ch != '0') {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digitos) return std::nullopt;
  // The fraction is scaled up to four places: "1,5" has fracao 5 and casas 1, so 5 x 1000 plus
  // 10000 gives raw 15000.
  __int128 raw = inteiro * 10000 + fracao * Potencia10(4 - casas);
  if (negativo) raw = -raw;
  if (raw > INT64_MAX || raw < INT64_MIN) throw ECurrencyFaixa("Valor " + std::string(texto) + " fora da faixa");
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

}  // namespace decimal

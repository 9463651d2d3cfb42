#pragma once
// Exact tax arithmetic on Currency values: a base times a percent rate, a quantity times a
// price, a rounding at the cent. Ties go away from zero (850,00 x 1,65% = 14,025 -> 14,03),
// which a binary double cannot promise: its product may land just below the tie.
#include <optional>
#include <string_view>

#include "Currency.h"

namespace decimal {

// `valor` rounded at `casas` decimals (0 to 4), ties away from zero.
Currency Arredonda(Currency valor, int casas = 2);

// base x aliquota / 100 (a percent rate), exact, rounded at the cent.
Currency Tributo(Currency base, Currency aliquotaPercentual);

// a x b (a quantity times a price, an amount times a rate per unit), exact, rounded at `casas`.
Currency Produto(Currency a, Currency b, int casas = 2);

// valor x parte / todo (a share of a discount or of a tax), exact, rounded at `casas`;
// `todo` zero gives zero.
Currency Rateio(Currency valor, Currency parte, Currency todo, int casas = 2);

// A decimal number written with "." or "," ("850.00", "-1,5", "12"), read exactly; nothing
// when the text is not such a number or has more than four decimals that are not zeros.
// Beyond the range of Currency throws ECurrencyFaixa.
std::optional<Currency> DeTexto(std::string_view texto);

}  // namespace decimal

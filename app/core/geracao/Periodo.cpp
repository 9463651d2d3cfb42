#include "Periodo.h"

namespace {
// The first month with a layout version.
const int kPrimeiroAno = 2011, kPrimeiroMes = 1;
}  // namespace

std::optional<std::string> RecusaPeriodo(TDateTime de, TDateTime ate, TDateTime hoje) {
  if (de <= 0 || ate <= 0) return std::string("período sem data inicial ou final");
  const std::string periodo = "período de " + ShortDate(de) + " a " + ShortDate(ate);
  if (de > ate) return periodo + ": a data inicial é depois da final";
  if (YearOf(de) != YearOf(ate) || MonthOf(de) != MonthOf(ate))
    return periodo + ": o arquivo é de um mês só (um mês inteiro ou parte de um)";
  if (de < EncodeDate(kPrimeiroAno, kPrimeiroMes, 1))
    return periodo + ": anterior a 01/2011, o primeiro mês das versões do leiaute";
  if (de > hoje) return periodo + ": começa depois de hoje (" + ShortDate(hoje) + ")";
  return std::nullopt;
}

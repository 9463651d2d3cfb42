/*
 * Raises ECurrencyFaixa for Currency's out-of-range conversions, calling a NaN not numeric instead
 * of printing it.
 */
#include "Currency.h"

#include "NumberFormat.h"

void Currency::ForaDaFaixa(long double value) {
  throw ECurrencyFaixa("Valor " + (std::isnan(value) ? std::string("não numérico") : FormatGeneral(value, 18)) +
                       " fora do intervalo de um valor monetário (±922337203685477,5807)");
}

/*
 * Tests the exact decimal helpers on Currency values. DeTexto turns text into a value held in
 * ten-thousandths. Tributo, Produto, Rateio and Arredonda multiply, share and round half away from
 * zero at the cent, unless another number of decimals is given. Operands are parsed from text
 * instead of written as doubles, so each case states its numbers exactly.
 */
#include <gtest/gtest.h>

#include "Decimal.h"

namespace {

// Dereferences the parsed value, so it is only used on texts the cases know to be valid.
Currency D(const char* texto) { return *decimal::DeTexto(texto); }

// Ties at the third decimal that a product of doubles puts just below the half cent.
TEST(Decimal, TributoArredondaMeioAcimaNoCentavo) {
  struct Caso { const char* base; const char* aliquota; const char* esperado; };
  const Caso casos[] = {
      {"850.00", "1.65", "14.03"},    // 14.025: the double product is 14.02499...
      {"150.00", "1.65", "2.48"},     // 2.475
      {"1050.00", "7.60", "79.80"},   // exact
      {"0.50", "1.65", "0.01"},       // 0.00825
      {"0.30", "1.65", "0.00"},       // 0.00495
      {"-850.00", "1.65", "-14.03"},  // ties away from zero on both sides
      {"12345678.90", "9.65", "1191358.01"},
  };
  for (const Caso& c : casos) EXPECT_EQ(decimal::Tributo(D(c.base), D(c.aliquota)), D(c.esperado)) << c.base << " x " << c.aliquota;
}

TEST(Decimal, ProdutoRateioEArredonda) {
  EXPECT_EQ(decimal::Produto(D("3.000"), D("4.335")), D("13.01"));  // 13.005
  // The third argument keeps three decimals: 0.4995 rounds to 0.500.
  EXPECT_EQ(decimal::Produto(D("1.5"), D("0.333"), 3), D("0.500"));  // 0.4995
  EXPECT_EQ(decimal::Rateio(D("10.00"), D("1"), D("3")), D("3.33"));
  EXPECT_EQ(decimal::Rateio(D("10.00"), D("1"), D("8")), D("1.25"));
  EXPECT_EQ(decimal::Rateio(D("0.05"), D("1"), D("2")), D("0.03"));  // 0.025
  // A zero divisor gives 0 instead of failing.
  EXPECT_EQ(decimal::Rateio(D("10.00"), D("1"), D("0")), D("0"));
  EXPECT_EQ(decimal::Arredonda(D("2.345")), D("2.35"));
  EXPECT_EQ(decimal::Arredonda(D("-2.345")), D("-2.35"));
  EXPECT_EQ(decimal::Arredonda(D("2.3449")), D("2.34"));
}

TEST(Decimal, DeTexto) {
  // Raw holds ten-thousandths: 850.00 is 8 500 000.
  EXPECT_EQ(decimal::DeTexto("850.00")->Raw(), 8500000);
  EXPECT_EQ(decimal::DeTexto("-1,5")->Raw(), -15000);
  EXPECT_EQ(decimal::DeTexto(" 12 ")->Raw(), 120000);
  EXPECT_EQ(decimal::DeTexto("0.123400")->Raw(), 1234);
  // A fifth decimal, an exponent or a missing digit gives an empty result; overflow, tested next,
  // throws instead.
  for (const char* ruim : {"", "-", "1.2.3", "1e5", "abc", "0.12345", "."}) EXPECT_FALSE(decimal::DeTexto(ruim)) << ruim;
  EXPECT_THROW(decimal::DeTexto("99999999999999999999"), ECurrencyFaixa);
}

}  // namespace

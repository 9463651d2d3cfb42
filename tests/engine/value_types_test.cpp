/*
 * These tests cover the engine's value types. Currency holds a 64-bit count of ten-thousandths, so
 * 12.3456 is stored as 123456. Variant is checked for its kinds and conversions, and dates are day
 * serials counted from 1899-12-30. The text helpers count UTF-8 characters and convert to and from
 * Windows-1252, and the number formatters write a comma as the default decimal separator.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Currency.h"
#include "DateTime.h"
#include "NumberFormat.h"
#include "TextUtil.h"
#include "Variant.h"

TEST(Currency, StoresFloatingValuesRoundedTiesToEvenAtFourthDecimal) {
  // Each input is scaled by 10000 and ties go to the even count: 0.5 gives 0, 1.5 and 2.5 both
  // give 2, and 12345.5 gives 12346.
  struct Case { long double in; int64_t raw; } cases[] = {
      {0.00005L, 0}, {0.00015L, 2}, {0.00025L, 2}, {-0.00015L, -2}, {12.3456L, 123456}, {1.23455L, 12346},
  };
  for (auto c : cases) EXPECT_EQ(Currency(c.in).Raw(), c.raw) << static_cast<double>(c.in);
}

// Beyond the 64-bit count an amount would wrap (1e15 became -922337203685477,58): refused,
// naming the value.
TEST(Currency, FloatingValueBeyondItsRangeIsRefusedNamingIt) {
  // Each value is tried twice: first as long double, where the message must name it, and then cast
  // to double, which must throw the same type. Any other exception type escapes and fails the
  // test.
  struct Case { long double v; const char* nome; } fora[] = {
      {1e15L, "1000000000000000"}, {-1e15L, "-1000000000000000"}, {922337203685477.6L, "922337203685477.6"},
      {1e300L, "1e+300"}, {std::numeric_limits<double>::infinity(), "inf"},
      {std::numeric_limits<double>::quiet_NaN(), "não numérico"},
  };
  for (const Case& c : fora) {
    try {
      Currency x(c.v);
      ADD_FAILURE() << c.nome << " became " << x.Raw();
    } catch (const ECurrencyFaixa& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Valor ") + c.nome + " fora do intervalo de um valor monetário (±922337203685477,5807)");
    }
    EXPECT_THROW(Currency(static_cast<double>(c.v)), ECurrencyFaixa) << c.nome;
  }
  // ±922337203685477.5 lies just inside the ±922337203685477.5807 limit, so it is kept exactly at
  // ±9223372036854775000.
  EXPECT_EQ(Currency(922337203685477.5L).Raw(), INT64_C(9223372036854775000));
  EXPECT_EQ(Currency(-922337203685477.5L).Raw(), INT64_C(-9223372036854775000));
  EXPECT_EQ(Currency(99999999999.99).Raw(), INT64_C(999999999999900));
}

TEST(Currency, ArithmeticIsExact) {
  // FromRaw(1) is 0.0001, and the default-constructed sum starts at zero. Ten thousand additions
  // give exactly 1 with no drift.
  Currency a = Currency::FromRaw(1), sum;
  for (int i = 0; i < 10000; ++i) sum += a;
  EXPECT_EQ(sum, Currency(1));
  // With doubles 0.1 + 0.2 is not exactly 0.3, but as Currency the sum is exactly raw 3000.
  EXPECT_EQ((Currency(0.1) + Currency(0.2)).Raw(), 3000);
  // 0.0165 * 0.5 = 0.00825 -> ties to even at the fourth decimal -> 0.0082
  EXPECT_EQ((Currency(0.0165) * Currency(0.5)).Raw(), 82);
  // 10 / 4 gives 2.5, which is 25000 ten-thousandths.
  EXPECT_EQ((Currency(10) / Currency(4)).Raw(), 25000);
}

// Null counts as empty. Text is never numeric, yet it converts when it uses a comma decimal
// separator.
TEST(Variant, KindsAndConversion) {
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsEmpty());
  EXPECT_TRUE(Variant(1.5).IsNumeric());
  EXPECT_EQ(Variant(Currency(2.25)).ToDouble(), 2.25);
  EXPECT_FALSE(Variant::Text("12").IsNumeric());
  EXPECT_EQ(Variant::Text("12,5").ToDouble(), 12.5);
  EXPECT_THROW(Variant::Text("abc").ToDouble(), std::exception);
  EXPECT_THROW(Variant::Null().ToDouble(), std::exception);
  EXPECT_LE(sizeof(Variant), 16u);
}

TEST(DateTime, EncodeDecodeAndMonthArithmetic) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  // Day 1 would be 1899-12-31, so 1900-01-01 is 2.
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2024, 3, 5), 45356);
  DateParts p = DecodeDate(45356);
  EXPECT_EQ(p.year, 2024); EXPECT_EQ(p.month, 3); EXPECT_EQ(p.day, 5);
  EXPECT_EQ(EndOfTheMonth(EncodeDate(2024, 2, 10)), EncodeDate(2024, 2, 29));
  EXPECT_EQ(EndOfTheMonth(EncodeDate(2023, 2, 10)), EncodeDate(2023, 2, 28));
  EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 12, 31)), EncodeDate(2024, 12, 1));
  // Adding a month to 31 January clamps the day to the last day of a leap February.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 15), -1), EncodeDate(2023, 12, 15));
  EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
  EXPECT_EQ(FormatDateTime("ddmmyyyy", EncodeDate(2024, 3, 5)), "05032024");
  EXPECT_EQ(ShortDate(EncodeDate(2024, 3, 5)), "05/03/2024");
  // Half a day plus 61 seconds past midnight reads 12:01:01.
  EXPECT_EQ(LongTime(EncodeDate(2024, 3, 5) + 0.5 + 61 / 86400.0), "12:01:01");
}

TEST(TextUtil, CountsCharactersNotBytes) {
  EXPECT_EQ(Utf8Length("ação"), 4u);
  EXPECT_EQ(Utf8Left("São Paulo", 3), "São");
  EXPECT_EQ(Utf8Left("ab", 5), "ab");
  EXPECT_EQ(TrimControl("\t x \r\n"), "x");
}

TEST(TextUtil, Windows1252MapsLatinAndSubstitutesTheRest) {
  EXPECT_EQ(ToWindows1252("Ação €"), std::string("A\xE7\xE3o \x80"));
  // Greek alpha, a CJK character and an emoji each become one "?"; nothing else changes.
  EXPECT_EQ(ToWindows1252("a\xCE\xB1" "b\xE4\xB8\xAD" "c\xF0\x9F\x98\x80" "d"), "a?b?c?d");
  EXPECT_EQ(FromWindows1252("A\xE7\xE3o \x80"), "Ação €");
}

// Half-away rounding works on the stored binary value. That is why 1.005 and 2.675 round down
// while 2.665 rounds up, and a result rounding to zero drops its minus sign. FormatMask on
// Currency breaks ties to even instead: 0.125 gives 0,12 and 0.135 gives 0,14.
TEST(NumberFormat, HalfAwayOnEighteenDigitsAndMaskTiesToEven) {
  EXPECT_EQ(FormatHalfAway(0.125, 2), "0,13");
  EXPECT_EQ(FormatHalfAway(1.005, 2), "1,00");
  EXPECT_EQ(FormatHalfAway(2.675, 2), "2,67");
  EXPECT_EQ(FormatHalfAway(2.665, 2), "2,67");
  EXPECT_EQ(FormatHalfAway(-0.004, 2), "0,00");
  EXPECT_EQ(FormatHalfAway(-0.005, 2), "-0,01");
  EXPECT_EQ(FormatHalfAway(9.995, 2), "9,99");   // 9.99499999... in binary
  EXPECT_EQ(FormatHalfAway(99.5, 0), "100");
  EXPECT_EQ(FormatHalfAway(0.0004, 3), "0,000");
  EXPECT_EQ(FormatHalfAway(0.0005, 3), "0,001");
  EXPECT_EQ(FormatHalfAway(1234567.891, 4, '.'), "1234567.8910");
  EXPECT_EQ(FormatMask(Currency(0.125), "#0.00"), "0,12");
  EXPECT_EQ(FormatMask(Currency(0.135), "#0.00"), "0,14");
  EXPECT_EQ(FormatMask(Currency(-0.005), "#0.00"), "0,00");
  EXPECT_EQ(FormatMask(Currency(-0.015), "#0.00"), "-0,02");
  EXPECT_EQ(FormatMask(Currency(12.5), "0.0000"), "12,5000");
  EXPECT_EQ(FormatMask(Currency(2468013.579), "#0.00"), "2468013,58");
}

/*
 * Checks how large amounts are turned into short text. An amount stays in full up to a digit limit
 * set by the length type; beyond that it is divided by a power of 1000, cut to two decimals and
 * given a unit name. The helpers for units, comma grouping and integer powers are also tested
 * directly, and the last test repeats the formatting under a foreign locale.
 */
#include "core/utils/number_converter.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "core/utils/math_utils.h"
#include "engine/engine.h"

using engine::BigInteger;
using Kestrel::Core::Runtime::Utils::MathUtils;
using Kestrel::Core::Runtime::Utils::NumberConverter;
using Kestrel::Core::Runtime::Utils::NumberLengthType;

namespace {
BigInteger TenTo(int p) { return BigInteger::Pow(BigInteger(10), p); }
// Parsing from text allows values too large for any integer literal, such as the 31-digit one in
// the power test.
BigInteger Big(const char* text) { return BigInteger::Parse(text); }
}  // namespace

TEST(NumberConverter, ShortFormOfAmounts) {
  struct Case {
    BigInteger value;
    NumberLengthType type;
    std::string shown;
  };
  const auto S = NumberLengthType::Short;
  const auto M = NumberLengthType::Medium;
  // Digits beyond the second decimal are cut and trailing zeros dropped: 1001 is 1.001, cut to
  // 1.00 and shown as "1 K". Short keeps 3 digits in full, Medium 6, Long 9 and VeryLong 12.
  const std::vector<Case> cases = {
      {0, S, "0"},
      {7, S, "7"},
      {999, S, "999"},
      {1000, S, "1 K"},
      {1001, S, "1 K"},
      {1010, S, "1.01 K"},
      {1100, S, "1.1 K"},
      {1234, S, "1.23 K"},
      {1239, S, "1.23 K"},  // cut, not rounded
      {99999, S, "99.99 K"},
      {100000, S, "100 K"},
      {123456, S, "123.45 K"},
      {999999, S, "999.99 K"},
      {1000000, S, "1 M"},
      {1234567890, S, "1.23 B"},
      {Big("123456789012345"), S, "123.45 T"},
      {Big("999999999999999"), S, "999.99 T"},
      {TenTo(15), S, "1 AA"},
      {TenTo(18), S, "1 BB"},
      {TenTo(21), S, "1 CC"},
      {TenTo(90), S, "1 ZZ"},
      {TenTo(92) * 5, S, "500 ZZ"},
      {TenTo(93), S, "1 AAA"},
      {TenTo(171), S, "1 AAAA"},
      {123456, M, "123,456"},
      {1234567, M, "1.23 M"},
      {999999, M, "999,999"},
      {1000, M, "1,000"},
      {Big("123456789"), NumberLengthType::Long, "123,456,789"},
      {Big("1234567890"), NumberLengthType::Long, "1.23 B"},
      {Big("123456789012"), NumberLengthType::VeryLong, "123,456,789,012"},
      {Big("1234567890123"), NumberLengthType::VeryLong, "1.23 T"},
      {1234, static_cast<NumberLengthType>(9), "1.23 K"},  // unknown type: as Short
      // Negative amounts: the sign does not count as a digit.
      {-5, S, "-5"},
      {-123, S, "-123"},
      {-1234, S, "-1.23 K"},
      {-123456, S, "-123.45 K"},
      {-123, M, "-123"},
      {-12345, M, "-12,345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberConverter::ToStringN0(c.value, c.type), c.shown)
        << c.value.ToString() << " type " << static_cast<int>(c.type);
  }
}

TEST(NumberConverter, UnitNames) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""}, {1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "AA"}, {6, "BB"}, {7, "CC"},
      {30, "ZZ"}, {31, "AAA"}, {32, "BBB"}, {56, "ZZZ"}, {57, "AAAA"},
  };
  // The index counts factors of 1000. Letters start at 5, and after 26 of them the name grows by
  // one letter: 30 is "ZZ" and 31 is "AAA".
  for (const auto& [index, unit] : cases) EXPECT_EQ(NumberConverter::GetUnit(index), unit) << index;
  // Counts from the first letter unit, so its argument is the GetUnit index less 5: 27 here
  // matches index 32, "BBB".
  EXPECT_EQ(NumberConverter::ConvertToString(0), "AA");
  EXPECT_EQ(NumberConverter::ConvertToString(27), "BBB");
}

TEST(NumberConverter, GroupingWithCommas) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"1", "1"},           {"123", "123"},          {"1234", "1,234"},
      {"12345", "12,345"}, {"123456", "123,456"}, {"1234567", "1,234,567"}, {"-123", "-123"},
      {"-1234", "-1,234"}, {"-123456", "-123,456"},
  };
  // Works on digit text. The sign is left out of the grouping, so "-123456" does not become
  // "-,123,456" or similar.
  for (const auto& [digits, shown] : cases) EXPECT_EQ(NumberConverter::FormatBigNumberWithComma(digits), shown) << digits;
}

TEST(NumberConverter, WordFormGroupsLargeQuotientsAndAlwaysUsesAPoint) {
  // A length smaller than the value's digits leaves a big quotient: grouped, "." for decimals.
  EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 1234567), "1,234.56 K");
  EXPECT_EQ(NumberConverter::FormatBigNumberToWord(7, 5000000), "5 M");
  // 1.005 is cut to 1.00 and loses its zeros, while 1.05 in the next check keeps the zero between
  // point and 5.
  EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 1005), "1 K");
  EXPECT_EQ(NumberConverter::FormatBigNumberToWord(4, 1050), "1.05 K");
}

TEST(MathUtils, PowBigInt) {
  EXPECT_EQ(MathUtils::PowBigInt(10, 0), 1);
  // Negative exponents give 1, just as exponent 0 does, instead of a fraction.
  EXPECT_EQ(MathUtils::PowBigInt(10, -3), 1);
  EXPECT_EQ(MathUtils::PowBigInt(0, 0), 1);
  EXPECT_EQ(MathUtils::PowBigInt(7, 1), 7);
  EXPECT_EQ(MathUtils::PowBigInt(2, 10), 1024);
  EXPECT_EQ(MathUtils::PowBigInt(-3, 3), -27);
  // Far beyond 64 bits, so an intermediate step in a built-in integer type would show up here.
  EXPECT_EQ(MathUtils::PowBigInt(10, 30), Big("1000000000000000000000000000000"));
}

namespace {
// A machine whose locale writes 1.234,5.
struct GermanPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character value 3 means groups of three digits, not the text "3".
  std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(NumberConverter, SeparatorsIgnoreTheMachineLocale) {
  // The new locale takes ownership of the facet, so it is not deleted here. The call returns the
  // old global locale, which is needed for restoring it.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
  const std::string small = NumberConverter::ToStringN0(1234);
  const std::string grouped = NumberConverter::FormatBigNumberToWord(4, 1234567);
  const std::string medium = NumberConverter::ToStringN0(123456, NumberLengthType::Medium);
  // Restored before the checks, so that neither their messages nor later tests run under the
  // altered locale. The three results were computed while it was active.
  std::locale::global(previous);
  EXPECT_EQ(small, "1.23 K");
  EXPECT_EQ(grouped, "1,234.56 K");
  EXPECT_EQ(medium, "123,456");
}

/*
 * Checks an integer type of unlimited size: text in both directions, arithmetic, comparison,
 * powers, and conversion to and from built-in numbers. Most cases sit on the edges where a
 * fixed-width type would wrap, round or lose its sign, and the expected values are mostly written
 * out as text because no built-in type can hold them. Zero has a single form without a sign, which
 * printing, parsing and hashing all rely on. The tests need no shared state; only the one for
 * FromDouble sets up an engine, to read its log.
 */
#include "engine/big_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "engine/engine.h"

namespace engine {
namespace {

// Both factors have 60 digits and their product has 120, so the multiplication cannot be done in a
// single machine word.
constexpr const char* A60 = "123456789012345678901234567890123456789012345678901234567890";
constexpr const char* B60 = "987654321098765432109876543210987654321098765432109876543210";
// A60 * B60, computed independently.
constexpr const char* A60_TIMES_B60 =
    "121932631137021795226185032733866788594511507391563633592367367779295611949397448712086533622923332237463801111263526900";

TEST(BigInteger, PrintsSignAndZero) {
  EXPECT_EQ(BigInteger().ToString(), "0");
  EXPECT_EQ(BigInteger(0).ToString(), "0");
  EXPECT_EQ(BigInteger(-15).ToString(), "-15");
  // The magnitude of this value, 2^63, does not fit a signed 64-bit integer, so negating it as one
  // before printing would overflow.
  EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(BigInteger(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ((-BigInteger(0)).ToString(), "0");
  EXPECT_EQ((BigInteger(5) - 5).ToString(), "0");
}

TEST(BigInteger, ParsesSignedDecimalText) {
  // Several texts stand for one value, so the printed form is given separately: leading zeros and
  // a plus sign are dropped, and a zero loses its minus. The last case is one below the smallest
  // 64-bit integer.
  const struct {
    const char* text;
    const char* printed;
  } cases[] = {
      {"0", "0"}, {"-0", "0"}, {"+0", "0"}, {"42", "42"}, {"+42", "42"}, {"-42", "-42"}, {"007", "7"},
      {"-000", "0"}, {A60, A60}, {"-9223372036854775809", "-9223372036854775809"},
  };
  for (const auto& c : cases) {
    auto v = BigInteger::TryParse(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(v->ToString(), c.printed) << c.text;
    EXPECT_EQ(BigInteger::Parse(c.text), *v) << c.text;
  }
  EXPECT_EQ(BigInteger::Parse("-0").Sign(), 0);
}

// An optional single sign followed by ASCII digits is all that is accepted; spaces, fractions,
// exponents and the digits of other scripts are refused. TryParse answers with an empty optional,
// while Parse throws with the text quoted. In the last check the literal is split because "\03"
// would be read as one octal escape.
TEST(BigInteger, RefusesTextThatIsNotADecimalNumber) {
  for (const char* text : {"", "-", "+", " 1", "1 ", "1.5", "1e3", "0x10", "abc", "12a", "--1", "+-1", "1-", "\t1",
                           "١٢"}) {
    EXPECT_FALSE(BigInteger::TryParse(text).has_value()) << '"' << text << '"';
    try {
      BigInteger::Parse(text);
      ADD_FAILURE() << "Parse accepted \"" << text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("not a decimal number: \"") + text + "\"");
    }
  }
  // An embedded NUL must not end the text early.
  EXPECT_FALSE(BigInteger::TryParse(std::string_view("12\0" "3", 4)).has_value());
}

TEST(BigInteger, HugeValues) {
  const BigInteger ten93 = BigInteger::Pow(10, 93);
  EXPECT_EQ(ten93.ToString(), "1" + std::string(93, '0'));
  // 10^93 is a 1 followed by 93 zeros, which makes 94 digits.
  EXPECT_EQ(ten93.DigitCount(), 94u);
  EXPECT_EQ(BigInteger::Parse("1" + std::string(93, '0')), ten93);

  const BigInteger a = BigInteger::Parse(A60), b = BigInteger::Parse(B60);
  EXPECT_EQ((a * b).ToString(), A60_TIMES_B60);
  EXPECT_EQ((-a * b).ToString(), std::string("-") + A60_TIMES_B60);
  // Multiplying and then dividing by the same number must give back the other factor exactly, with
  // the sign carried through. Adding 1 to the product must show up as a remainder of 1.
  EXPECT_EQ((a * -b) / b, -a);
  EXPECT_EQ((a * b) % b, 0);
  EXPECT_EQ((a * b + 1) % a, 1);
  EXPECT_EQ((a * b) - (a * b), 0);
  EXPECT_FALSE((a * b).FitsInt64());
  EXPECT_EQ((a * b).ToInt64(), std::nullopt);
}

TEST(BigInteger, ArithmeticWithBuiltInIntegersOnEitherSide) {
  // With v on the right the order of the operands matters: 25 - v is 15, where v - 25 above it is
  // -15.
  BigInteger v = 10;
  EXPECT_EQ(v + 5, 15);
  EXPECT_EQ(5 + v, 15);
  EXPECT_EQ(v - 25, -15);
  EXPECT_EQ(25 - v, 15);
  EXPECT_EQ(v * -3, -30);
  EXPECT_EQ(-3 * v, -30);
  EXPECT_EQ(100 / v, 10);
  EXPECT_EQ(103 % v, 3);
  // No silent wrap of large unsigned operands.
  EXPECT_EQ((BigInteger(0) + std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ((BigInteger(0) - std::numeric_limits<std::uint64_t>::max()).ToString(), "-18446744073709551615");
  // One step beyond each end of the signed 64-bit range. Both results are 2^63, which a built-in
  // addition or multiplication could not hold.
  EXPECT_EQ((BigInteger(std::numeric_limits<std::int64_t>::max()) + 1).ToString(), "9223372036854775808");
  EXPECT_EQ((BigInteger(std::numeric_limits<std::int64_t>::min()) * -1).ToString(), "9223372036854775808");

  // The value goes 10, 15, 12, 48. Then 48 / -5 drops the fraction of -9.6 to give -9, and -9 % 4
  // leaves -1, with the sign of the dividend.
  v += 5;
  v -= BigInteger(3);
  v *= 4;
  EXPECT_EQ(v, 48);
  v /= -5;
  EXPECT_EQ(v, -9);
  v %= 4;
  EXPECT_EQ(v, -1);
}

// Follows the built-in integers: the quotient drops its fraction and the remainder takes the sign
// of the dividend, so that a = quotient * b + remainder. For -7 and 2 that is -3 * 2 - 1; rounding
// down would give -4 and 1 instead.
TEST(BigInteger, DivisionTruncatesTowardZero) {
  const struct {
    long a, b, quotient, remainder;
  } cases[] = {
      {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {-1, 5, 0, -1}, {6, -3, -2, 0},
  };
  for (const auto& c : cases) {
    const BigInteger a(c.a), b(c.b);
    EXPECT_EQ(a / b, c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ(a % b, c.remainder) << c.a << " % " << c.b;
    // Repeated with a built-in number on either side, so that the mixed operators are held to the
    // same signs.
    EXPECT_EQ(a / c.b, c.quotient) << c.a << " / " << c.b << " (built-in divisor)";
    EXPECT_EQ(a % c.b, c.remainder) << c.a << " % " << c.b << " (built-in divisor)";
    EXPECT_EQ(c.a / b, c.quotient) << c.a << " / " << c.b << " (built-in dividend)";
    EXPECT_EQ(c.a % b, c.remainder) << c.a << " % " << c.b << " (built-in dividend)";
  }
}

TEST(BigInteger, DivisionByZeroIsRefused) {
  BigInteger v = 5;
  EXPECT_THROW(v / BigInteger(0), std::domain_error);
  EXPECT_THROW(v % BigInteger(0), std::domain_error);
  EXPECT_THROW(v / 0, std::domain_error);
  EXPECT_THROW(v % 0u, std::domain_error);
  // The refusal must come before v is changed, which the check after it confirms.
  EXPECT_THROW(v /= 0, std::domain_error);
  EXPECT_EQ(v, 5);
}

TEST(BigInteger, ComparesWithBigIntegersAndBuiltIns) {
  const BigInteger minus = -3, plus = 4;
  EXPECT_LT(minus, plus);
  EXPECT_GT(plus, minus);
  EXPECT_LT(minus, 0);
  EXPECT_GT(0, minus);
  EXPECT_LE(plus, 4);
  EXPECT_NE(plus, 5);
  EXPECT_TRUE(4 == plus);
  EXPECT_TRUE((plus <=> 4) == std::strong_ordering::equal);
  // Compared by value. Between built-in 64-bit types, -1 would be converted to the largest
  // unsigned number and the comparison would be false.
  EXPECT_LT(BigInteger(-1), std::numeric_limits<std::uint64_t>::max());
  EXPECT_GT(BigInteger::Pow(10, 30), std::numeric_limits<std::uint64_t>::max());
  EXPECT_LT(-BigInteger::Pow(10, 30), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(BigInteger::Min(minus, plus), minus);
  EXPECT_EQ(BigInteger::Max(minus, plus), plus);
}

TEST(BigInteger, SignAbsAndDigits) {
  EXPECT_EQ(BigInteger(-9).Sign(), -1);
  EXPECT_EQ(BigInteger(0).Sign(), 0);
  EXPECT_EQ(BigInteger(9).Sign(), 1);
  EXPECT_TRUE(BigInteger(0).IsZero());
  EXPECT_FALSE(BigInteger(-1).IsZero());
  EXPECT_EQ(BigInteger(-9).Abs(), 9);
  EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).Abs().ToString(), "9223372036854775808");
  // The sign is not counted, and zero has one digit.
  const struct {
    const char* text;
    std::size_t digits;
  } cases[] = {{"0", 1}, {"9", 1}, {"-9", 1}, {"10", 2}, {"99", 2}, {"100", 3}, {"-999999", 6}, {"1000000", 7}};
  for (const auto& c : cases) EXPECT_EQ(BigInteger::Parse(c.text).DigitCount(), c.digits) << c.text;
  // Around every power of ten up to 10^40, where the size estimate may be one too big.
  for (int e = 1; e <= 40; ++e) {
    // 10^e has e + 1 digits and the number just below it, all nines, has e. For e = 3 these are
    // 1000 with 4 and 999 with 3.
    const BigInteger p = BigInteger::Pow(10, e);
    EXPECT_EQ(p.DigitCount(), static_cast<std::size_t>(e + 1));
    EXPECT_EQ((p - 1).DigitCount(), static_cast<std::size_t>(e));
  }
}

// An exponent of 0 gives 1 even for the base 0. A negative base keeps its sign for odd exponents
// only, and a negative exponent is refused, since the result would not be an integer.
TEST(BigInteger, Pow) {
  EXPECT_EQ(BigInteger::Pow(7, 0), 1);
  EXPECT_EQ(BigInteger::Pow(0, 0), 1);
  EXPECT_EQ(BigInteger::Pow(0, 5), 0);
  EXPECT_EQ(BigInteger::Pow(-7, 3), -343);
  EXPECT_EQ(BigInteger::Pow(-2, 4), 16);
  EXPECT_EQ(BigInteger::Pow(3, 100).ToString(), "515377520732011331036461129765621272702107522001");
  EXPECT_EQ(BigInteger::Pow(2, 200).ToString(), "1606938044258990275541962092341162602522202993782792835301376");
  EXPECT_THROW(BigInteger::Pow(2, -1), std::domain_error);
}

TEST(BigInteger, NarrowingConversionsAtTheBoundaries) {
  using L32 = std::numeric_limits<std::int32_t>;
  using L64 = std::numeric_limits<std::int64_t>;
  // The limits are held as BigInteger, so adding or subtracting 1 below steps outside the range
  // without overflowing. The plain conversions then return an empty optional, and the saturated
  // ones the nearest limit.
  const BigInteger max32 = L32::max(), min32 = L32::min(), max64 = L64::max(), min64 = L64::min();

  EXPECT_EQ(max32.ToInt32(), L32::max());
  EXPECT_EQ(min32.ToInt32(), L32::min());
  EXPECT_EQ((max32 + 1).ToInt32(), std::nullopt);
  EXPECT_EQ((min32 - 1).ToInt32(), std::nullopt);
  EXPECT_TRUE(max32.FitsInt32());
  EXPECT_FALSE((max32 + 1).FitsInt32());
  EXPECT_FALSE((min32 - 1).FitsInt32());
  EXPECT_EQ((max32 + 1).ToInt32Saturated(), L32::max());
  EXPECT_EQ((min32 - 1).ToInt32Saturated(), L32::min());
  EXPECT_EQ(BigInteger(-5).ToInt32Saturated(), -5);
  // Too big for 32 bits but not for 64. The expected value is widened before the 1 is added,
  // because the sum would overflow a 32-bit integer.
  EXPECT_EQ((max32 + 1).ToInt64(), std::int64_t{L32::max()} + 1);

  EXPECT_EQ(max64.ToInt64(), L64::max());
  EXPECT_EQ(min64.ToInt64(), L64::min());
  EXPECT_EQ((max64 + 1).ToInt64(), std::nullopt);
  EXPECT_EQ((min64 - 1).ToInt64(), std::nullopt);
  EXPECT_TRUE(min64.FitsInt64());
  EXPECT_FALSE((min64 - 1).FitsInt64());
  EXPECT_EQ((max64 + 1).ToInt64Saturated(), L64::max());
  EXPECT_EQ((min64 - 1).ToInt64Saturated(), L64::min());
  EXPECT_EQ(BigInteger::Pow(10, 50).ToInt64Saturated(), L64::max());
}

TEST(BigInteger, FloatingConversionsRoundToNearest) {
  // A double holds 53 significant bits, so from 2^53 on its neighbours are 2 apart, and from 2^64
  // on 4096 apart. That puts 2^53 + 1 and 2^64 + 2048 exactly halfway between two doubles.
  const BigInteger two53 = BigInteger::Pow(2, 53), two64 = BigInteger::Pow(2, 64);
  EXPECT_EQ(BigInteger(-12345).ToDouble(), -12345.0);
  EXPECT_EQ(two53.ToDouble(), 9007199254740992.0);
  EXPECT_EQ((two53 + 1).ToDouble(), 9007199254740992.0);  // tie: to even
  EXPECT_EQ((two53 + 3).ToDouble(), 9007199254740996.0);  // tie: to even, upwards
  EXPECT_EQ((two64 + 2048).ToDouble(), std::ldexp(1.0, 64));
  // Only the lowest bit sets this apart from the tie before it, so no bit that is cut off may be
  // ignored when rounding.
  EXPECT_EQ((two64 + 2049).ToDouble(), std::ldexp(1.0, 64) + 4096.0);  // above the tie: up
  EXPECT_EQ((-(two64 + 2049)).ToDouble(), -(std::ldexp(1.0, 64) + 4096.0));
  EXPECT_EQ(BigInteger::Pow(10, 93).ToDouble(), 1e93);
  // Beyond the range of a double the result is an infinity with the number's sign, not an error.
  EXPECT_EQ(BigInteger::Pow(10, 400).ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ((-BigInteger::Pow(10, 400)).ToDouble(), -std::numeric_limits<double>::infinity());

  // The same ties for a float with its 24 bits: 2^24 + 1 goes down to the even neighbour, 2^24 + 3
  // up to 2^24 + 4. 10^39 is above the largest float, about 3.4 * 10^38.
  EXPECT_EQ((BigInteger::Pow(2, 24) + 1).ToFloat(), 16777216.0f);
  EXPECT_EQ((BigInteger::Pow(2, 24) + 3).ToFloat(), 16777220.0f);
  EXPECT_EQ(BigInteger::Pow(10, 39).ToFloat(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(BigInteger(-7).ToFloat(), -7.0f);
}

TEST(BigInteger, FromDoubleTruncatesAndRefusesNonFinite) {
  EngineOptions quiet;
  quiet.consoleLog = false;
  // FromDouble is not handed an engine, yet its complaint is read from this one's log, so the
  // engine has to exist before the calls.
  Engine eng(std::move(quiet));
  EXPECT_EQ(BigInteger::FromDouble(2.9), 2);
  EXPECT_EQ(BigInteger::FromDouble(-2.9), -2);
  EXPECT_EQ(BigInteger::FromDouble(-0.5).ToString(), "0");
  // The double nearest to 1e30 is not 10^30 itself. The conversion must give the exact value the
  // double holds, down to the last digit.
  EXPECT_EQ(BigInteger::FromDouble(1e30), BigInteger::Parse("1000000000000000019884624838656"));
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error), 0u);

  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    // Cleared for each value, so that the count of exactly one error applies to that value alone.
    eng.GetLog().ClearRecords();
    EXPECT_EQ(BigInteger::FromDouble(bad), 0);
    EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "not a finite number"), 1u) << bad;
  }
}

TEST(BigInteger, CopyMoveHashAndStream) {
  BigInteger a = BigInteger::Pow(10, 40);
  BigInteger copy = a;
  copy += 1;
  EXPECT_EQ(a, BigInteger::Pow(10, 40));  // the copy is independent
  BigInteger moved = std::move(copy);
  EXPECT_EQ(moved, BigInteger::Pow(10, 40) + 1);
  // The moved-from value is only assigned to, not read first, as its content after the move is not
  // relied on.
  copy = 3;  // a moved-from value can be assigned again
  EXPECT_EQ(copy, 3);

  std::hash<BigInteger> h;
  // Equal values must have equal hashes however they were made, or the set below could store the
  // same number twice.
  EXPECT_EQ(h(BigInteger::Parse("-0")), h(BigInteger(0)));
  EXPECT_EQ(h(BigInteger::Pow(10, 40)), h(BigInteger::Parse("1" + std::string(40, '0'))));
  std::unordered_set<BigInteger> set{BigInteger(5), BigInteger(-5), BigInteger::Pow(10, 40), BigInteger(5)};
  // Four values go in, but 5 occurs twice; 5 and -5 count as different.
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.contains(BigInteger(-5)));

  std::ostringstream os;
  os << BigInteger(-42) << ' ' << BigInteger::Pow(10, 20);
  EXPECT_EQ(os.str(), "-42 100000000000000000000");
}

}  // namespace
}  // namespace engine

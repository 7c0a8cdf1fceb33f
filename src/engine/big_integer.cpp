/*
 * Backs an arbitrary-precision integer with GMP, whose mpz functions do the arithmetic on the
 * single mpz_class each object holds. Two parts need more than a GMP call: the way in, where
 * doubles and text are checked before GMP sees them, and the way out, where a value is narrowed to
 * a built-in type. Floating conversion rounds the magnitude to an integer mantissa first, then
 * scales it and puts the sign back. The checked integer conversions return nullopt when out of
 * range, and the saturating ones build on them.
 */
#include "engine/big_integer.h"

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "engine/log.h"

namespace engine {

namespace {

// Has to run before the division reaches GMP, which raises a fatal arithmetic signal on a zero
// divisor instead of throwing.
void RequireNonZeroDivisor(bool isZero) {
  if (isZero) throw std::domain_error("BigInteger: division by zero");
}

// |v| rounded to `bits` significant bits (nearest, ties to even), as mantissa * 2^exponent.
struct Rounded {
  // At most 2^bits; that top value itself occurs only when rounding carries.
  std::uint64_t mantissa;
  long exponent;
};

// Expects bits below 64, as bits + 1 of them pass through one unsigned 64-bit word. With bits = 3,
// 45 (binary 101101) has length 6 and shift 2, so top is 1011; the round bit is 1 and the sticky
// part is nonzero, so 5 becomes 6 with exponent 3, giving 48. The tie 44 also gives 48, as 5 is
// odd.
Rounded RoundMagnitude(const mpz_t v, std::size_t bits) {
  const std::size_t length = mpz_sizeinbase(v, 2);
  if (length <= bits) {
    mpz_class a;
    mpz_abs(a.get_mpz_t(), v);
    return {static_cast<std::uint64_t>(mpz_get_ui(a.get_mpz_t())), 0};
  }
  // Keep one bit more than needed as the rounding bit; everything below it is the sticky part.
  const std::size_t shift = length - bits - 1;
  mpz_class a;
  mpz_abs(a.get_mpz_t(), v);
  mpz_class top;
  mpz_tdiv_q_2exp(top.get_mpz_t(), a.get_mpz_t(), shift);
  // The lowest set bit lies below the cut exactly when something nonzero was dropped, which tells
  // a tie from a value above the halfway point.
  const bool sticky = shift > 0 && mpz_scan1(a.get_mpz_t(), 0) < shift;
  std::uint64_t t = mpz_get_ui(top.get_mpz_t());
  const bool roundBit = (t & 1u) != 0;
  t >>= 1;
  if (roundBit && (sticky || (t & 1u) != 0)) ++t;  // may carry to 2^bits, which ldexp handles
  // The clamp keeps the cast to long in range; a number this long is far past every floating
  // range, so the caller turns it into infinity.
  const long exponent = length > static_cast<std::size_t>(LONG_MAX / 2) ? LONG_MAX / 2 : static_cast<long>(shift + 1);
  return {t, exponent};
}

// Rounds straight to F's own precision (53 bits for double, 24 for float), so the cast of the
// mantissa is exact. Going to float by way of double would round twice and could miss the nearest
// value.
template <class F>
F ToFloating(const mpz_class& value) {
  const int sign = mpz_sgn(value.get_mpz_t());
  if (sign == 0) return F(0);
  const Rounded r = RoundMagnitude(value.get_mpz_t(), std::numeric_limits<F>::digits);
  F magnitude;
  // Cutting off here also keeps the exponent small enough for the cast to int. Values just past
  // the range still reach ldexp, which overflows to infinity by itself.
  if (r.exponent > std::numeric_limits<F>::max_exponent + 64) {
    magnitude = std::numeric_limits<F>::infinity();
  } else {
    magnitude = std::ldexp(static_cast<F>(r.mantissa), static_cast<int>(r.exponent));
  }
  return sign < 0 ? -magnitude : magnitude;
}

}  // namespace

BigInteger BigInteger::FromDouble(double value) {
  // An mpz has no form for NaN or infinity, so they must not reach mpz_set_d.
  if (!std::isfinite(value)) {
    Log::Error("BigInteger.FromDouble: not a finite number: " + std::to_string(value));
    return BigInteger();
  }
  BigInteger result;
  mpz_set_d(result.value_.get_mpz_t(), value);  // truncates toward zero
  return result;
}

// Each character is checked here because mpz_set_str skips white space, so "1 000" would otherwise
// be read as 1000. A lone sign and empty text both leave no digits and are refused, which is also
// why text[0] can be read further down. Leading zeros are accepted.
std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
  std::size_t start = 0;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) start = 1;
  if (start == text.size()) return std::nullopt;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  // GMP reads no sign "+", and a std::string is needed for the terminating NUL anyway.
  std::string digits(text.substr(text[0] == '+' ? 1 : 0));
  BigInteger result;
  if (mpz_set_str(result.value_.get_mpz_t(), digits.c_str(), 10) != 0) return std::nullopt;
  return result;
}

BigInteger BigInteger::Parse(std::string_view text) {
  auto parsed = TryParse(text);
  if (!parsed) throw std::invalid_argument("not a decimal number: \"" + std::string(text) + "\"");
  return std::move(*parsed);
}

std::string BigInteger::ToString() const { return value_.get_str(10); }

BigInteger BigInteger::Abs() const {
  BigInteger result;
  mpz_abs(result.value_.get_mpz_t(), value_.get_mpz_t());
  return result;
}

// Compares the magnitude with 10^(n-1), the smallest number of n digits. If GMP estimates 4 for
// 999, then 999 < 1000 corrects it to 3, while 1000 keeps its 4.
std::size_t BigInteger::DigitCount() const {
  if (IsZero()) return 1;
  // mpz_sizeinbase may overstate by one for base 10.
  const std::size_t n = mpz_sizeinbase(value_.get_mpz_t(), 10);
  if (n <= 1) return 1;
  mpz_class lower;
  mpz_ui_pow_ui(lower.get_mpz_t(), 10, n - 1);
  return mpz_cmpabs(value_.get_mpz_t(), lower.get_mpz_t()) < 0 ? n - 1 : n;
}

BigInteger BigInteger::Pow(const BigInteger& base, int exponent) {
  // Without this check the cast below would turn -1 into an enormous unsigned exponent. An
  // exponent of 0 gives 1, for base 0 too.
  if (exponent < 0) throw std::domain_error("BigInteger.Pow: negative exponent " + std::to_string(exponent));
  BigInteger result;
  mpz_pow_ui(result.value_.get_mpz_t(), base.value_.get_mpz_t(), static_cast<unsigned long>(exponent));
  return result;
}

bool BigInteger::FitsInt32() const {
  return value_ >= std::numeric_limits<std::int32_t>::min() && value_ <= std::numeric_limits<std::int32_t>::max();
}

// Asking about long answers for int64 only because the header asserts a 64-bit long.
bool BigInteger::FitsInt64() const { return mpz_fits_slong_p(value_.get_mpz_t()) != 0; }

std::optional<std::int32_t> BigInteger::ToInt32() const {
  if (!FitsInt32()) return std::nullopt;
  return static_cast<std::int32_t>(mpz_get_si(value_.get_mpz_t()));
}

std::optional<std::int64_t> BigInteger::ToInt64() const {
  if (!FitsInt64()) return std::nullopt;
  return static_cast<std::int64_t>(mpz_get_si(value_.get_mpz_t()));
}

// ToInt32 fails only when the value is out of range, so the sign alone tells which end to return:
// 3000000000 gives 2147483647.
std::int32_t BigInteger::ToInt32Saturated() const {
  if (auto v = ToInt32()) return *v;
  return Sign() < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

std::int64_t BigInteger::ToInt64Saturated() const {
  if (auto v = ToInt64()) return *v;
  return Sign() < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

double BigInteger::ToDouble() const { return ToFloating<double>(value_); }
float BigInteger::ToFloat() const { return ToFloating<float>(value_); }

// Limbs hold only the magnitude, so the sign goes into the seed (0, 1 or 2) and 5 and -5 start
// apart. GMP keeps no leading zero limbs, so equal values have the same limbs and hash alike.
std::size_t BigInteger::Hash() const {
  const mpz_srcptr z = value_.get_mpz_t();
  std::size_t h = static_cast<std::size_t>(mpz_sgn(z) + 1);
  const std::size_t limbs = mpz_size(z);
  for (std::size_t i = 0; i < limbs; ++i) {
    const auto limb = static_cast<std::size_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i)));
    h ^= limb + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

BigInteger BigInteger::operator-() const {
  BigInteger result;
  mpz_neg(result.value_.get_mpz_t(), value_.get_mpz_t());
  return result;
}

BigInteger& BigInteger::operator+=(const BigInteger& rhs) {
  value_ += rhs.value_;
  return *this;
}
BigInteger& BigInteger::operator-=(const BigInteger& rhs) {
  value_ -= rhs.value_;
  return *this;
}
BigInteger& BigInteger::operator*=(const BigInteger& rhs) {
  value_ *= rhs.value_;
  return *this;
}
BigInteger& BigInteger::operator/=(const BigInteger& rhs) {
  RequireNonZeroDivisor(rhs.IsZero());
  // GMP lets the result share storage with an operand, so x /= x works as well.
  mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), rhs.value_.get_mpz_t());
  return *this;
}
BigInteger& BigInteger::operator%=(const BigInteger& rhs) {
  RequireNonZeroDivisor(rhs.IsZero());
  // The remainder takes the sign of the dividend, so 7 % -2 is 1.
  mpz_tdiv_r(value_.get_mpz_t(), value_.get_mpz_t(), rhs.value_.get_mpz_t());
  return *this;
}

// gmpxx's operators take long and unsigned long directly and divide with tdiv (toward zero).
BigInteger& BigInteger::operator+=(long rhs) {
  value_ += rhs;
  return *this;
}
BigInteger& BigInteger::operator-=(long rhs) {
  value_ -= rhs;
  return *this;
}
BigInteger& BigInteger::operator*=(long rhs) {
  value_ *= rhs;
  return *this;
}
BigInteger& BigInteger::operator/=(long rhs) {
  RequireNonZeroDivisor(rhs == 0);
  value_ /= rhs;
  return *this;
}
BigInteger& BigInteger::operator%=(long rhs) {
  RequireNonZeroDivisor(rhs == 0);
  value_ %= rhs;
  return *this;
}
// Unsigned operands have their own overloads because a value above LONG_MAX would turn negative if
// cast to long.
BigInteger& BigInteger::operator+=(unsigned long rhs) {
  value_ += rhs;
  return *this;
}
BigInteger& BigInteger::operator-=(unsigned long rhs) {
  value_ -= rhs;
  return *this;
}
BigInteger& BigInteger::operator*=(unsigned long rhs) {
  value_ *= rhs;
  return *this;
}
BigInteger& BigInteger::operator/=(unsigned long rhs) {
  RequireNonZeroDivisor(rhs == 0);
  value_ /= rhs;
  return *this;
}
BigInteger& BigInteger::operator%=(unsigned long rhs) {
  RequireNonZeroDivisor(rhs == 0);
  value_ %= rhs;
  return *this;
}

// mpz_cmp promises only the sign of its result, so it is folded to -1, 0 or 1.
int BigInteger::Compare(const BigInteger& a, const BigInteger& b) {
  const int c = mpz_cmp(a.value_.get_mpz_t(), b.value_.get_mpz_t());
  return (c > 0) - (c < 0);
}
// Compares with the built-in value directly, without building a temporary BigInteger.
int BigInteger::CompareWith(const BigInteger& a, long b) {
  const int c = mpz_cmp_si(a.value_.get_mpz_t(), b);
  return (c > 0) - (c < 0);
}
int BigInteger::CompareWith(const BigInteger& a, unsigned long b) {
  const int c = mpz_cmp_ui(a.value_.get_mpz_t(), b);
  return (c > 0) - (c < 0);
}

// Going through ToString keeps the digits decimal even if the stream is set to hex.
std::ostream& operator<<(std::ostream& os, const BigInteger& value) { return os << value.ToString(); }

}  // namespace engine

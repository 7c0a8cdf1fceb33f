#pragma once
// An arbitrary-precision signed integer (the game's currencies), a value type over GMP.
//
// Division and remainder truncate toward zero (-7 / 2 == -3, -7 % 2 == -1). Dividing by zero, and
// Pow with a negative exponent, are programming errors and throw std::domain_error; callers check
// their divisor first. Decimal text is the only text form: an optional sign and ASCII digits.
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <gmpxx.h>

namespace engine {

// The built-in integer types, bool and the character types excepted.
template <class T>
concept BigIntegerOperand = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> &&
                            !std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, char8_t> &&
                            !std::same_as<std::remove_cv_t<T>, char16_t> &&
                            !std::same_as<std::remove_cv_t<T>, char32_t> && !std::same_as<std::remove_cv_t<T>, wchar_t>;

class BigInteger {
 public:
  static_assert(sizeof(long) == 8, "BigInteger expects 64-bit long (LP64)");

  BigInteger() = default;
  // Implicit, as an integer literal converts without loss.
  template <BigIntegerOperand T>
  BigInteger(T value) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<signed long>(value);
    } else {
      value_ = static_cast<unsigned long>(value);
    }
  }

  // Truncates toward zero; NaN and infinities are refused (error logged, 0 returned).
  static BigInteger FromDouble(double value);

  // Optional "+" or "-" followed by one or more ASCII digits, nothing else.
  static std::optional<BigInteger> TryParse(std::string_view text);
  // As TryParse, but throws std::invalid_argument naming the text when it is not a decimal number.
  static BigInteger Parse(std::string_view text);
  // Decimal digits, "-" first when negative; zero is "0".
  std::string ToString() const;

  int Sign() const { return mpz_sgn(value_.get_mpz_t()); }
  bool IsZero() const { return Sign() == 0; }
  BigInteger Abs() const;
  // Number of decimal digits of the magnitude; 1 for zero.
  std::size_t DigitCount() const;

  static BigInteger Pow(const BigInteger& base, int exponent);  // exponent < 0: std::domain_error
  static BigInteger Min(const BigInteger& a, const BigInteger& b) { return b < a ? b : a; }
  static BigInteger Max(const BigInteger& a, const BigInteger& b) { return a < b ? b : a; }

  bool FitsInt32() const;
  bool FitsInt64() const;
  std::optional<std::int32_t> ToInt32() const;
  std::optional<std::int64_t> ToInt64() const;
  std::int32_t ToInt32Saturated() const;
  std::int64_t ToInt64Saturated() const;
  // Nearest value (ties to even); beyond the type's range, an infinity of the value's sign.
  double ToDouble() const;
  float ToFloat() const;

  std::size_t Hash() const;
  const mpz_class& Raw() const { return value_; }

  BigInteger operator-() const;
  BigInteger operator+() const { return *this; }

  BigInteger& operator+=(const BigInteger& rhs);
  BigInteger& operator-=(const BigInteger& rhs);
  BigInteger& operator*=(const BigInteger& rhs);
  BigInteger& operator/=(const BigInteger& rhs);
  BigInteger& operator%=(const BigInteger& rhs);

  BigInteger& operator+=(long rhs);
  BigInteger& operator-=(long rhs);
  BigInteger& operator*=(long rhs);
  BigInteger& operator/=(long rhs);
  BigInteger& operator%=(long rhs);
  BigInteger& operator+=(unsigned long rhs);
  BigInteger& operator-=(unsigned long rhs);
  BigInteger& operator*=(unsigned long rhs);
  BigInteger& operator/=(unsigned long rhs);
  BigInteger& operator%=(unsigned long rhs);

  // Smaller integer types go through the 64-bit overloads above without changing value.
  template <BigIntegerOperand T>
  BigInteger& operator+=(T rhs) { return *this += Widen(rhs); }
  template <BigIntegerOperand T>
  BigInteger& operator-=(T rhs) { return *this -= Widen(rhs); }
  template <BigIntegerOperand T>
  BigInteger& operator*=(T rhs) { return *this *= Widen(rhs); }
  template <BigIntegerOperand T>
  BigInteger& operator/=(T rhs) { return *this /= Widen(rhs); }
  template <BigIntegerOperand T>
  BigInteger& operator%=(T rhs) { return *this %= Widen(rhs); }

  friend BigInteger operator+(BigInteger lhs, const BigInteger& rhs) { return lhs += rhs; }
  friend BigInteger operator-(BigInteger lhs, const BigInteger& rhs) { return lhs -= rhs; }
  friend BigInteger operator*(BigInteger lhs, const BigInteger& rhs) { return lhs *= rhs; }
  friend BigInteger operator/(BigInteger lhs, const BigInteger& rhs) { return lhs /= rhs; }
  friend BigInteger operator%(BigInteger lhs, const BigInteger& rhs) { return lhs %= rhs; }

  template <BigIntegerOperand T>
  friend BigInteger operator+(BigInteger lhs, T rhs) { return lhs += rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator-(BigInteger lhs, T rhs) { return lhs -= rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator*(BigInteger lhs, T rhs) { return lhs *= rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator/(BigInteger lhs, T rhs) { return lhs /= rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator%(BigInteger lhs, T rhs) { return lhs %= rhs; }

  template <BigIntegerOperand T>
  friend BigInteger operator+(T lhs, const BigInteger& rhs) { return BigInteger(lhs) += rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator-(T lhs, const BigInteger& rhs) { return BigInteger(lhs) -= rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator*(T lhs, const BigInteger& rhs) { return BigInteger(lhs) *= rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator/(T lhs, const BigInteger& rhs) { return BigInteger(lhs) /= rhs; }
  template <BigIntegerOperand T>
  friend BigInteger operator%(T lhs, const BigInteger& rhs) { return BigInteger(lhs) %= rhs; }

  friend bool operator==(const BigInteger& a, const BigInteger& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    return Compare(a, b) <=> 0;
  }
  template <BigIntegerOperand T>
  friend bool operator==(const BigInteger& a, T b) { return CompareWith(a, Widen(b)) == 0; }
  template <BigIntegerOperand T>
  friend std::strong_ordering operator<=>(const BigInteger& a, T b) { return CompareWith(a, Widen(b)) <=> 0; }

 private:
  template <class T>
  static auto Widen(T v) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<long>(v);
    } else {
      return static_cast<unsigned long>(v);
    }
  }
  static int Compare(const BigInteger& a, const BigInteger& b);
  static int CompareWith(const BigInteger& a, long b);
  static int CompareWith(const BigInteger& a, unsigned long b);

  mpz_class value_;
};

std::ostream& operator<<(std::ostream& os, const BigInteger& value);

}  // namespace engine

template <>
struct std::hash<engine::BigInteger> {
  std::size_t operator()(const engine::BigInteger& value) const noexcept { return value.Hash(); }
};

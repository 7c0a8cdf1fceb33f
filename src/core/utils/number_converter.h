#pragma once
// The short display form of amounts: up to GetMaxLength characters as they are (with "," between
// thousands), longer ones as one to three integer digits and at most two decimals, cut not
// rounded, with a unit: K, M, B, T, then AA..ZZ, AAA..ZZZ, ... ("1.23 K", "999.99 T", "1 AA").
// Reuses process-wide text builders: main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/big_integer.h"

namespace Kestrel::Core::Runtime::Utils {

enum class NumberLengthType : std::uint8_t {
  Short = 1,
  Medium = 2,
  Long = 3,
  VeryLong = 4,
};

class NumberConverter {
 public:
  static constexpr int baseCount = 26;
  static constexpr int offset = 65;  // 'A'

  // A negative amount shows as "-" before the form of its magnitude.
  static std::string ToStringN0(const engine::BigInteger& value, NumberLengthType lengthType = NumberLengthType::Short);

  // Short 3, Medium 6, Long 9, VeryLong 12, anything else 3.
  static int GetMaxLength(NumberLengthType lengthType);

  // "1234567" -> "1,234,567"; texts of up to three digits unchanged. A leading "-" is kept apart.
  static std::string FormatBigNumberWithComma(std::string_view digits);
  // length: the number of digits of value. Shows value / 10^(3u - 2) / 100 with unit u.
  static std::string FormatBigNumberToWord(int length, const engine::BigInteger& value);
  // 1 "K", 2 "M", 3 "B", 4 "T", from 5 on ConvertToString(index - 5); "" below 1.
  static std::string GetUnit(int index);
  // The letter "A" + number mod 26, repeated number / 26 + 2 times: 0 "AA", 25 "ZZ", 26 "AAA".
  static std::string ConvertToString(int number);
};

}  // namespace Kestrel::Core::Runtime::Utils

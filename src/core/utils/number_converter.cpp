#include "core/utils/number_converter.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "core/utils/math_utils.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
std::string& UnitBuilder() {
  static std::string unitBuilder;
  return unitBuilder;
}

std::string& NumberBuilder() {
  static std::string numberBuilder;
  return numberBuilder;
}

// Appends digits with "," between groups of three, counted from the right.
void AppendGrouped(std::string& out, std::string_view digits) {
  std::size_t first = digits.size() % 3;
  if (first == 0) first = 3;
  out.append(digits.substr(0, first));
  for (std::size_t i = first; i < digits.size(); i += 3) {
    out += ',';
    out.append(digits.substr(i, 3));
  }
}

// x as "#,###,##0.##": grouped thousands, at most two decimals rounded half away from zero, no
// trailing zeros or point. Works on the float's shortest decimal form, so the separators never
// depend on the machine's locale.
void AppendTwoDecimals(std::string& out, float x) {
  if (!std::isfinite(x)) {
    out += std::isnan(x) ? "NaN" : x < 0 ? "-Infinity" : "Infinity";
    return;
  }
  // Shortest fixed form of a finite float: at most 39 integer digits plus decimals.
  char buf[128];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
  assert(res.ec == std::errc{});
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view frac = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);

  // Whole digits followed by exactly two decimals, then rounded on the third.
  std::string digits(whole);
  digits.append(frac.substr(0, 2));
  digits.append(2 - std::min<std::size_t>(frac.size(), 2), '0');
  if (frac.size() > 2 && frac[2] >= '5') {
    std::size_t i = digits.size();
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) digits.insert(digits.begin(), '1');
    }
  }
  std::string_view intDigits(digits.data(), digits.size() - 2);
  std::string_view decimals(digits.data() + digits.size() - 2, 2);
  while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
  while (intDigits.size() > 1 && intDigits.front() == '0') intDigits.remove_prefix(1);

  const bool isZero = intDigits == "0" && decimals.empty();
  if (std::signbit(x) && !isZero) out += '-';
  AppendGrouped(out, intDigits);
  if (!decimals.empty()) {
    out += '.';
    out.append(decimals);
  }
}
}  // namespace

std::string NumberConverter::ToStringN0(const engine::BigInteger& value, NumberLengthType lengthType) {
  // The sign is not a digit: counting it would pick a unit too large and group "-123" as "-,123".
  if (value.Sign() < 0) return "-" + ToStringN0(-value, lengthType);
  const std::string s = value.ToString();
  if (static_cast<int>(s.size()) > GetMaxLength(lengthType)) {
    return FormatBigNumberToWord(static_cast<int>(s.size()), value);
  }
  return FormatBigNumberWithComma(s);
}

int NumberConverter::GetMaxLength(NumberLengthType lengthType) {
  switch (lengthType) {
    case NumberLengthType::Short: return 3;
    case NumberLengthType::Medium: return 6;
    case NumberLengthType::Long: return 9;
    case NumberLengthType::VeryLong: return 12;
  }
  return 3;
}

std::string NumberConverter::FormatBigNumberWithComma(std::string_view digits) {
  std::string_view sign;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    sign = digits.substr(0, 1);
    digits.remove_prefix(1);
  }
  std::string& out = NumberBuilder();
  out.clear();
  out.append(sign);
  if (digits.size() <= 3) {
    out.append(digits);
  } else {
    AppendGrouped(out, digits);
  }
  return out;
}

std::string NumberConverter::FormatBigNumberToWord(int length, const engine::BigInteger& value) {
  int u = length / 3;
  if (length % 3 == 0 && length > 5) --u;
  const engine::BigInteger q = value / MathUtils::PowBigInt(10, 3 * u - 2);
  const float x = q.ToFloat() / 100.0f;

  std::string& out = NumberBuilder();
  out.clear();
  AppendTwoDecimals(out, x);
  out += ' ';
  out += GetUnit(u);
  return out;
}

std::string NumberConverter::GetUnit(int index) {
  switch (index) {
    case 1: return "K";
    case 2: return "M";
    case 3: return "B";
    case 4: return "T";
    default: return index >= 5 ? ConvertToString(index - 5) : std::string();
  }
}

std::string NumberConverter::ConvertToString(int number) {
  std::string& out = UnitBuilder();
  out.clear();
  if (number < 0) return out;
  out.append(static_cast<std::size_t>(number / baseCount + 2), static_cast<char>(offset + number % baseCount));
  return out;
}

}  // namespace Kestrel::Core::Runtime::Utils

#include "services/tracking/param_value.h"

#include <charconv>

namespace Kestrel::Tracking {

std::string ParamValue::ToString() const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&value_)) return std::to_string(*integer);
  char buf[32];  // the longest shortest form of a double is 24 characters
  const auto result = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
  return std::string(buf, result.ptr);
}

}  // namespace Kestrel::Tracking

#pragma once
// One analytics parameter value: a text, a 64-bit integer or a double, as the analytics services
// carry them. Built implicitly from any of those, so `{{"level", "1-2"}}`, `{{"stars", 4}}` and
// `{{"value", 0.0125}}` all read naturally at a call site. A bool is refused at compile time: the
// game's events send "True"/"False" as text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Kestrel::Tracking {

class ParamValue {
 public:
  using Value = std::variant<std::string, std::int64_t, double>;

  ParamValue(std::string text) : value_(std::move(text)) {}
  ParamValue(std::string_view text) : value_(std::string(text)) {}
  ParamValue(const char* text) : value_(std::string(text ? text : "")) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) ParamValue(T number) : value_(static_cast<std::int64_t>(number)) {}
  template <std::floating_point T>
  ParamValue(T number) : value_(static_cast<double>(number)) {}
  ParamValue(bool) = delete;

  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
  bool IsDouble() const { return std::holds_alternative<double>(value_); }
  const Value& Get() const { return value_; }
  // The text as it is, an integer in decimal, a double in its shortest exact form ("0.1", "2e-07").
  std::string ToString() const;

  bool operator==(const ParamValue&) const = default;

 private:
  Value value_;
};

// Named values in the order the caller gave them.
using Params = std::vector<std::pair<std::string, ParamValue>>;

}  // namespace Kestrel::Tracking

#pragma once
// Member names of the game's enumerations, spelled as the data files and the logs spell them.
// Each enumeration lists its members once, in an EnumMembers specialisation next to its declaration.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

template <class E>
struct EnumMembers;  // static constexpr std::string_view TYPE_NAME; static constexpr std::array ALL of {value, name}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumMembers<E>::TYPE_NAME;
  EnumMembers<E>::ALL;
};

// The member's name; a value without a member gives its number, as the engine's own ToString does.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& [member, name] : EnumMembers<E>::ALL) {
    if (member == value) return std::string(name);
  }
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

template <NamedEnum E>
std::optional<E> ParseEnumName(std::string_view text) {
  for (const auto& [member, name] : EnumMembers<E>::ALL) {
    if (name == text) return member;
  }
  return std::nullopt;
}

// "A, B, C": the member names in declaration order.
template <NamedEnum E>
std::string EnumMemberList() {
  std::string out;
  for (const auto& [member, name] : EnumMembers<E>::ALL) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

template <NamedEnum E>
constexpr std::size_t EnumMemberCount() {
  return EnumMembers<E>::ALL.size();
}

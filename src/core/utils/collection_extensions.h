#pragma once
// Container checks and updates. A null container is a null pointer to one.
#include <type_traits>
#include <utility>

namespace Kestrel::Core::Runtime::Extensions {

namespace detail {
template <class C>
bool IsNullOrEmpty(const C& c) {
  if constexpr (std::is_pointer_v<C>) {
    return c == nullptr || c->empty();
  } else {
    return c.empty();
  }
}
}  // namespace detail

// Arrays and dictionaries (any container with empty(), or a pointer to one).
class ArrayAndListExtensions {
 public:
  template <class Container>
  static bool IsNullOrEmpty(const Container& c) {
    return detail::IsNullOrEmpty(c);
  }
};

// Lists (or a pointer to one).
class IListExtensions {
 public:
  template <class List>
  static bool IsNullOrEmpty(const List& list) {
    return detail::IsNullOrEmpty(list);
  }
};

class DictionaryExtenstions {
 public:
  // Inserts the pair, or assigns the value when the key is already present.
  template <class Map, class Key, class Value>
  static void AddOrUpdate(Map& dict, Key&& key, Value&& value) {
    dict.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
  }
};
using DictionaryExtensions = DictionaryExtenstions;

}  // namespace Kestrel::Core::Runtime::Extensions

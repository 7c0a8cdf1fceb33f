#pragma once
// What a singleton class declares about its instance: the resource template to instantiate when
// none exists in the loaded scenes, and whether the instance survives scene loads. A class
// carries it as a constant member:
//
//   class GameManager : public Singleton<GameManager> {
//    public:
//     static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"GameManager", true};
//   };
//
// A class without the member has no attribute: it lives in a scene and dies with it.
#include <concepts>
#include <optional>
#include <string_view>

namespace Kestrel::Core::Runtime {

class SingletonAttribute {
 public:
  constexpr SingletonAttribute(std::string_view name, bool isDontDestroy)
      : name_(name), isDontDestroy_(isDontDestroy) {}

  constexpr std::string_view Name() const { return name_; }
  constexpr bool IsDontDestroy() const { return isDontDestroy_; }

 private:
  std::string_view name_;
  bool isDontDestroy_;
};

template <class T>
concept HasSingletonAttribute = requires {
  { T::SINGLETON_ATTRIBUTE } -> std::convertible_to<SingletonAttribute>;
};

template <class T>
constexpr std::optional<SingletonAttribute> GetSingletonAttribute() {
  if constexpr (HasSingletonAttribute<T>) {
    return SingletonAttribute(T::SINGLETON_ATTRIBUTE);
  } else {
    return std::nullopt;
  }
}

}  // namespace Kestrel::Core::Runtime

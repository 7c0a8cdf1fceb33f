#pragma once
// Scene components of which one instance is reachable through T::Instance(). T derives from
// Singleton<T> (or SerializedSingleton<T>) and overrides Init() for its set-up.
//
// Instance(), when there is no instance yet:
//   1. the first loaded (active) component of type T becomes the instance; any others are
//      destroyed with a warning;
//   2. else, when T has a SingletonAttribute with a template name, that resource template is
//      instantiated, its T component becomes the instance and the object is named after T;
//   3. else (Singleton only) a new object named after T gets an empty T component;
//      SerializedSingleton leaves the instance empty and Instance() returns null;
//   4. an attribute with IsDontDestroy moves the instance's object to the persistent scene.
// When a T component wakes (Awake) and an instance already exists, its object is destroyed and
// it is not initialised; Init() runs once, on the component that remains.
//
// The instance pointer lives in the current engine, so a fresh engine starts without one; it is
// cleared when the instance's component is freed.
#include <optional>
#include <string>
#include <vector>

#include "core/events/singleton_attribute.h"
#include "core/events/type_name.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime {

namespace detail {

enum class SingletonVariant { Plain, Serialized };

template <class T, SingletonVariant Variant>
class SingletonBase : public engine::Component {
 public:
  // The instance, found or created first when there is none (null only for a serialized
  // singleton with neither a scene instance nor a template).
  static T* Instance() {
    engine::Engine& eng = engine::Engine::Current();
    T*& slot = eng.InstanceSlot<T>();
    if (!slot) Lookup(eng, true);
    return slot;
  }

  // The instance if there is one; never looks up or creates. For code that must not bring a
  // singleton into being, such as teardown.
  static T* ExistingInstance() {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng ? eng->InstanceSlot<T>() : nullptr;
  }

  // Set-up of the instance that remains; runs once, when its component wakes.
  virtual void Init() {}

 protected:
  SingletonBase() = default;
  ~SingletonBase() override {
    if (ownsInstanceSlot_) GetEngine().InstanceSlot<T>() = nullptr;
  }

  // Final: singletons set themselves up in Init(), which runs only on the instance that remains.
  void Awake() final {
    engine::Engine& eng = GetEngine();
    T* self = static_cast<T*>(this);
    T*& slot = eng.InstanceSlot<T>();
    if (!slot) {
      // While a lookup of T is instantiating (a template or an empty object), this is the
      // component it made: take it without starting another lookup.
      Lookup(eng, lookupDepth_ == 0);
    } else if (slot != self) {
      eng.Destroy(&GetGameObject());
    }
    engine::Log::Debug("Singleton " + TypeName<T>() + " awake on " + GetGameObject().Name());
    if (slot == self) Init();
  }

 private:
  static void SetInstance(engine::Engine& eng, T* t) {
    eng.InstanceSlot<T>() = t;
    static_cast<SingletonBase*>(t)->ownsInstanceSlot_ = true;
  }

  static void Lookup(engine::Engine& eng, bool mayCreate) {
    FindInScenes(eng);
    if (!mayCreate) return;
    T*& slot = eng.InstanceSlot<T>();
    if (!slot) {
      ++lookupDepth_;
      struct Leave {
        ~Leave() { --lookupDepth_; }
      } leave;
      Create(eng);
    }
    constexpr std::optional<SingletonAttribute> attribute = GetSingletonAttribute<T>();
    if constexpr (attribute.has_value()) {
      if (slot && attribute->IsDontDestroy()) eng.DontDestroyOnLoad(slot->GetGameObject());
    }
  }

  static void FindInScenes(engine::Engine& eng) {
    std::vector<T*> found = eng.FindObjectsOfType<T>();
    std::erase_if(found, [](T* t) { return t->GetGameObject().IsDestroying(); });
    if (found.empty()) return;
    SetInstance(eng, found.front());
    if (found.size() == 1) return;
    engine::Log::Warning("There is more than one instance of Singleton of type \"" + TypeName<T>() +
                         "\". Keeping the first. Destroying the others.");
    for (std::size_t i = 1; i < found.size(); ++i) eng.Destroy(&found[i]->GetGameObject());
  }

  // Creating a T component wakes it, and its Awake (seeing a lookup in progress) may already
  // have taken it as the instance.
  static void Create(engine::Engine& eng) {
    T*& slot = eng.InstanceSlot<T>();
    const std::string& typeName = TypeName<T>();
    constexpr std::optional<SingletonAttribute> attribute = GetSingletonAttribute<T>();
    if constexpr (attribute.has_value()) {
      const std::string name(attribute->Name());
      if (name.empty()) {
        engine::Log::Warning("The resource template name of Singleton of type \"" + typeName + "\" is empty.");
      } else if (engine::GameObject* go = eng.GetResources().Instantiate(name)) {
        if (T* t = go->GetComponent<T>()) {
          if (!slot) SetInstance(eng, t);
          go->SetName(typeName);
        } else {
          // Keeping it would leave a stray object and still no instance.
          engine::Log::Error("The resource template \"" + name + "\" has no component of type \"" + typeName + "\".");
          eng.Destroy(go);
        }
      } else {
        const std::string text = "There is no resource template \"" + name + "\" for Singleton of type \"" + typeName +
                                 "\". Please put it into the Resources folder.";
        if constexpr (Variant == SingletonVariant::Plain) {
          engine::Log::Error(text);
        } else {
          engine::Log::Warning(text);
        }
      }
    }
    if constexpr (Variant == SingletonVariant::Plain) {
      if (!slot) {
        T* t = eng.CreateGameObject(typeName).template AddComponent<T>();
        if (!slot) SetInstance(eng, t);
      }
    }
  }

  // Lookups of T in progress (main thread only).
  static inline int lookupDepth_ = 0;
  bool ownsInstanceSlot_ = false;
};

}  // namespace detail

// A singleton that, failing all else, is created as an empty component on a new object.
template <class T>
class Singleton : public detail::SingletonBase<T, detail::SingletonVariant::Plain> {};

// A singleton whose fields are authored data: it is never created empty, so Instance() is null
// when neither a scene instance nor its template exists.
template <class T>
class SerializedSingleton : public detail::SingletonBase<T, detail::SingletonVariant::Serialized> {};

}  // namespace Kestrel::Core::Runtime

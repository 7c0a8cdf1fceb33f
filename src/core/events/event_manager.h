#pragma once
// The event bus: synchronous publish/subscribe keyed by the exact run-time type of the event.
//
// Promises:
// - A listener is identified by its target object and its method, so building it again from the
//   same object and method gives the same listener: a second AddListener is ignored and a rebuilt
//   listener removes the first. Closures are identified by (key object, event type) instead.
// - Raise calls the listeners of the event's exact type (not those of its base classes) in
//   registration order, on the caller's thread, before it returns.
// - The membership of one delivery is fixed when it begins: a listener added during it is first
//   called by the next raise; one removed during it is still called if its turn has not come.
// - A nested raise (of any type, the same one too) runs to its end before the outer one goes on.
// - An exception from a listener stops that delivery and reaches the caller of Raise.
// - A listener whose target is an engine object (a component) is skipped and dropped once that
//   object is destroyed, instead of being called through a dangling pointer.
// - A target that is not an engine object must remove its listeners before it is freed.
// Raising allocates nothing once the listener lists have grown. Main thread only.
//
//   void OnEnable() override { EventManager::Instance().AddListener(this, &GoldBar::OnGoldChanged); }
//   void OnDisable() override { EventManager::Instance().RemoveListener(this, &GoldBar::OnGoldChanged); }
//   ...
//   goldChangedEvent.amount = gold;
//   goldChangedEvent.Trigger();
#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/events/game_event.h"
#include "engine/object.h"

namespace engine {
class Engine;
}

namespace Kestrel::Core::Runtime {

namespace detail {

// Key kind of closure listeners of event type T.
template <class T>
struct ClosureListenerTag {};

template <class M>
struct MemberClass;
template <class R, class C>
struct MemberClass<R C::*> {
  using type = C;
};

struct MethodProbe {
  void Method();
};
using MethodBytes = std::array<unsigned char, sizeof(&MethodProbe::Method)>;

struct ListenerKey {
  const void* identity = nullptr;        // the receiver of the method, or the closure's key object
  engine::ObjectId objectId{};           // tells a new engine object at a reused address from the old one
  const std::type_info* kind = nullptr;  // type of the method pointer, or closure tag
  MethodBytes method{};

  bool operator==(const ListenerKey& o) const {
    return identity == o.identity && objectId == o.objectId && *kind == *o.kind && method == o.method;
  }
};

struct ListenerKeyHash {
  std::size_t operator()(const ListenerKey& k) const noexcept;
};

}  // namespace detail

class EventManager {
 public:
  EventManager() = default;
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // The bus of the current engine, created on first use and kept as long as the engine.
  static EventManager& Instance();

  // --- member-function listeners: obj->method(T&) / (const T&), const methods too -------------
  template <class T, class Obj, class Cls>
  requires(std::derived_from<T, GameEvent> && !std::is_const_v<T> &&
           std::is_convertible_v<Obj*, Cls*>) void AddListener(Obj* target, void (Cls::*method)(T&)) {
    AddMember<T, Cls>(target, method);
  }
  template <class T, class Obj, class Cls>
  requires(std::derived_from<T, GameEvent>&& std::is_convertible_v<Obj*, Cls*>) void AddListener(
      Obj* target, void (Cls::*method)(const T&)) {
    AddMember<T, Cls>(target, method);
  }
  template <class T, class Obj, class Cls>
  requires(std::derived_from<T, GameEvent> && !std::is_const_v<T> &&
           std::is_convertible_v<Obj*, const Cls*>) void AddListener(Obj* target, void (Cls::*method)(T&) const) {
    AddMember<T, Cls>(target, method);
  }
  template <class T, class Obj, class Cls>
  requires(std::derived_from<T, GameEvent>&& std::is_convertible_v<Obj*, const Cls*>) void AddListener(
      Obj* target, void (Cls::*method)(const T&) const) {
    AddMember<T, Cls>(target, method);
  }

  template <class T, class Obj, class Cls>
  requires(std::derived_from<T, GameEvent> && !std::is_const_v<T>) void RemoveListener(Obj* target,
                                                                                       void (Cls::*method)(T&)) {
    Remove(typeid(T), MakeKey(target, method));
  }
  template <class T, class Obj, class Cls>
  requires std::derived_from<T, GameEvent>
  void RemoveListener(Obj* target, void (Cls::*method)(const T&)) { Remove(typeid(T), MakeKey(target, method)); }
  template <class T, class Obj, class Cls>
  requires(std::derived_from<T, GameEvent> && !std::is_const_v<T>) void RemoveListener(Obj* target,
                                                                                       void (Cls::*method)(T&) const) {
    Remove(typeid(T), MakeKey(target, method));
  }
  template <class T, class Obj, class Cls>
  requires std::derived_from<T, GameEvent>
  void RemoveListener(Obj* target, void (Cls::*method)(const T&) const) { Remove(typeid(T), MakeKey(target, method)); }

  template <class Obj, class M>
  requires std::is_member_function_pointer_v<M>
  bool HasListener(Obj* target, M method) const { return delegateLookup.contains(MakeKey(target, method)); }

  // --- closure listeners ----------------------------------------------------------------------
  // For code that needs captured state: the closure is identified by (key, T), so one key object
  // holds at most one closure per event type, and RemoveListener<T>(key) removes it. When the key
  // is an engine object, the closure is dropped once that object is destroyed.
  template <class T, class Key, class F>
  requires(std::derived_from<T, GameEvent>&& std::invocable<F&, T&>) void AddListener(Key* key, F&& fn) {
    detail::ListenerKey k = MakeClosureKey<T>(key);
    if (delegateLookup.contains(k)) return;
    std::unique_ptr<Callback> cb = Acquire();
    cb->key = k;
    cb->invoke = &InvokeClosure;
    cb->closure = [f = std::forward<F>(fn)](GameEvent& e) mutable { f(static_cast<T&>(e)); };
    BindObject(key, *cb);
    Insert(typeid(T), std::move(cb));
  }
  template <class T, class Key>
  requires std::derived_from<T, GameEvent>
  void RemoveListener(Key* key) { Remove(typeid(T), MakeClosureKey<T>(key)); }
  template <class T, class Key>
  bool HasListener(Key* key) const {
    return delegateLookup.contains(MakeClosureKey<T>(key));
  }

  // --- raising --------------------------------------------------------------------------------
  void Raise(GameEvent& e);
  // Raising with no event object is a programmer's mistake.
  void Raise(GameEvent* e) {
    assert(e && "EventManager::Raise needs an event object");
    if (e) Raise(*e);
  }

  // Listeners registered for exactly this type (removed ones not counted).
  std::size_t ListenerCount(const std::type_info& eventType) const;
  template <class T>
  std::size_t ListenerCount() const {
    return ListenerCount(typeid(T));
  }

 private:
  static constexpr std::uint64_t NOT_REMOVED = std::numeric_limits<std::uint64_t>::max();

  struct Callback {
    using Invoker = void (*)(const Callback&, GameEvent&);
    detail::ListenerKey key;
    Invoker invoke = nullptr;
    void* receiver = nullptr;
    detail::MethodBytes method{};
    std::function<void(GameEvent&)> closure;
    // Set for targets that are engine objects: resolved before each call.
    std::uint64_t objectSerial = 0;
    engine::ObjectId objectId{};
    // Clock value of the removal; deliveries begun before it still call the callback.
    std::uint64_t removedAt = NOT_REMOVED;
  };

  struct Entry {
    std::vector<std::unique_ptr<Callback>> callbacks;
    std::size_t live = 0;
    int delivering = 0;
    bool hasRemoved = false;
  };

  class DeliveryScope;

  template <class Cls, class M, class T>
  static void InvokeMember(const Callback& cb, GameEvent& e) {
    M method;
    std::memcpy(&method, cb.method.data(), sizeof(M));
    (static_cast<Cls*>(cb.receiver)->*method)(static_cast<T&>(e));
  }
  static void InvokeClosure(const Callback& cb, GameEvent& e) { cb.closure(e); }

  template <class Obj>
  static const void* IdentityOf(Obj* p) {
    if constexpr (std::is_polymorphic_v<Obj>) {
      return dynamic_cast<const void*>(p);
    } else {
      return static_cast<const void*>(p);
    }
  }
  template <class Obj>
  static const engine::Object* EngineObjectOf(Obj* p) {
    if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<Obj>>) {
      return p;
    } else if constexpr (std::is_polymorphic_v<Obj>) {
      return dynamic_cast<const engine::Object*>(p);
    } else {
      return nullptr;
    }
  }
  template <class Obj>
  static void BindObject(Obj* p, Callback& cb) {
    if (const engine::Object* o = p ? EngineObjectOf(p) : nullptr) {
      cb.objectSerial = engine::EngineSerialOf(*o);
      cb.objectId = o->Id();
    }
  }

  template <class Obj, class M>
  static detail::ListenerKey MakeKey(Obj* target, M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= sizeof(detail::MethodBytes), "member function pointer larger than expected");
    // The object the method runs on, as the method's class sees it: the same however the
    // target pointer was typed.
    using Cls = typename detail::MemberClass<M>::type;
    detail::ListenerKey k;
    k.identity = static_cast<const void*>(static_cast<const Cls*>(target));
    if (const engine::Object* o = target ? EngineObjectOf(target) : nullptr) k.objectId = o->Id();
    k.kind = &typeid(M);
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
  }
  template <class T, class Key>
  static detail::ListenerKey MakeClosureKey(Key* key) {
    detail::ListenerKey k;
    k.identity = key ? IdentityOf(key) : nullptr;
    if (const engine::Object* o = key ? EngineObjectOf(key) : nullptr) k.objectId = o->Id();
    k.kind = &typeid(detail::ClosureListenerTag<T>);
    return k;
  }

  template <class T, class Cls, class Obj, class M>
  void AddMember(Obj* target, M method) {
    assert(target && "a listener needs a target object");
    if (!target) return;
    detail::ListenerKey k = MakeKey(target, method);
    if (delegateLookup.contains(k)) return;
    std::unique_ptr<Callback> cb = Acquire();
    cb->key = k;
    cb->invoke = &InvokeMember<Cls, M, T>;
    using ClsPtr = std::conditional_t<std::is_const_v<Obj>, const Cls*, Cls*>;
    cb->receiver = const_cast<void*>(static_cast<const void*>(static_cast<ClsPtr>(target)));
    std::memcpy(cb->method.data(), &method, sizeof(M));
    BindObject(target, *cb);
    Insert(typeid(T), std::move(cb));
  }

  std::unique_ptr<Callback> Acquire();
  void Insert(std::type_index eventType, std::unique_ptr<Callback> cb);
  void Remove(std::type_index eventType, const detail::ListenerKey& key);
  // Takes a callback out of its entry: at once when no delivery of the type runs, else it is
  // marked removed and dropped when the outermost delivery ends.
  void Retire(Entry& entry, std::size_t index);
  void EndDelivery(std::type_index eventType, Entry& entry);
  // Objects of another engine than the current one count as gone.
  static bool TargetGone(const Callback& cb, const engine::Engine* current);

  std::unordered_map<std::type_index, Entry> delegates;
  std::unordered_map<detail::ListenerKey, Callback*, detail::ListenerKeyHash> delegateLookup;
  std::vector<std::unique_ptr<Callback>> spare;
  std::uint64_t clock = 0;
};

}  // namespace Kestrel::Core::Runtime

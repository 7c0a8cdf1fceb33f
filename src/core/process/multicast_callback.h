#pragma once
// A list of callbacks called together, in the order they were added (a multicast delegate).
//
// Promises:
// - Add returns an id that removes that one callback again. A member function can also be added
//   as (target, method) and removed by naming the same pair; adding a pair twice adds it twice and
//   removing it takes the most recently added one.
// - Invoke is reentrant. A callback removed during an invocation is not called by it if its turn
//   has not come yet; a callback added during an invocation is first called by the next one.
//   Removing, adding or clearing from inside a callback is safe.
// - An exception from a callback stops that invocation and reaches the caller.
// The callbacks must not outlive what they point at: owners remove theirs. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kestrel::Core::Runtime {

using CallbackId = std::uint64_t;

template <class... Args>
class MulticastCallback {
 public:
  using Function = std::function<void(Args...)>;

  MulticastCallback() = default;
  MulticastCallback(const MulticastCallback&) = delete;
  MulticastCallback& operator=(const MulticastCallback&) = delete;

  // Returns 0 (and adds nothing) for an empty function.
  CallbackId Add(Function fn) {
    if (!fn) return 0;
    auto entry = std::make_unique<Entry>();
    entry->fn = std::move(fn);
    return Push(std::move(entry));
  }

  template <class T, class C>
    requires std::is_convertible_v<T*, C*>
  CallbackId Add(T* target, void (C::*method)(Args...)) {
    if (!target || !method) return 0;
    auto entry = std::make_unique<Entry>();
    entry->key = MakeKey(target, method);
    entry->fn = [target, method](Args... args) { (static_cast<C*>(target)->*method)(args...); };
    return Push(std::move(entry));
  }

  template <class T, class C>
    requires std::is_convertible_v<T*, const C*>
  CallbackId Add(T* target, void (C::*method)(Args...) const) {
    if (!target || !method) return 0;
    auto entry = std::make_unique<Entry>();
    entry->key = MakeKey(target, method);
    entry->fn = [target, method](Args... args) { (static_cast<const C*>(target)->*method)(args...); };
    return Push(std::move(entry));
  }

  bool Remove(CallbackId id) {
    if (id == 0) return false;
    for (auto& e : entries_) {
      if (!e->removed && e->id == id) {
        Drop(*e);
        Compact();
        return true;
      }
    }
    return false;
  }

  template <class T, class C>
    requires std::is_convertible_v<T*, C*>
  bool Remove(T* target, void (C::*method)(Args...)) {
    return RemoveKey(MakeKey(target, method));
  }

  template <class T, class C>
    requires std::is_convertible_v<T*, const C*>
  bool Remove(T* target, void (C::*method)(Args...) const) {
    return RemoveKey(MakeKey(target, method));
  }

  bool Contains(CallbackId id) const {
    for (const auto& e : entries_) {
      if (!e->removed && e->id == id) return true;
    }
    return false;
  }
  std::size_t Count() const { return live_; }
  bool Empty() const { return live_ == 0; }

  void Clear() {
    for (auto& e : entries_) Drop(*e);
    Compact();
  }

  void Invoke(Args... args) {
    // Entries are heap nodes, so a callback that adds (and grows the vector) never moves the
    // function that is running; removed ones are only marked until the outermost call ends.
    const std::size_t n = entries_.size();
    ++invoking_;
    struct Leave {
      MulticastCallback* self;
      ~Leave() {
        if (--self->invoking_ == 0) self->Compact();
      }
    } leave{this};
    for (std::size_t i = 0; i < n; ++i) {
      Entry* e = entries_[i].get();
      if (!e->removed) e->fn(args...);
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Key {
    const void* target = nullptr;
    const std::type_info* kind = nullptr;
    std::array<unsigned char, 4 * sizeof(void*)> method{};
    bool operator==(const Key& o) const {
      return target == o.target && kind && o.kind && *kind == *o.kind && method == o.method;
    }
  };
  struct Entry {
    CallbackId id = 0;
    Key key;
    Function fn;
    bool removed = false;
  };

  template <class T, class M>
  static Key MakeKey(T* target, M method) {
    static_assert(sizeof(M) <= sizeof(Key{}.method));
    Key key;
    if constexpr (std::is_polymorphic_v<T>) {
      key.target = dynamic_cast<const void*>(target);  // same object through any base
    } else {
      key.target = static_cast<const void*>(target);
    }
    key.kind = &typeid(M);
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
  }

  CallbackId Push(std::unique_ptr<Entry> entry) {
    entry->id = nextId_++;
    const CallbackId id = entry->id;
    entries_.push_back(std::move(entry));
    ++live_;
    return id;
  }

  bool RemoveKey(const Key& key) {
    if (!key.target) return false;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (!(*it)->removed && (*it)->key == key) {
        Drop(**it);
        Compact();
        return true;
      }
    }
    return false;
  }

  void Drop(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    --live_;
  }

  void Compact() {
    if (invoking_ != 0 || live_ == entries_.size()) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t live_ = 0;
  int invoking_ = 0;
  CallbackId nextId_ = 1;
};

}  // namespace Kestrel::Core::Runtime

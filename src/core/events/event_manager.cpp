/*
 * Delivers events synchronously from one listener list per event type, with a second index from
 * listener key to callback for duplicate checks and removal. A shared clock stamps the start of
 * each delivery and each removal made while one runs; comparing the two tells a raise whether a
 * callback was still a member when it began. While a type is being delivered its list can only
 * grow, and the outermost delivery compacts it at the end. Retired callbacks go to spare for later
 * registrations.
 */
#include "core/events/event_manager.h"

#include <algorithm>

#include "engine/engine.h"

namespace Kestrel::Core::Runtime {

namespace detail {

std::size_t ListenerKeyHash::operator()(const ListenerKey& k) const noexcept {
  // FNV-1a over the identifying parts.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h ^= bytes[i];
      h *= 1099511628211ull;
    }
  };
  // Fields are mixed one by one, since padding bytes inside the key could differ between equal
  // keys.
  mix(&k.identity, sizeof(k.identity));
  mix(&k.objectId.index, sizeof(k.objectId.index));
  mix(&k.objectId.version, sizeof(k.objectId.version));
  mix(k.method.data(), k.method.size());
  return static_cast<std::size_t>(h) ^ k.kind->hash_code();
}

}  // namespace detail

// Ends a delivery even when a listener throws.
class EventManager::DeliveryScope {
 public:
  DeliveryScope(EventManager& bus, std::type_index type, Entry& entry) : bus_(bus), type_(type), entry_(entry) {
    ++entry_.delivering;
  }
  // EndDelivery may erase the entry, so entry_ must not be used after this call.
  ~DeliveryScope() { bus_.EndDelivery(type_, entry_); }
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;

 private:
  EventManager& bus_;
  std::type_index type_;
  Entry& entry_;
};

EventManager::~EventManager() = default;

EventManager& EventManager::Instance() {
  // The engine lookup hashes a type name; remember the answer for the engine that asked last.
  // Engine serials are never reused, so a stale pair can never match.
  static std::uint64_t cachedSerial = 0;
  static EventManager* cached = nullptr;
  engine::Engine& eng = engine::Engine::Current();
  if (eng.Serial() != cachedSerial || !cached) {
    cached = &eng.Service<EventManager>();
    cachedSerial = eng.Serial();
  }
  return *cached;
}

std::unique_ptr<EventManager::Callback> EventManager::Acquire() {
  if (spare.empty()) return std::make_unique<Callback>();
  // The reset below clears the old removal time and object binding; with them left in place,
  // deliveries would skip the reused callback.
  std::unique_ptr<Callback> cb = std::move(spare.back());
  spare.pop_back();
  *cb = Callback{};
  return cb;
}

void EventManager::Insert(std::type_index eventType, std::unique_ptr<Callback> cb) {
  delegateLookup.emplace(cb->key, cb.get());
  Entry& entry = delegates[eventType];
  // The list owns the callback and the lookup only borrows it. The raw pointer stays valid when
  // the vector grows, because the callback itself does not move.
  entry.callbacks.push_back(std::move(cb));
  ++entry.live;
}

void EventManager::Remove(std::type_index eventType, const detail::ListenerKey& key) {
  auto found = delegateLookup.find(key);
  if (found == delegateLookup.end()) return;
  Callback* cb = found->second;
  // The key is freed at once, even during a delivery, so the same listener can be added again
  // straight away as a new callback at the end of the list.
  delegateLookup.erase(found);
  auto it = delegates.find(eventType);
  if (it == delegates.end()) return;
  Entry& entry = it->second;
  // The last occurrence that is still a member.
  for (std::size_t i = entry.callbacks.size(); i-- > 0;) {
    if (entry.callbacks[i].get() == cb && entry.callbacks[i]->removedAt == NOT_REMOVED) {
      Retire(entry, i);
      break;
    }
  }
  // An entry being delivered must stay, because the running Raise holds a reference to it.
  if (entry.delivering == 0 && entry.callbacks.empty()) delegates.erase(it);
}

void EventManager::Retire(Entry& entry, std::size_t index) {
  --entry.live;
  if (entry.delivering > 0) {
    // Erasing now would shift the indexes of the running loops and could destroy a closure that is
    // still executing.
    entry.callbacks[index]->removedAt = ++clock;
    entry.hasRemoved = true;
    return;
  }
  std::unique_ptr<Callback> cb = std::move(entry.callbacks[index]);
  entry.callbacks.erase(entry.callbacks.begin() + static_cast<std::ptrdiff_t>(index));
  // Frees the captured state now instead of when the spare is next reused.
  cb->closure = nullptr;
  spare.push_back(std::move(cb));
}

void EventManager::EndDelivery(std::type_index eventType, Entry& entry) {
  // Nested deliveries of the same type only count down; the outermost one cleans up.
  if (--entry.delivering > 0) return;
  if (entry.hasRemoved) {
    entry.hasRemoved = false;
    // Compacts in place and keeps registration order: A, removed B, C becomes A, C, and B goes to
    // spare.
    auto keep = entry.callbacks.begin();
    for (auto& cb : entry.callbacks) {
      if (cb->removedAt == NOT_REMOVED) {
        if (&*keep != &cb) *keep = std::move(cb);
        ++keep;
      } else {
        cb->closure = nullptr;
        spare.push_back(std::move(cb));
      }
    }
    entry.callbacks.erase(keep, entry.callbacks.end());
  }
  if (entry.callbacks.empty()) delegates.erase(eventType);
}

bool EventManager::TargetGone(const Callback& cb, const engine::Engine* current) {
  // Version 0 marks a target that is not an engine object, whose lifetime cannot be checked here.
  if (cb.objectId.version == 0) return false;
  return !current || current->Serial() != cb.objectSerial || current->Resolve(cb.objectId) == nullptr;
}

void EventManager::Raise(GameEvent& e) {
  const std::type_index type(typeid(e));
  auto it = delegates.find(type);
  if (it == delegates.end()) return;
  Entry& entry = it->second;
  const std::uint64_t begun = ++clock;
  // Listeners appended from here on lie beyond n; removed ones carry a later removal time.
  const std::size_t n = entry.callbacks.size();
  DeliveryScope scope(*this, type, entry);
  const engine::Engine* current = engine::Engine::CurrentOrNull();
  for (std::size_t i = 0; i < n; ++i) {
    Callback& cb = *entry.callbacks[i];
    // For a delivery begun at 5, a listener removed at 6 still gets its turn, while a nested raise
    // begun at 7 skips it.
    if (cb.removedAt < begun) continue;
    if (TargetGone(cb, current)) {
      // Its component was destroyed without removing it: drop it instead of calling freed memory.
      if (cb.removedAt == NOT_REMOVED) {
        auto found = delegateLookup.find(cb.key);
        if (found != delegateLookup.end() && found->second == &cb) delegateLookup.erase(found);
        Retire(entry, i);
      }
      continue;
    }
    cb.invoke(cb, e);
  }
}

std::size_t EventManager::ListenerCount(const std::type_info& eventType) const {
  auto it = delegates.find(std::type_index(eventType));
  return it == delegates.end() ? 0 : it->second.live;
}

}  // namespace Kestrel::Core::Runtime

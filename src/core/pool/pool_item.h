#pragma once
// What a pooled object may implement to hear about its pool.
#include <string_view>

namespace Kestrel::Core::Runtime {

class FastPool;

enum class PoolItemNotificationType : int {
  None = 0,
  Interface = 1,
  SendMessage = 2,
  BroadcastMessage = 3,
};

// Called on every such component of a copy when NotificationType is Interface.
class IFastPoolItem {
 public:
  virtual ~IFastPoolItem() = default;
  virtual void OnFastInstantiate() = 0;
  virtual void OnFastDestroy() = 0;
};

// Receives the messages "OnFastInstantiate" / "OnFastDestroy" when NotificationType is
// SendMessage (the copy's own components) or BroadcastMessage (the copy and its active children,
// on reuse only). Components not interested simply do not implement it.
class IPoolMessageReceiver {
 public:
  static constexpr std::string_view FAST_INSTANTIATE_MESSAGE = "OnFastInstantiate";
  static constexpr std::string_view FAST_DESTROY_MESSAGE = "OnFastDestroy";

  virtual ~IPoolMessageReceiver() = default;
  virtual void OnPoolMessage(std::string_view message) = 0;
};

// A component that knows the pool it came from and can give its object back. Spawn hands it
// the pool; the pool outlives every copy it made (pools live as long as the engine).
class ISelfDespawn {
 public:
  virtual ~ISelfDespawn() = default;
  virtual void SetPool(FastPool* pool) = 0;
};

}  // namespace Kestrel::Core::Runtime

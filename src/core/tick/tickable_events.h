#pragma once
// The events through which ticked objects register with the TickManager. Each ticked component
// owns one of each and raises it again whenever it is enabled or disabled.
#include "core/events/game_event.h"
#include "core/tick/tickable.h"

namespace Kestrel::Core::Runtime {

class AddTickableEvent : public GameEvent {
 public:
  ITickable* tickable = nullptr;
};

class RemoveTickableEvent : public GameEvent {
 public:
  ITickable* tickable = nullptr;
};

}  // namespace Kestrel::Core::Runtime

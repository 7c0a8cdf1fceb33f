#pragma once
// Raised once, when start-up has finished (remote values applied, data and profiles registered,
// ads initialised).
#include "core/events/game_event.h"

class GameBootstrapStatus : public Kestrel::Core::Runtime::GameEvent {
 public:
  bool isFinished = false;
};

#pragma once
// Raised by a UI tab group when its tab changes (and once when its default tab is set, with both
// indices equal). One reusable instance per group: read it during the call only.
#include <string>

#include "core/events/game_event.h"

class TabChangedEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  std::string tabName;
  int previous = 0;
  int current = 0;
};

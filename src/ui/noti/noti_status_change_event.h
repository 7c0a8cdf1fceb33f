#pragma once
// A red dot in the network changed: which dot (idPoint), of which type (startPoint) and whether
// it now shows. Each dot raises its own reusable instance.
#include <string>

#include "core/events/game_event.h"

class NotiStatusChangeEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int idPoint = 0;
  std::string startPoint;
  bool statusNoti = false;
};

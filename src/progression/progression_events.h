#pragma once
// The progression's events: the upgrade and booster managers keep one object of each and raise it
// again at every occurrence; the battle listens.
#include "core/events/game_event.h"
#include "data/enums/progression_enums.h"

// The in-battle attack or gold upgrade changed (damage and gold are recomputed).
class AttackBonusUpdateEvent : public Kestrel::Core::Runtime::GameEvent {};
class GoldBonusUpdateEvent : public Kestrel::Core::Runtime::GameEvent {};

// A booster started (enableStatus true) or ended.
class BoosterStatusChange : public Kestrel::Core::Runtime::GameEvent {
 public:
  ::BoosterType BoosterType = ::BoosterType::None;
  bool enableStatus = false;
};

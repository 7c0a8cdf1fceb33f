#pragma once
// The weapon manager's events.
#include "core/events/game_event.h"

// The weapon totals changed: the bonus calculator recomputes attack and power, the screens reload.
class WeaponUpdateInfosEvent : public Kestrel::Core::Runtime::GameEvent {};

// Another feature grants weapon shards (summons, rewards, the event shop).
class WeaponGetSharedEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int idWeapon = 0;
  int shardCount = 0;
};

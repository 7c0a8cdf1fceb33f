#pragma once
// The pet manager's events.
#include "core/events/game_event.h"

// The pets changed: their owned bonus or damage total, or which pets are equipped and at which
// level. The bonus calculator recomputes attack and pet power; the train re-fields its robots.
class PetUpdateInfosEvent : public Kestrel::Core::Runtime::GameEvent {};

// Another feature grants pet shards (summons, rewards, the event shop).
class PetGetSharedEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int idPet = 0;
  int shardCount = 0;
};

#pragma once
// The train-head manager's events.
#include "core/events/game_event.h"

// Another head is in use: the train swaps its head, the bonuses and power are recomputed.
class UseTrainHeadEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int UsedId = 0;
};

// A head was unlocked.
class BuyTrainHeadEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int unlockedId = 0;
};

// A head gained a level: its bonuses and, when it is in use, the train's skill are refreshed.
class UpgradeTrainHeadEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int trainId = 0;
};

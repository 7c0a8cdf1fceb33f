#pragma once
// The change events of the player profile. The profile keeps one object of each and raises it
// again for every change; listeners read the payload during the call.
#include "core/events/game_event.h"
#include "engine/big_integer.h"

class GoldChangedEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  engine::BigInteger curGold;
};

// The gold counter animates up to curGold (flying coins have arrived).
class GoldChangedNeedAnimationEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  engine::BigInteger curGold;
};

class DiamondChangedEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  engine::BigInteger curDiamond;
};

class DiamondChangedNeedAnimationEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  engine::BigInteger curDiamond;
};

class TrainTicketChangeEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  engine::BigInteger curTicketTrain;
};

class AdsCountChangeEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  int adsCount = 0;
};

class ExpChangedEvent : public Kestrel::Core::Runtime::GameEvent {};

class LevelUpBonusChangeEvent : public Kestrel::Core::Runtime::GameEvent {};

class WagonChangeEvent : public Kestrel::Core::Runtime::GameEvent {};

#pragma once
// The battle's events. The battle controller keeps one object of each and raises it again at every
// occurrence; the upgrade and booster managers raise theirs the same way.
#include "core/events/game_event.h"
#include "data/enums/progression_enums.h"

// A battle ended, won or lost: units stop firing, zombies pause.
class StopBattleEvent : public Kestrel::Core::Runtime::GameEvent {};
// The battle is reset before a new start: zombies and projectiles go back to their pools.
class ResetBattleEvent : public Kestrel::Core::Runtime::GameEvent {};
// The player's level has advanced.
class NextLevelEvent : public Kestrel::Core::Runtime::GameEvent {};
// After the result screen was opened.
class PostBattleEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  bool isVictory = false;
};
// A level has been started after loading.
class CompleteLoadLevelEvent : public Kestrel::Core::Runtime::GameEvent {};

// The in-battle attack or gold upgrade changed (damage and gold are recomputed).
class AttackBonusUpdateEvent : public Kestrel::Core::Runtime::GameEvent {};
class GoldBonusUpdateEvent : public Kestrel::Core::Runtime::GameEvent {};

// A booster started (enableStatus true) or ended.
class BoosterStatusChange : public Kestrel::Core::Runtime::GameEvent {
 public:
  ::BoosterType BoosterType = ::BoosterType::None;
  bool enableStatus = false;
};

#pragma once
// The battle's events. The battle controller keeps one object of each and raises it again at every
// occurrence.
#include "core/events/game_event.h"
#include "progression/progression_events.h"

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

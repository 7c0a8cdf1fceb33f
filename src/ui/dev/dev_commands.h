#pragma once
// The testers' commands behind the developer options page, as plain calls so that they work (and
// are tested) without a window. Each reaches the running game the way the game's own code does:
// the player profile through the GameManager, the battle through its GameController. A command
// that cannot act (no profile, no battle running, a bad amount) logs why and returns false;
// nothing is half done.
#include <string_view>

#include "engine/big_integer.h"

namespace engine {
class Engine;
}

class DevCommands {
 public:
  static constexpr std::string_view LOG = "dev";

  // --- currencies: positive amounts only, added through PlayerProfile (which raises its events) --
  static bool AddGold(const engine::BigInteger& amount);
  static bool AddDiamonds(const engine::BigInteger& amount);
  static bool AddTrainTickets(const engine::BigInteger& amount);

  // Watched rewarded videos, the price of the train heads sold for videos.
  static bool AddWatchedAds(int count);

  // --- equipment: through the managers, as summons and rewards grant it ------------------------
  // Shards of one weapon or pet (the first shard unlocks it); refused for an unknown id or a
  // count below 1.
  static bool GrantWeaponShards(int weaponId, int count);
  static bool GrantPetShards(int petId, int count);
  // Unlocks a train head as a reward would (no price); refused for an unknown or owned head.
  static bool UnlockTrainHead(int trainHeadId);

  // --- the battle: only while one runs ----------------------------------------------------------
  // Ends the battle as won (rewards, next level, the win screen) or lost (the lose screen).
  static bool WinLevel();
  static bool LoseLevel();
  // Leaves the level without its result: no rewards, the next level starts the way the win
  // screen's continue starts it. A skipped boss fight counts as passed.
  static bool SkipLevel();

  // --- ads: while on, the ad manager's simulated ads (every rewarded video granted at once, no
  // interstitial); a game without an ad manager gets its rewarded door granting at once ---------
  static void SetSimulateAds(engine::Engine& eng, bool on);
  static bool SimulatingAds(engine::Engine& eng);
};

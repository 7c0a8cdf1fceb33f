#pragma once
// The automatic player of the balance simulator. It plays the normal battle of a running game the
// way a person at the battle screen would: it taps the four upgrade buttons (ButtonUpgrade, the
// buttons' own logic) by SimPolicy, presses the result screens' buttons the controller keeps for a
// game without screens, and the boss-fight button the battle panel offers after a lost boss fight.
//
// Promises:
// - Call AfterFrame after every engine step; it attaches itself to the gameplay scene's
//   GameController once that has its data, and acts only between frames, as input does.
// - One row per battle that ended (FinishBattle), in order. Gold earned is counted from the end
//   of the previous row, so over a run earned - spent is exactly the change of the player's gold.
// - Done once `levels` campaign levels were won, a battle (or the wait for the next one) has gone
//   on for `stuckAfter` game seconds (a Stuck row), or one level was lost `maxTries` times in a
//   row. It then presses nothing more.
// - Between battles, once per result screen, it spends diamonds, train tickets and shards on the
//   equipment by SimPolicy, through the managers' calls the equipment screens make.
// - The player never touches the game's rules: everything it does is a call a screen would make.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/progression_enums.h"
#include "engine/big_integer.h"
#include "engine/object.h"
#include "sim/sim_report.h"

class ButtonUpgrade;
class GameController;
class PostBattleEvent;
class StopBattleEvent;

namespace Kestrel::Core::Runtime {
class EventManager;
}

namespace engine {
class Engine;
}

namespace sim {

struct AutoPlayerLimits {
  static constexpr double DEFAULT_STUCK_AFTER = 600;  // ten game minutes
  static constexpr int DEFAULT_MAX_TRIES = 20;

  int levels = 1;
  double stuckAfter = DEFAULT_STUCK_AFTER;
  int maxTries = DEFAULT_MAX_TRIES;
};

class AutoPlayer {
 public:
  AutoPlayer(engine::Engine& eng, AutoPlayerLimits limits);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  void AfterFrame();

  bool IsAttached() const { return attached_; }
  bool Done() const { return done_; }
  int Wins() const { return wins_; }
  int Purchases() const { return purchases_; }
  const std::vector<LevelRow>& Rows() const { return rows_; }
  // Why the player stopped early (stuck, lost too often); empty otherwise.
  const std::string& StopReason() const { return stopReason_; }
  // What the equipment came to (nothing before the gameplay scene's managers run).
  std::optional<EquipmentSummary> Equipment() const;

  void OnStopBattle(StopBattleEvent& e);
  void OnPostBattle(PostBattleEvent& e);

 private:
  bool Attach();
  void BeginRow();
  void CloseRow(BattleResult result);
  void Shop();
  void PressResultScreen();
  void CheckStuck();
  void Equip();
  void Stop(std::string reason);
  double Now() const;
  engine::BigInteger Gold() const;
  ButtonUpgrade* Button(UpgradeType type);

  engine::Engine& eng_;
  AutoPlayerLimits limits_;
  engine::Handle<GameController> controller_;
  std::vector<std::unique_ptr<ButtonUpgrade>> buttons_;  // BuyWagon, MergeWagon, AttackBonus, GoldBonus
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
  bool attached_ = false;
  bool done_ = false;

  // The battle being played.
  bool rowOpen_ = false;
  bool rowEnded_ = false;  // StopBattleEvent came, PostBattleEvent not yet
  LevelRow row_;
  double rowStart_ = 0;
  double nextCheck_ = 0;
  engine::BigInteger goldMark_;  // the gold when the previous row closed
  bool bossButtonShown_ = false;

  // Between battles.
  bool resultShown_ = false;
  bool equippedForResult_ = false;
  bool lastWin_ = false;
  double resultShownAt_ = 0;
  double waitingSince_ = 0;

  std::vector<LevelRow> rows_;
  int wins_ = 0;
  int purchases_ = 0;
  int headsUnlocked_ = 0;
  int headUpgrades_ = 0;
  int triesOfLevel_ = 0;
  std::string stopReason_;
};

}  // namespace sim

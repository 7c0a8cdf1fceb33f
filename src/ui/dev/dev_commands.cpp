/*
 * Carries out tester commands on the running game and logs what came of them. The granting
 * commands share one path: check the amount, find the profile or a ready manager, apply, then log.
 * The battle commands all go through RunningBattle, which lets them act only in a normal-mode
 * battle. Simulated ads work in one of two ways, chosen by whether the engine has an AdManager:
 * its fake-ads switch, or a swap of the RewardedVideo functions that is undone later.
 */
#include "ui/dev/dev_commands.h"

#include <functional>
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "battle/controller/game_controller.h"
#include "battle/train/train.h"
#include "core/process/process_state.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/pet/pet_manager.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"
#include "services/ads/ad_manager.h"
#include "progression/weapon/weapon_manager.h"
#include "services/ads/rewarded_video.h"

using Kestrel::Ads::RewardedVideo;

namespace {

// Returns null both without a GameManager and without a profile, and logs it here, so callers just
// return false. The raw pointer owns nothing and is meant for use within the command.
PlayerProfile* Profile() {
  GameManager* gm = GameManager::ExistingInstance();
  PlayerProfile* profile = gm ? gm->GetProfile<PlayerProfile>().get() : nullptr;
  if (!profile) engine::Log::Error(DevCommands::LOG, "Developer options: no player profile is loaded");
  return profile;
}

bool ValidAmount(const engine::BigInteger& amount, std::string_view what) {
  if (amount > engine::BigInteger(0)) return true;
  engine::Log::Error(DevCommands::LOG, "Developer options: the " + std::string(what) +
                                           " to add must be more than 0, got " + amount.ToString());
  return false;
}

// The amount is checked before the profile is looked up, so a refused call logs one error and
// changes nothing. The add callable picks the currency; the success line is written only after it
// has run.
template <class Add>
bool AddCurrency(const engine::BigInteger& amount, std::string_view what, Add add) {
  if (!ValidAmount(amount, what)) return false;
  PlayerProfile* profile = Profile();
  if (!profile) return false;
  add(*profile, amount);
  engine::Log::Info(DevCommands::LOG, "Developer options: added " + amount.ToString() + " " + std::string(what));
  return true;
}

bool ValidCount(int count, std::string_view what) {
  if (count > 0) return true;
  engine::Log::Error(DevCommands::LOG, "Developer options: the " + std::string(what) +
                                           " to add must be more than 0, got " + std::to_string(count));
  return false;
}

template <class Manager>
bool Ready(const Manager& manager, std::string_view what) {
  // Instance() gives a manager object even when it cannot be used yet, so readiness has to be
  // asked separately.
  if (manager.IsReady()) return true;
  engine::Log::Error(DevCommands::LOG, "Developer options: no " + std::string(what) + " yet (no gameplay scene)");
  return false;
}

void Done(const std::string& what) { engine::Log::Info(DevCommands::LOG, "Developer options: " + what); }

// The controller of a battle in progress, or null (logged).
GameController* RunningBattle(std::string_view command) {
  GameController* c = GameController::ExistingInstance();
  // The state and mode below are read only from a controller that exists and is ready.
  if (!c || !c->IsReady()) {
    engine::Log::Warning(DevCommands::LOG, "Developer options: " + std::string(command) + ": no battle controller");
    return nullptr;
  }
  if (c->state != GameState::Battle || c->gameMode != GameMode::Normal) {
    engine::Log::Warning(DevCommands::LOG,
                         "Developer options: " + std::string(command) + ": only during a normal-mode battle");
    return nullptr;
  }
  return c;
}

// What was in the rewarded-video door before simulation took it over, restored when it ends.
struct SimulatedAds {
  // True while the door holds the granting functions, which is also when the two saved functions
  // below are meaningful.
  bool on = false;
  std::function<bool(RewardedVideo::RewardCallback)> previous;
  std::function<bool()> previousAvailable;
};

}  // namespace

bool DevCommands::AddGold(const engine::BigInteger& amount) {
  return AddCurrency(amount, "gold", [](PlayerProfile& p, const engine::BigInteger& a) { p.AddGold(a); });
}

bool DevCommands::AddDiamonds(const engine::BigInteger& amount) {
  return AddCurrency(amount, "diamonds", [](PlayerProfile& p, const engine::BigInteger& a) { p.AddDiamond(a); });
}

bool DevCommands::AddTrainTickets(const engine::BigInteger& amount) {
  return AddCurrency(amount, "train tickets",
                     [](PlayerProfile& p, const engine::BigInteger& a) { p.AddTrainTicket(a); });
}

bool DevCommands::AddWatchedAds(int count) {
  if (!ValidCount(count, "watched videos")) return false;
  PlayerProfile* profile = Profile();
  if (!profile) return false;
  profile->AddWatchAdsCount(count);
  Done("added " + std::to_string(count) + " watched videos");
  return true;
}

bool DevCommands::GrantWeaponShards(int weaponId, int count) {
  // The count is tested first, and the || stops there, so a bad count never reaches the manager.
  if (!ValidCount(count, "weapon shards") || !Ready(WeaponManager::Instance(), "weapon manager")) return false;
  // A refusal by the manager returns false without a message from here, unlike UnlockTrainHead,
  // which adds its own warning.
  if (!WeaponManager::Instance().GrantShards(weaponId, count)) return false;
  Done("granted " + std::to_string(count) + " shards of weapon " + std::to_string(weaponId));
  return true;
}

bool DevCommands::GrantPetShards(int petId, int count) {
  if (!ValidCount(count, "pet shards") || !Ready(PetManager::Instance(), "pet manager")) return false;
  if (!PetManager::Instance().GrantShards(petId, count)) return false;
  Done("granted " + std::to_string(count) + " shards of pet " + std::to_string(petId));
  return true;
}

bool DevCommands::UnlockTrainHead(int trainHeadId) {
  if (!Ready(TrainHeadManager::Instance(), "train-head manager")) return false;
  if (!TrainHeadManager::Instance().UnlockTrainHead(trainHeadId)) {
    engine::Log::Warning(LOG, "Developer options: train head " + std::to_string(trainHeadId) + " was not unlocked");
    return false;
  }
  Done("unlocked train head " + std::to_string(trainHeadId));
  return true;
}

bool DevCommands::WinLevel() {
  GameController* c = RunningBattle("win level");
  if (!c) return false;
  // The outcome runs through the controller's own FinishBattle; LoseLevel differs only in the
  // flag.
  c->FinishBattle(true);
  return true;
}

bool DevCommands::LoseLevel() {
  GameController* c = RunningBattle("lose level");
  if (!c) return false;
  c->FinishBattle(false);
  return true;
}

// Shuts the current battle down by hand instead of calling FinishBattle, then moves on. The order
// is: stop the boss timer, mark the battle as over, stop the train, detach the upgrades, tell the
// listeners, and only then advance, reset and start the next level.
bool DevCommands::SkipLevel() {
  GameController* c = RunningBattle("skip level");
  if (!c) return false;
  // Logged before NextLevel, so the label is that of the level being left.
  engine::Log::Info(LOG, "Developer options: level " + c->LevelLabel() + " skipped");
  // ResetBattle leaves the boss timer alone (a won or lost fight has already stopped it); a
  // skipped fight must not let it end the next level.
  if (c->bossFightCountDown && c->bossFightCountDown->State() == Kestrel::Core::Runtime::ProcessState::STARTED) {
    c->bossFightCountDown->Cancel();
  }
  // A skipped boss fight counts as passed, so no earlier loss may stay marked.
  c->isBossLevelLost = false;
  // The battle stops as a finished one does, until the next one starts: kills while the map
  // changes count for nothing and no wagon is bought into a level that is over.
  c->state = GameState::PreBattle;
  if (Train* t = c->train.Get()) {
    t->Stop();
    t->SetFire(false);
  }
  // Detaches only this controller; if another battle is registered there, it stays.
  if (UpgradeManager::Instance().Battle() == c) UpgradeManager::Instance().SetBattle(nullptr);
  // Comes after the battle and train have stopped and before NextLevel, so listeners act on a
  // level that is over but not yet replaced.
  c->stopBattleEvent.Trigger();
  c->NextLevel();
  c->ResetBattle();
  c->InitBattle();
  return true;
}

void DevCommands::SetSimulateAds(engine::Engine& eng, bool on) {
  // The ad manager's own fake-ads switch: rewarded videos granted at once, no interstitial.
  if (Kestrel::Ads::AdManager* ads = Kestrel::Ads::AdManager::Of(eng)) {
    // Setting the same value again does nothing and logs nothing. With an AdManager this branch
    // returns, so the RewardedVideo functions are left untouched.
    if (ads->isFakeAds == on) return;
    ads->isFakeAds = on;
    engine::Log::Info(LOG, on ? "Developer options: ads are simulated, rewarded videos are granted at once"
                              : "Developer options: ads play again");
    return;
  }
  // The saved functions are a service of this engine and not a global, so each engine has its own.
  SimulatedAds& sim = eng.Service<SimulatedAds>();
  RewardedVideo& video = RewardedVideo::Of(eng);
  // This guard protects the saved functions. A second "on" would save the granting function as the
  // previous one and lose the real one; a second "off" would put the emptied functions into the
  // door.
  if (on == sim.on) return;
  sim.on = on;
  if (on) {
    // A moved-from std::function has an unspecified value, so both members of the door are
    // assigned anew below.
    sim.previous = std::move(video.show);
    sim.previousAvailable = std::move(video.isAvailable);
    video.show = [](RewardedVideo::RewardCallback onRewardEarned) {
      // The reward callback runs inside show, before it returns true, so the caller's reward code
      // is finished by the time show comes back.
      if (onRewardEarned) onRewardEarned();
      return true;
    };
    video.isAvailable = nullptr;  // always ready
  } else {
    video.show = std::move(sim.previous);
    video.isAvailable = std::move(sim.previousAvailable);
    // Drops whatever the moves left behind, so nothing captured by the old functions is kept alive
    // here.
    sim.previous = nullptr;
    sim.previousAvailable = nullptr;
  }
  engine::Log::Info(LOG, on ? "Developer options: rewarded videos are granted at once"
                            : "Developer options: rewarded videos play again");
}

bool DevCommands::SimulatingAds(engine::Engine& eng) {
  // Makes the same choice as SetSimulateAds, so the answer comes from the switch that was really
  // set.
  if (const Kestrel::Ads::AdManager* ads = Kestrel::Ads::AdManager::Of(eng)) return ads->isFakeAds;
  return eng.Service<SimulatedAds>().on;
}

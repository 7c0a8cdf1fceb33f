/*
 * Plays battles from outside the game: AfterFrame is a small state machine that attaches, opens a
 * row for a running battle, shops in it, equips and presses on after it, then looks for a stall.
 * Two bus events drive the rest: StopBattleEvent fills in the open row's figures, PostBattleEvent
 * files the row and starts the wait on the result screen. rowOpen_, rowEnded_ and resultShown_
 * tell which phase is on, and done_ ends them all. Attach has to succeed before any other step
 * acts.
 */
#include "sim/auto_player.h"

#include <utility>

#include "battle/battle_events.h"
#include "battle/controller/game_controller.h"
#include "battle/train/train.h"
#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "profiles/train_head_profile.h"
#include "progression/button_upgrade.h"
#include "progression/pet/pet_manager.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/weapon/weapon_manager.h"
#include "sim/sim_policy.h"

using Kestrel::Core::Runtime::EventManager;

namespace sim {

namespace {
constexpr const char* LOG = "sim";
// A head's price levels: far more upgrades than tickets could ever pay in one go stop the loop.
constexpr int MAX_HEAD_UPGRADES_AT_ONCE = 1000;
// The order is free, since Button looks a button up by its type and not by its place.
constexpr UpgradeType BUTTON_TYPES[] = {UpgradeType::BuyWagon, UpgradeType::MergeWagon, UpgradeType::AttackBonus,
                                        UpgradeType::GoldBonus};
}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& eng, AutoPlayerLimits limits) : eng_(eng), limits_(limits) {}

AutoPlayer::~AutoPlayer() {
  // bus_ is set only by Attach, so a player that never attached has no listeners to take off.
  if (bus_) {
    bus_->RemoveListener(this, &AutoPlayer::OnStopBattle);
    bus_->RemoveListener(this, &AutoPlayer::OnPostBattle);
  }
  // The buttons leave the bus themselves.
  buttons_.clear();
}

// All waits and deadlines here are differences of this one clock, so marks such as rowStart_ and
// waitingSince_ can be compared directly.
double AutoPlayer::Now() const { return eng_.GetTime().TimeSinceStart(); }

// Zero without a controller or profile, so the row arithmetic needs no special case.
engine::BigInteger AutoPlayer::Gold() const {
  GameController* c = controller_.Get();
  return c && c->playerProfile ? c->playerProfile->currentGold : engine::BigInteger(0);
}

// Null until Attach has filled buttons_.
ButtonUpgrade* AutoPlayer::Button(UpgradeType type) {
  for (auto& button : buttons_) {
    if (button->Type() == type) return button.get();
  }
  return nullptr;
}

// A false return has changed nothing, so AfterFrame can simply try again on the next frame.
bool AutoPlayer::Attach() {
  GameController* c = GameController::ExistingInstance();
  // The upgrade manager is initialised by the gameplay scene's service steps, before the
  // controller has its data.
  if (!c || !c->IsReady() || !UpgradeManager::Instance().IsReady()) return false;
  controller_ = c;
  for (UpgradeType type : BUTTON_TYPES) buttons_.push_back(std::make_unique<ButtonUpgrade>(type));
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &AutoPlayer::OnStopBattle);
  bus_->AddListener(this, &AutoPlayer::OnPostBattle);
  // What the battle panel is told: without a time limit it shows the boss-fight button. A panel
  // linked by the game keeps hearing it.
  auto panel = std::move(c->links.setBattlePanelInfo);
  // The former callback is held by the new one and called first, then the flag is noted. The flag
  // follows the latest report: a time-limited level clears it again.
  c->links.setBattlePanelInfo = [this, panel](int stage, int level, const LevelData& data, bool isTimeLimited) {
    if (panel) panel(stage, level, data, isTimeLimited);
    bossButtonShown_ = !isTimeLimited;
  };
  // Gold owned before the first row is no earning: with 500 at the start, only what comes on top
  // of 500 counts.
  goldMark_ = Gold();
  waitingSince_ = Now();
  attached_ = true;
  return true;
}

void AutoPlayer::AfterFrame() {
  if (done_) return;
  if (!attached_) {
    if (!Attach()) {
      // Before attaching there is no row to file, so only the reason is left; the limit is
      // measured from the start of the clock.
      if (Now() >= limits_.stuckAfter) Stop("the battle never started");
      return;
    }
  }
  GameController* c = controller_.Get();
  if (!c) {
    Stop("the battle controller is gone");
    return;
  }
  if (c->state == GameState::Battle && !rowOpen_) BeginRow();
  if (rowOpen_ && !rowEnded_) {
    if (Now() + 1e-9 >= nextCheck_) {
      // Stepping from the planned time, not from Now(), keeps the average rate whatever the frame
      // length. With a row begun at 10.0 and frames of 0.1 s the checks fall at 10.0, 10.3 and
      // 10.5. The 1e-9 above absorbs rounding in the summed frame times.
      nextCheck_ += SimPolicy::CHECK_INTERVAL;
      Shop();
    }
    if (!c->isBossLevel && SimPolicy::PressBossButton(bossButtonShown_, Now() - rowStart_)) {
      // Cleared before the call, so that anything the panel is told during StartBossLevel has the
      // last word.
      bossButtonShown_ = false;  // the panel shows the boss timer instead
      c->StartBossLevel();
    }
  } else if (resultShown_ && !equippedForResult_) {
    // Set first, so one result screen gets one Equip. The press is a separate branch and therefore
    // comes on a later frame at the earliest, even after a win.
    equippedForResult_ = true;
    Equip();
  } else if (resultShown_ && c->PendingResultAction() && SimPolicy::PressResult(lastWin_, Now() - resultShownAt_)) {
    // The wait state is settled before the press, because the press can start the next battle at
    // once and must not have its effects overwritten afterwards.
    resultShown_ = false;
    waitingSince_ = Now();
    c->PressPendingResultAction();
    // A retry starts the battle within the press.
    if (c->state == GameState::Battle && !rowOpen_) BeginRow();
  }
  CheckStuck();
}

// Needs a live controller with a profile. Stage and level are taken now, so the row keeps naming
// the battle it was opened for.
void AutoPlayer::BeginRow() {
  GameController* c = controller_.Get();
  rowOpen_ = true;
  rowEnded_ = false;
  row_ = LevelRow{};
  row_.stage = c->playerProfile->currentGameStage;
  row_.level = c->curLevel.level;
  row_.label = c->LevelLabel();
  rowStart_ = Now();
  // The first look at the shop is at once: a player taps as soon as the battle shows.
  nextCheck_ = rowStart_;
}

void AutoPlayer::Shop() {
  GameController* c = controller_.Get();
  UpgradeManager& upgrades = UpgradeManager::Instance();
  IUpgradeBattle* battle = upgrades.Battle();
  // The battle can be over or not yet set up when a check falls due; that check is then simply
  // skipped.
  if (!c || !battle || c->state != GameState::Battle) return;
  ShopState s;
  s.canMerge = battle->CanMerge();
  s.mergeAffordable = upgrades.CanUpgrade(UpgradeType::MergeWagon);
  s.wagonAffordable = upgrades.CanUpgrade(UpgradeType::BuyWagon);
  // The room left must hold a whole purchase: with a limit of 10 and a bonus of 2, 8 wagons allow
  // it (2 >= 2) and 9 do not (1 < 2).
  s.wagonLimitAllows = c->playerProfile->maxWagonCount - battle->WagonCount() >=
                       upgrades.GetCurrentUpgradeBonus(UpgradeType::BuyWagon);
  s.attackAffordable = upgrades.CanUpgrade(UpgradeType::AttackBonus);
  s.goldAffordable = upgrades.CanUpgrade(UpgradeType::GoldBonus);
  const UpgradeType choice = SimPolicy::ChooseUpgrade(s);
  if (choice == UpgradeType::None) return;
  ButtonUpgrade* button = Button(choice);
  if (!button) return;
  if (button->IsAdsOfferShown()) {
    // The button would play a video instead of taking the gold; the simulated player pays only gold.
    engine::Log::Error(LOG, "AutoPlayer : the affordable upgrade button offers a video; not tapped");
    return;
  }
  const engine::BigInteger before = Gold();
  // The cost is measured, not looked up: gold going from 1000 to 940 adds 60 to goldSpent. A
  // refused click adds neither gold nor a purchase.
  if (button->OnThisUpgradeClicked()) {
    row_.goldSpent = row_.goldSpent + (before - Gold());
    ++purchases_;
  }
}

void AutoPlayer::OnStopBattle(StopBattleEvent&) {
  GameController* c = controller_.Get();
  if (!c || done_) return;
  // A battle can begin and stop between two calls of AfterFrame; it still gets its row, with a
  // length of zero.
  if (!rowOpen_) BeginRow();
  // From here AfterFrame neither shops nor presses the boss button, and the battle's stuck limit
  // no longer applies, while the row stays open for PostBattleEvent.
  rowEnded_ = true;
  row_.label = c->LevelLabel();
  row_.battleSeconds = Now() - rowStart_;
  row_.kills = c->killZombieCount;
  if (Train* t = c->train.Get()) row_.wagonLevels = t->WagonLevels();
}

void AutoPlayer::OnPostBattle(PostBattleEvent& e) {
  GameController* c = controller_.Get();
  if (!c || done_ || !rowOpen_) return;
  // Left empty for an ordinary level, which the report shows differently from a boss that
  // survived.
  if (c->isBossLevel) row_.bossFell = e.isVictory;
  // CloseRow may set done_ here; the result state below is then stored but AfterFrame no longer
  // acts on it.
  CloseRow(e.isVictory ? BattleResult::Win : BattleResult::Lose);
  lastWin_ = e.isVictory;
  resultShown_ = true;
  equippedForResult_ = false;
  resultShownAt_ = Now();
  waitingSince_ = Now();
}

// Files the open row and applies the limits on wins and losses. Callers must have filled in its
// figures, since row_ is blank afterwards.
void AutoPlayer::CloseRow(BattleResult result) {
  row_.result = result;
  const engine::BigInteger gold = Gold();
  // Spending is added back because it already lowered the balance: from a mark of 100, with 60
  // spent and 90 left, the row earned 90 - 100 + 60 = 50. Moving the mark to 90 makes the next row
  // count any gold gained between the battles.
  row_.goldEarned = gold - goldMark_ + row_.goldSpent;
  goldMark_ = gold;
  rowOpen_ = false;
  rowEnded_ = false;
  // Copied because the row is moved away before the message below needs them.
  const int stage = row_.stage;
  const int level = row_.level;
  rows_.push_back(std::move(row_));
  row_ = LevelRow{};

  if (result == BattleResult::Win) {
    ++wins_;
    triesOfLevel_ = 0;
    // Reaching the goal sets done_ directly, which leaves the stop reason empty.
    if (wins_ >= limits_.levels) done_ = true;
    return;
  }
  // Only a loss raises the count, as a Stuck result fails the first test. With maxTries 3, the
  // third loss without a win between stops the run.
  if (result == BattleResult::Lose && ++triesOfLevel_ >= limits_.maxTries) {
    Stop("level " + std::to_string(stage) + "-" + std::to_string(level) + " was lost " + std::to_string(triesOfLevel_) +
         " times in a row");
  }
}

// Two separate limits: one for a battle under way, counted from rowStart_, and one for the gap
// between battles, counted from waitingSince_.
void AutoPlayer::CheckStuck() {
  if (done_) return;
  GameController* c = controller_.Get();
  if (rowOpen_ && !rowEnded_) {
    if (Now() - rowStart_ < limits_.stuckAfter) return;
    row_.battleSeconds = Now() - rowStart_;
    row_.kills = c->killZombieCount;
    if (Train* t = c->train.Get()) row_.wagonLevels = t->WagonLevels();
    // CloseRow blanks row_, so the label must be saved for the message.
    const std::string label = row_.label;
    CloseRow(BattleResult::Stuck);
    Stop("the battle of " + label + " did not end within " + std::to_string(static_cast<int>(limits_.stuckAfter)) +
         " s of game time");
    return;
  }
  if (!rowOpen_ && Now() - waitingSince_ >= limits_.stuckAfter) {
    // Pressed on, but no battle came.
    BeginRow();
    // BeginRow has just set the start to now; the row is to cover the wait instead.
    rowStart_ = waitingSince_;
    row_.battleSeconds = Now() - waitingSince_;
    const std::string label = row_.label;
    CloseRow(BattleResult::Stuck);
    Stop("the battle of " + label + " did not start within " + std::to_string(static_cast<int>(limits_.stuckAfter)) +
         " s of game time");
  }
}

void AutoPlayer::Equip() {
  GameController* c = controller_.Get();
  PlayerProfile* player = c ? c->playerProfile.get() : nullptr;
  TrainHeadManager& heads = TrainHeadManager::Instance();
  if (player && heads.IsReady()) {
    // Built afresh for each decision, because an unlock changes the levels and what is left to pay
    // with.
    auto offers = [&] {
      std::vector<HeadOffer> out;
      for (const auto& [id, info] : heads.trainHeadProfile->TrainHeadInfos) {
        HeadOffer offer{.id = id, .rarity = info.data.Rarity, .level = info.level,
                        .available = TrainHeadManager::IsAvailable(info)};
        for (const TrainUnlockInfo& way : info.data.UnlockInfos) {
          // The first price listed in a currency counts; later ones in the same currency are
          // passed over.
          if (way.UnlockType == PriceCurrencyType::Diamond && !offer.diamondPrice) offer.diamondPrice = way.price;
          if (way.UnlockType == PriceCurrencyType::Ads && !offer.videoPrice) offer.videoPrice = way.price;
        }
        out.push_back(offer);
      }
      return out;
    };
    while (auto unlock = SimPolicy::ChooseHeadToUnlock(offers(), player->currentDiamond, player->watchedAdsCount)) {
      TrainHeadInfo* info = heads.trainHeadProfile->GetTrainHeadInfo(unlock->id);
      // A refused unlock must end the loop, or the policy could pick the same head again without
      // end.
      if (!info || !heads.UnlockTrainHead(*info, unlock->way)) break;
      ++headsUnlocked_;
    }
    const int inUse = heads.trainHeadProfile->usingTrainHeadId;
    const int use = SimPolicy::ChooseHeadToUse(offers(), inUse);
    if (use != inUse) heads.CheckUseTrainHead(use);
    // Read again from the profile, so tickets go to the head really in use even if the switch was
    // not made.
    TrainHeadInfo* head = heads.trainHeadProfile->GetTrainHeadInfo(heads.trainHeadProfile->usingTrainHeadId);
    for (int i = 0; head && head->IsUnlock() && i < MAX_HEAD_UPGRADES_AT_ONCE; ++i) {
      // Tickets and price are both read anew on each pass, so every upgrade is judged by what the
      // last one left.
      if (!SimPolicy::UpgradeHeadInUse(player->trainTicket, head->upgradeCost)) break;
      if (!heads.UpgradeTrainHead(*head)) break;
      ++headUpgrades_;
    }
  }
  // Upgrades come before the auto-equip here and for pets, so that the choice is made among the
  // upgraded items.
  if (WeaponManager& weapons = WeaponManager::Instance(); weapons.IsReady()) {
    weapons.UpgradeAllWeaponsAble();
    weapons.AutoEquipWeapon();
  }
  if (PetManager& pets = PetManager::Instance(); pets.IsReady()) {
    pets.UpgradeAllPetsAble();
    pets.AutoEquipPet();
  }
}

// Empty until the heads are ready and the controller has a profile. headsOwned counts every
// unlocked head in the profile, headsUnlocked only those this player unlocked during the run.
std::optional<EquipmentSummary> AutoPlayer::Equipment() const {
  const TrainHeadManager& heads = TrainHeadManager::Instance();
  GameController* c = controller_.Get();
  if (!heads.IsReady() || !c || !c->playerProfile) return std::nullopt;
  EquipmentSummary e;
  if (const TrainHeadInfo* head = heads.GetUsingTrainHeadInfo()) {
    e.headInUse = head->data.Name;
    e.headLevel = head->level;
  }
  for (const auto& [id, info] : heads.trainHeadProfile->TrainHeadInfos) e.headsOwned += info.IsUnlock() ? 1 : 0;
  e.headsTotal = heads.GetTotalTrainCount();
  e.headsUnlocked = headsUnlocked_;
  e.headUpgrades = headUpgrades_;
  WeaponManager& weapons = WeaponManager::Instance();
  for (const ItemWeaponProfileData& w : weapons.currentWeapons()) {
    e.weaponsOwned += w.weaponStatus == WeaponStatus::Unlocked;
  }
  e.weaponsEquipped = static_cast<int>(weapons.currentWeaponsEquipped.size());
  PetManager& pets = PetManager::Instance();
  for (const ItemPetProfileData& p : pets.currentPets()) e.petsOwned += p.petStatus == PetStatus::Unlocked;
  e.petsEquipped = static_cast<int>(pets.EquippedPets().size());
  e.diamonds = c->playerProfile->currentDiamond;
  e.trainTickets = c->playerProfile->trainTicket;
  return e;
}

// The first reason stands; later calls are ignored once done_ is set.
void AutoPlayer::Stop(std::string reason) {
  if (done_) return;
  done_ = true;
  stopReason_ = std::move(reason);
}

}  // namespace sim

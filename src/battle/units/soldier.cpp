/*
 * Runs a battle unit from spawn to payout: set-up gives it the tags and masks of its side, a
 * delayed routine starts its state machine, and death or a battle event ends its run. Enabling
 * subscribes to the battle events and schedules that start; disabling takes the subscriptions
 * back, since a pooled unit passes through both again and again. The state machine and the
 * SoldierAction may be missing, so calls to them are guarded. The gold owed is kept ready in
 * realBonusGold and read at death.
 */
#include "battle/units/soldier.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "battle/battle_events.h"
#include "battle/effects/fly_text_vfx.h"
#include "battle/units/soldier_action.h"
#include "core/events/event_manager.h"
#include "core/pool/fast_pool_extension.h"
#include "core/fsm/fsm_behaviour.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "profiles/player_profile.h"
#include "progression/bonus_stat_calculator.h"

using Kestrel::Core::Runtime::EventManager;

void Soldier::Awake() {
  Agent::Awake();
  FindParts();
}

// Fills only the pointers that are still null, so a part set by the template wins and running this
// again on each enable replaces nothing.
void Soldier::FindParts() {
  engine::GameObject& go = GetGameObject();
  if (!fsmBehaviour) fsmBehaviour = go.GetComponent<Kestrel::FSM::FsmBehaviour>();
  if (!soldierAction) soldierAction = go.GetComponent<SoldierAction>();
}

void Soldier::OnEnable() {
  Agent::OnEnable();
  FindParts();
  EventManager& events = EventManager::Instance();
  events.AddListener(this, &Soldier::OnStopBattle);
  events.AddListener(this, &Soldier::OnResetBattle);
  events.AddListener(this, &Soldier::OnGoldBonusUpdate);
  events.AddListener(this, &Soldier::OnBoosterStatusChange);
  StartFsm();
}

void Soldier::OnDisable() {
  EventManager& events = EventManager::Instance();
  events.RemoveListener(this, &Soldier::OnStopBattle);
  events.RemoveListener(this, &Soldier::OnResetBattle);
  events.RemoveListener(this, &Soldier::OnGoldBonusUpdate);
  events.RemoveListener(this, &Soldier::OnBoosterStatusChange);
  Agent::OnDisable();
}

void Soldier::SetInfo(TeamType teamType, const AgentInfo& agentInfo) {
  // Has to come first: the lines below read the members info and team, not the parameters.
  Agent::SetInfo(teamType, agentInfo);
  UpdateBonusGold();
  // Taken at set-up, before any damage, because info.Hp is also what OnStopBattle reads to tell a
  // dying unit from a living one.
  maxHp = info.Hp;
  engine::GameObject& go = GetGameObject();
  if (team == TeamType::Ally) {
    go.SetTag(ALLY_TAG);
    go.SetLayer(ALLY_LAYER);
    targetTag = ENEMY_TAG;
    targetLayerMask = ENEMY_LAYER_MASK;
  } else {
    // isBoss counts here, so SetBoss works on either side of this call: made earlier, its flag
    // picks the tag here; made later, it changes the tag itself.
    go.SetTag(isBoss ? BOSS_TAG : ENEMY_TAG);
    go.SetLayer(ENEMY_LAYER);
    targetTag = ALLY_TAG;
    targetLayerMask = ALLY_LAYER_MASK;
  }
  // Here rather than at spawn: the attack animation's pace needs the unit's attack speed.
  if (soldierAction) soldierAction->SetInfo(this);
}

void Soldier::SetBoss(bool boss) {
  isBoss = boss;
  if (team == TeamType::Ally) return;
  GetGameObject().SetTag(boss ? BOSS_TAG : ENEMY_TAG);
}

void Soldier::ResetInfo() {
  Agent::ResetInfo();
  if (soldierAction) soldierAction->ResetInfo();
}

// Starts from the unit's base info.gold each time, never from the previous result, so repeated
// bonus events do not pile up.
void Soldier::UpdateBonusGold() { realBonusGold = BonusStatCalculator::Instance().CalculateGold(info.gold); }

// A start still waiting is dropped first, so two calls in a row give one start, timed from the
// second.
void Soldier::StartFsm() {
  if (startFsmRoutine_.IsRunning()) StopRoutine(startFsmRoutine_);
  startFsmRoutine_ = StartRoutine(CoStartFsm());
}

engine::Routine Soldier::CoStartFsm() {
  co_await engine::NextFrame{};
  co_await engine::EndOfFrame{};
  if (fsmBehaviour) {
    fsmBehaviour->StartFsm();
  } else {
    engine::Log::Error("Soldier : " + GetGameObject().Name() + " has no FsmBehaviour : it will not move");
  }
}

void Soldier::Die() {
  // Read first: going back to the pool may move the unit under the pool's root.
  const glm::vec3 deathPosition = GetTransform().Position();
  // PayReward still reads info and realBonusGold after this call, so both must keep their values
  // through it.
  Agent::Die();
  if (fsmBehaviour) fsmBehaviour->StopFsm();
  PayReward(deathPosition);
}

void Soldier::PayReward(const glm::vec3& deathPosition) {
  const bool paysGold = realBonusGold > 0;
  // An experience that is NaN fails this comparison and counts as none, without reaching the error
  // below.
  const bool paysExp = info.exp > 0;
  if (!paysGold && !paysExp) return;

  GameManager* manager = GameManager::ExistingInstance();
  std::shared_ptr<PlayerProfile> player = manager ? manager->GetProfile<PlayerProfile>() : nullptr;
  if (!player) {
    engine::Log::Warning("Soldier : no player profile : the gold and experience of " + GetGameObject().Name() +
                         " are not paid");
    return;
  }

  if (paysGold) {
    player->AddGold(realBonusGold);
    if (!goldText.IsNull()) {
      const glm::vec3 at = deathPosition + glm::vec3(0.f, GOLD_TEXT_HEIGHT, 0.f);
      if (FlyTextVfx* text = Kestrel::Core::Runtime::FastPoolExtension::Spawn<FlyTextVfx>(
              goldText, at, nullptr, GOLD_TEXT_PRELOAD_COUNT)) {
        text->SetGoldText(realBonusGold, GOLD_TEXT_SCALE);
      }
    }
  }

  if (paysExp) {
    // Cut toward zero; an amount no int holds is damaged data and pays nothing.
    if (std::isfinite(info.exp) && info.exp < 2147483648.0f) {
      player->PlayerAddExp(static_cast<int>(info.exp));
    } else {
      engine::Log::Error("Soldier : the experience " + std::to_string(info.exp) + " of " + GetGameObject().Name() +
                         " is not an amount : none is paid");
    }
  }
}

void Soldier::OnStopBattle(StopBattleEvent&) {
  if (fsmBehaviour) fsmBehaviour->PauseFsm();
  // A boss in its death fall keeps falling.
  if (info.Hp <= 0) return;
  if (soldierAction) soldierAction->ResetInfo();
}

void Soldier::OnResetBattle(ResetBattleEvent&) {
  // Puts the body to idle and halts the machine before the unit is given back, so it does not
  // enter the pool in the middle of an attack or a walk.
  ResetInfo();
  if (fsmBehaviour) fsmBehaviour->StopFsm();
  SelfDespawn();
}

void Soldier::OnGoldBonusUpdate(GoldBonusUpdateEvent&) { UpdateBonusGold(); }

void Soldier::OnBoosterStatusChange(BoosterStatusChange&) { UpdateBonusGold(); }

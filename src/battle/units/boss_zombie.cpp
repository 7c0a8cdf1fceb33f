#include "battle/units/boss_zombie.h"

#include "battle/effects/progress_bar_sprite.h"
#include "battle/game_mode.h"
#include "battle/map/map_controller.h"
#include "battle/units/soldier_action.h"
#include "core/fsm/fsm_behaviour.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"

void BossZombie::Awake() {
  Soldier::Awake();
  if (damageable) {
    takeDamageCallback_ = damageable->onTakeDamage.Add(this, &BossZombie::OnTakeDamage);
    wiredDamageable_.Reset(damageable);
  }
}

void BossZombie::OnDestroy() {
  if (AgentDamageable* wired = wiredDamageable_.Get()) wired->onTakeDamage.Remove(takeDamageCallback_);
  takeDamageCallback_ = 0;
  Soldier::OnDestroy();
}

void BossZombie::SetInfo(TeamType teamType, const AgentInfo& agentInfo) {
  Soldier::SetInfo(teamType, agentInfo);
  ShowBody(true);
  UpdateHpBar();
  GetGameObject().SetTag(BOSS_TAG);
}

void BossZombie::OnTakeDamage(IDamageDealer* /*dealer*/, float /*damage*/) { UpdateHpBar(); }

void BossZombie::UpdateHpBar() {
  if (!hpBar) return;
  // A boss authored with no health shows an empty bar rather than dividing by zero.
  hpBar->SetValue(maxHp > 0 ? info.Hp / maxHp : 0.f);
}

void BossZombie::ShowBody(bool visible) {
  if (hpBar) hpBar->GetGameObject().SetActive(visible);
  if (shadow) shadow->GetGameObject().SetActive(visible);
}

void BossZombie::Die() {
  ShowBody(false);
  if (damageable) {
    damageable->ResetInfo();
    // Guns must not pick a falling boss again (a hit disables it already; a direct Die does not).
    if (damageable->col) damageable->col->SetEnabled(false);
  }
  deadEvent.Trigger();
  if (fsmBehaviour) fsmBehaviour->StopFsm();
  if (soldierAction) {
    soldierAction->SetAttack(false);
    soldierAction->SetMove(false);
    soldierAction->SetDie();
  }
  StartRoutine(CoDespawnAfterDeath());
}

engine::Routine BossZombie::CoDespawnAfterDeath() {
  co_await engine::WaitSeconds{DESPAWN_DELAY};
  SelfDespawn();
}

void BossZombie::ImpactBarrier() {
  if (CurrentGameMode() != GameMode::Normal) return;
  // A map scene brings its controller; without one (a test, a mode without a barrier) nothing shakes.
  if (MapController* map = MapController::ExistingInstance()) map->ImpactBarrier();
}

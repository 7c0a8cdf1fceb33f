/*
 * Turns battle and purchase events into at most one profile save per frame. While the component is
 * enabled, its handlers only raise a shared pending flag. The late update clears that flag and
 * saves through the game manager, provided the game is loaded and running.
 */
#include "game/save_moments.h"

#include "app/game_manager.h"
#include "battle/battle_events.h"
#include "core/events/event_manager.h"
#include "profiles/player_profile_events.h"
#include "progression/progression_events.h"

namespace game {

void SaveMoments::OnEnable() {
  bus_ = &Kestrel::Core::Runtime::EventManager::Instance();
  bus_->AddListener(this, &SaveMoments::OnLevelEnded);
  bus_->AddListener(this, &SaveMoments::OnWagonsStored);
  bus_->AddListener(this, &SaveMoments::OnAttackBought);
  bus_->AddListener(this, &SaveMoments::OnGoldBought);
}

void SaveMoments::OnDisable() {
  if (bus_) {
    bus_->RemoveListener(this, &SaveMoments::OnLevelEnded);
    bus_->RemoveListener(this, &SaveMoments::OnWagonsStored);
    bus_->RemoveListener(this, &SaveMoments::OnAttackBought);
    bus_->RemoveListener(this, &SaveMoments::OnGoldBought);
  }
  bus_ = nullptr;
}

void SaveMoments::LateUpdate() {
  if (!pending_) return;
  // Cleared before the checks below, so a moment that arrives outside gameplay is dropped instead
  // of waiting for a later frame.
  pending_ = false;
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm || !gm->isInitialized || !gm->isInGameplay) return;
  ++saves_;
  // A failed write is logged by the store and its changes are retried by the next save.
  gm->SaveProfileData();
}

}  // namespace game

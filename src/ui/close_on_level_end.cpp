/*
 * Ties a listener for StopBattleEvent to the component's enable and disable calls, and hides a
 * visible BaseUI on the same object when the event arrives.
 */
#include "ui/close_on_level_end.h"

#include "battle/battle_events.h"
#include "core/events/event_manager.h"
#include "engine/game_object.h"
#include "ui/kit/base_ui.h"

void CloseOnLevelEnd::OnEnable() {
  bus_ = &Kestrel::Core::Runtime::EventManager::Instance();
  bus_->AddListener(this, &CloseOnLevelEnd::OnStopBattle);
}

void CloseOnLevelEnd::OnDisable() {
  // Uses the bus kept by OnEnable, so the listener leaves the same bus it joined.
  if (bus_) bus_->RemoveListener(this, &CloseOnLevelEnd::OnStopBattle);
  bus_ = nullptr;
}

void CloseOnLevelEnd::OnStopBattle(StopBattleEvent&) {
  if (auto* panel = GetGameObject().GetComponent<Kestrel::UI::BaseUI>(); panel && panel->IsVisible()) panel->Hide();
}

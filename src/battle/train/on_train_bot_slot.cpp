#include "battle/train/on_train_bot_slot.h"

#include "engine/game_object.h"

Robot* OnTrainBotSlot::Bot() const {
  Robot* robot = bot_.Get();
  if (!robot || !robot->GetGameObject().ActiveInHierarchy()) return nullptr;
  // A pooled robot handed out again rides for another slot now.
  if (robot->botSlot.Get() != static_cast<const IBotSlot*>(this)) return nullptr;
  return robot;
}

void OnTrainBotSlot::SetBot(Robot* robot) {
  bot_.Reset(robot);
  if (robot) robot->SetBotSlot(this);
}

void OnTrainBotSlot::ReleaseBot(Robot& robot) {
  if (bot_.Get() == &robot) bot_.Reset();
}

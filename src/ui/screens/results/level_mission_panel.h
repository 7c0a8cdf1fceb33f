#pragma once
// The mission card at a battle's start: "Mission 1-1", the kill target, the time limit and the
// boss flag. It shows at once and hides itself after waitToHideTime seconds of game time; it
// takes no input, so the battle can be played under it.
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "ui/kit/base_ui.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class LevelMissionPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr float WAIT_TO_HIDE_TIME = 2.5f;

  float waitToHideTime = WAIT_TO_HIDE_TIME;
  engine::Handle<engine::Text> titleTxt;
  engine::Handle<engine::GameObject> groupKillZombie;
  engine::Handle<engine::Text> killZombieValueText;
  engine::Handle<engine::GameObject> groupTimeLimit;
  engine::Handle<engine::Text> timeGoalValueText;
  engine::Handle<engine::GameObject> groupKillBoss;
  engine::Handle<engine::Text> killBossValueText;

  // The hidden card "MissionPanel" under `parent`.
  static LevelMissionPanel& Create(engine::Transform& parent);

  void SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel);

  void OnDestroy() override;

 private:
  engine::Tween hideCall_;
};

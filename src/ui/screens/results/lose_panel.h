#pragma once
// The lose screen: the goals that fell short and Retry, which also presses itself when its
// countdown (delayAutoClose real seconds from the moment the screen starts to open) runs out.
// The retry runs once and closes the screen.
#include <functional>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "ui/kit/base_ui.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class LosePanel : public Kestrel::UI::BaseUI {
 public:
  using Action = std::function<void()>;

  static constexpr float DELAY_AUTO_CLOSE = 5.f;
  static constexpr float WAIT_TIME = 2.f;

  engine::Handle<engine::GameObject> panel;
  float delayAutoClose = DELAY_AUTO_CLOSE;
  engine::Handle<engine::Text> textRetry;
  engine::Handle<engine::GameObject> groupBossGoal;
  engine::Handle<engine::GameObject> groupZombieGoal;
  engine::Handle<engine::Text> zombieGoalValue;
  engine::Handle<engine::GameObject> groupRescueGoal;
  engine::Handle<engine::Text> rescueGoalValue;
  float waitTime = WAIT_TIME;
  Action retryAction;
  float autoCloseTimer = 0;

  // The hidden full-screen "LosePanel" under `parent`, with "ButtonRetry".
  static LosePanel& Create(engine::Transform& parent);

  // recueNum: citizens rescued, -1 outside the rescue mode; totalCitizens: how many there were.
  void SetInfosAndShow(Action retryAction, int targetEnemy, float timeOut, bool isBossLevel, int recueNum,
                       int totalCitizens = 0);
  void OnRetryClicked();
  bool IsCountingDown() const { return countingDown_; }

  void OnInAnimationStart() override;
  void OnOutAnimationStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowRetryText();

  bool countingDown_ = false;
  engine::Tween showCall_;
};

#pragma once
// The battle HUD: stage name, the level countdown or the boss-fight button, the boss countdown
// and the kill counter. Everything it shows comes from the battle controller's calls.
//
// Promises:
// - SetNormalLevelInfo shows the level countdown when the level is timed, else the boss-fight
//   button (the untimed retry of a lost boss fight); it resets the time warning.
// - SetLevelTime updates the active countdown; at 9 s or less the text starts blinking red once
//   and keeps blinking, without restarting, until the next level info or boss fight.
// - SetEnemyCount keeps the target of the last SetNormalLevelInfo.
// - The boss-fight button starts the boss fight through the controller and hides itself.
#include <functional>
#include <string>
#include <string_view>

#include "data/stage_database.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "ui/kit/base_ui.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace engine

class InBattlePanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr int TIME_WARNING_SECONDS = 9;
  static constexpr float TIME_WARNING_DURATION = 0.5f;
  static constexpr float KILL_FLASH_DURATION = 0.1f;
  static constexpr float KILL_PULSE_SCALE = 1.2f;
  static constexpr const char* USE_SUMMON_BOSS_TUTORIAL = "UseSummonBossFirstTime";
  static constexpr const char* CLICK_FIGHT_BOSS_EVENT = "ClickFightBoss";

  struct Links {
    // GameController.StartBossLevel. Unset: the button logs and does nothing.
    std::function<void()> startBossLevel;
    // The tutorial: start one, the running step's name, raise a tutorial event. Unset: skipped.
    std::function<void(std::string_view)> startTutorial;
    std::function<std::string()> tutorialInProgress;
    std::function<void(std::string_view)> tutorialEvent;
    // The tutorial profile's isCompleteClickFightBoss. Unset: true (no tutorial to run).
    std::function<bool()> isCompleteClickFightBoss;
    // The current stage and level ("3-2"), for analytics. Unset: "0-0".
    std::function<std::string()> levelLabel;
    // Analytics: an event with its "level" parameter. Unset: not sent.
    std::function<void(std::string_view name, const std::string& level)> logEvent;
  };
  Links links;

  // Builds the HUD under the canvas, hidden; returns its panel.
  static InBattlePanel& Build(engine::Transform& canvas);

  void SetNormalLevelInfo(int stage, int level, const LevelData& levelData, bool isTimeLimited);
  void SetBossLevel(int limitTime);
  void SetLevelTime(int currentTime);
  void SetEnemyCount(int count);
  void OnBossFightClicked();

  bool IsBossFight() const { return isBossFight; }
  bool IsTimeWarning() const { return isTimeWarning; }
  const LevelData& CurrentLevelData() const { return levelData; }

  void OnDestroy() override;

  engine::Handle<engine::Text> stageNameText;
  engine::Handle<engine::Slider> stageTimeSlider;
  engine::Handle<engine::Text> stageTimeText;
  engine::Handle<engine::Text> enemyCountText;
  engine::Handle<engine::GameObject> levelCountDownGroup;
  engine::Handle<engine::GameObject> bossCountDownGroup;
  engine::Handle<engine::Button> BossFightBut;
  engine::Handle<engine::Slider> bossFightTimeSlider;
  engine::Handle<engine::Text> bossFightTimeText;

 private:
  void ResetTimeText(engine::Text* text, engine::Slider* slider);
  void KillTweens();

  LevelData levelData;
  int bossTimeLimit = 0;
  bool isBossFight = false;
  bool isTimeWarning = false;
  engine::Tween warningTween_;
  engine::Tween flashTween_;
  engine::Tween pulseTween_;
};

/*
 * Builds the battle HUD and keeps its texts, bars and animations in step with the calls it
 * receives. SetNormalLevelInfo or SetBossLevel picks the mode and stores the limit, and
 * SetLevelTime then reads that mode to decide which countdown to update and what to divide by.
 * SetEnemyCount relies on the kill target stored with the level data, so level info has to come
 * first. Both mode setters also stop the blinking that SetLevelTime may have started. Widgets are
 * held through handles and checked before use, so a missing one skips only its own update.
 */
#include "ui/screens/main/in_battle_panel.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/ui_main_manager.h"

namespace {

std::string Seconds(int s) { return std::to_string(s) + "s"; }

// Clamping keeps the fill inside the bar when the time is above the limit: 65 of 60 seconds gives
// about 1.08 and is shown as 1. The value is set without notifying, so moving the bar from code
// does not run the slider's change listeners.
void SetBar(engine::Slider* slider, float value) {
  if (slider) slider->SetValueWithoutNotify(std::clamp(value, 0.f, 1.f));
}

}  // namespace

// The level countdown, the boss countdown and the fight button are all placed at the same spot,
// 318 units below the top, so no more than one of them should be active at a time. Build leaves
// the level countdown active and switches the other two off; the mode setters keep this up by
// toggling all three together.
InBattlePanel& InBattlePanel::Build(engine::Transform& canvas) {
  engine::GameObject& root = widgets::Fill(canvas, "InBattlePanel");
  engine::Transform& t = root.GetTransform();
  auto* panel = root.AddComponent<InBattlePanel>();

  panel->stageNameText.Reset(&widgets::Label(t, {.name = "StageName", .text = "Stage 1-1", .anchor = {0.5f, 1.f},
                                                 .pivot = {0.5f, 1.f}, .position = {0.f, -168.f}, .size = {600.f, 70.f},
                                                 .fontSize = 56.f}));

  // The kill counter in a pill with a skull.
  engine::Transform& kills = widgets::Panel(t, {.name = "EnemyCount", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
                                                .position = {0.f, -246.f}, .size = {560.f, 56.f},
                                                .raycastTarget = false})
                                 .GetTransform();
  widgets::Icon(kills, {.sprite = "skull", .anchor = {0.f, 0.5f}, .position = {-6.f, 0.f}, .size = 84.f});
  panel->enemyCountText.Reset(&widgets::Label(kills, {.name = "EnemyCountText", .text = "0/0", .position = {10.f, 2.f},
                                                      .size = {300.f, 50.f}, .fontSize = theme::BAR_TEXT_FONT,
                                                      .color = theme::WHITE}));

  // The level countdown: a bar with the seconds left.
  engine::GameObject& levelGroup = widgets::Place(t, {.name = "LevelCountDown", .anchor = {0.5f, 1.f},
                                                      .pivot = {0.5f, 1.f}, .position = {0.f, -318.f},
                                                      .size = {560.f, 56.f}});
  panel->levelCountDownGroup.Reset(&levelGroup);
  panel->stageTimeSlider.Reset(&widgets::Bar(
      levelGroup.GetTransform(), {.name = "StageTimeSlider", .size = {560.f, 56.f}, .fillColor = theme::ACCENT}));
  panel->stageTimeText.Reset(&widgets::Label(levelGroup.GetTransform(), {.name = "StageTimeText", .text = "0s",
                                                                         .position = theme::CAPTION_LIFT,
                                                                         .size = {300.f, 50.f},
                                                                         .fontSize = theme::BAR_TEXT_FONT,
                                                                         .color = theme::WHITE}));

  // The boss countdown, in red.
  engine::GameObject& bossGroup = widgets::Place(t, {.name = "BossCountDown", .anchor = {0.5f, 1.f},
                                                     .pivot = {0.5f, 1.f}, .position = {0.f, -318.f},
                                                     .size = {560.f, 56.f}});
  panel->bossCountDownGroup.Reset(&bossGroup);
  panel->bossFightTimeSlider.Reset(&widgets::Bar(
      bossGroup.GetTransform(), {.name = "BossFightTimeSlider", .size = {560.f, 56.f}, .fillColor = theme::RED}));
  panel->bossFightTimeText.Reset(&widgets::Label(bossGroup.GetTransform(), {.name = "BossFightTimeText", .text = "0s",
                                                                            .position = theme::CAPTION_LIFT,
                                                                            .size = {300.f, 50.f},
                                                                            .fontSize = theme::BAR_TEXT_FONT,
                                                                            .color = theme::WHITE}));
  bossGroup.SetActive(false);

  // The untimed retry's way into the boss fight.
  engine::Button& fightButton = widgets::Button(t, {.name = "ButtonFightBoss", .anchor = {0.5f, 1.f},
                                                    .pivot = {0.5f, 1.f}, .position = {0.f, -318.f},
                                                    .size = {360.f, 96.f}, .sprite = "panel", .color = theme::RED,
                                                    .border = theme::PANEL_BORDER});
  widgets::Label(fightButton.GetTransform(), {.name = "Label", .text = "FIGHT BOSS", .position = theme::CAPTION_LIFT,
                                              .size = {340.f, 80.f}, .fontSize = 44.f});
  panel->BossFightBut.Reset(&fightButton);
  engine::Handle<InBattlePanel> self(panel);
  // The listener captures a handle instead of the raw pointer, so a click that comes after the
  // panel is gone does nothing.
  fightButton.OnClick().AddListener([self] {
    if (self) self->OnBossFightClicked();
  });
  fightButton.GetGameObject().SetActive(false);

  panel->HideWithoutQueue(true);
  return *panel;
}

// Covers all three tweens, including the warning blink, which loops without end and would not
// finish by itself. Killing a tween leaves the colour or scale where it was; callers that keep the
// text in use restore it themselves.
void InBattlePanel::KillTweens() {
  warningTween_.Kill();
  flashTween_.Kill();
  pulseTween_.Kill();
}

// The blink must be killed before the colour is set, or its next step would paint over the white.
// Only one blink tween exists for both countdowns, so this also stops one that was running on the
// other text.
void InBattlePanel::ResetTimeText(engine::Text* text, engine::Slider* slider) {
  warningTween_.Kill();
  if (text) text->SetColor(theme::WHITE);
  SetBar(slider, 1.f);
}

// The data is copied first because the kill target and time limit are read from the member here
// and again in later SetEnemyCount and SetLevelTime calls. The seconds text drops any fraction, so
// a limit of 30.5 starts as "30s", while the bar starts full.
void InBattlePanel::SetNormalLevelInfo(int stage, int level, const LevelData& data, bool isTimeLimited) {
  levelData = data;
  if (levelCountDownGroup) levelCountDownGroup->SetActive(isTimeLimited);
  if (BossFightBut) BossFightBut->GetGameObject().SetActive(!isTimeLimited);
  if (bossCountDownGroup) bossCountDownGroup->SetActive(false);
  // The tutorial is considered only for an untimed level, where the fight button has just been
  // made visible. The link must be set and report that the click was not yet done. Other open
  // panels are closed before the tutorial starts.
  if (!isTimeLimited && links.isCompleteClickFightBoss && !links.isCompleteClickFightBoss()) {
    if (auto* mgr = UIMainManager::ExistingInstance()) mgr->CloseOtherPanelOpened();
    if (links.startTutorial) links.startTutorial(USE_SUMMON_BOSS_TUTORIAL);
  }
  if (stageNameText) stageNameText->SetText("Stage " + std::to_string(stage) + "-" + std::to_string(level));
  if (enemyCountText) enemyCountText->SetText("0/" + std::to_string(levelData.targetEnemyKill));
  if (stageTimeText) stageTimeText->SetText(Seconds(static_cast<int>(levelData.timeOut)));
  ResetTimeText(stageTimeText.Get(), stageTimeSlider.Get());
  isBossFight = false;
  isTimeWarning = false;
}

// The level data is left untouched, so the kill counter keeps its target during the boss fight.
// The limit is kept in its own field, and setting isBossFight makes SetLevelTime switch to the
// boss widgets. Clearing isTimeWarning lets the blink start again for this countdown.
void InBattlePanel::SetBossLevel(int limitTime) {
  if (BossFightBut) BossFightBut->GetGameObject().SetActive(false);
  if (levelCountDownGroup) levelCountDownGroup->SetActive(false);
  if (bossCountDownGroup) bossCountDownGroup->SetActive(true);
  bossTimeLimit = limitTime;
  if (bossFightTimeText) bossFightTimeText->SetText(Seconds(limitTime));
  ResetTimeText(bossFightTimeText.Get(), bossFightTimeSlider.Get());
  isBossFight = true;
  isTimeWarning = false;
}

// Takes the seconds left, not the seconds passed: with a limit of 60, a value of 45 shows "45s"
// and fills the bar to 0.75.
void InBattlePanel::SetLevelTime(int currentTime) {
  engine::Text* text = isBossFight ? bossFightTimeText.Get() : stageTimeText.Get();
  engine::Slider* slider = isBossFight ? bossFightTimeSlider.Get() : stageTimeSlider.Get();
  const float limit = isBossFight ? static_cast<float>(bossTimeLimit) : levelData.timeOut;
  if (text) text->SetText(Seconds(currentTime));
  // A level without a limit would divide by zero; its bar simply stays full.
  SetBar(slider, limit > 0.f ? static_cast<float>(currentTime) / limit : 1.f);
  // The flag makes this run once per countdown: 10 starts nothing, 9 starts the blink, and 8 finds
  // the flag set and leaves the running tween alone. Without it each call would stack another
  // endless tween on the same text. The flag is set only when the text exists.
  if (currentTime <= TIME_WARNING_SECONDS && !isTimeWarning && text) {
    isTimeWarning = true;
    engine::Handle<engine::Text> h(text);
    // Each half of the blink takes 0.5 s, from the current colour to red and back, repeating until
    // killed. The handle inside the callbacks guards against the text being destroyed while the
    // tween still runs.
    warningTween_ = engine::TweenManager::Instance()
                        .To([h] { return h ? h->Color() : theme::WHITE; },
                            [h](const glm::vec4& c) {
                              if (h) h->SetColor(c);
                            },
                            theme::WARNING_RED, TIME_WARNING_DURATION, engine::TweenTarget::Of(*text))
                        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Kills can arrive faster than the 0.2 s effect lasts, so the old tweens are killed and the colour
// and scale put back before new ones start. Otherwise a pulse cut off at 1.1 would take 1.1 as its
// start and return there, leaving the text enlarged.
void InBattlePanel::SetEnemyCount(int count) {
  engine::Text* text = enemyCountText.Get();
  if (!text) return;
  text->SetText(std::to_string(count) + "/" + std::to_string(levelData.targetEnemyKill));
  flashTween_.Kill();
  pulseTween_.Kill();
  text->SetColor(theme::WHITE);
  engine::Transform& tf = text->GetTransform();
  tf.SetLocalScale(glm::vec3(1.f));
  engine::Handle<engine::Text> h(text);
  flashTween_ = engine::TweenManager::Instance()
                    .To([h] { return h ? h->Color() : theme::WHITE; },
                        [h](const glm::vec4& c) {
                          if (h) h->SetColor(c);
                        },
                        theme::FLASH_GREEN, KILL_FLASH_DURATION, engine::TweenTarget::Of(*text))
                    .SetLoops(2, engine::LoopType::Yoyo);
  // Two yoyo loops make one trip out and one back, 1 to 1.2 to 1, at 0.1 s each, so the text ends
  // at its normal size.
  pulseTween_ = engine::DOScale(tf, KILL_PULSE_SCALE, KILL_FLASH_DURATION).SetLoops(2, engine::LoopType::Yoyo);
}

// Without the start link nothing else happens: no event is sent and the button stays visible.
// Otherwise the fight starts first, so the level label for analytics is read after that call. The
// tutorial event is raised only while the running step is the summon-boss one, so ordinary clicks
// do not affect other tutorials.
void InBattlePanel::OnBossFightClicked() {
  if (!links.startBossLevel) {
    engine::Log::Error("InBattlePanel : no battle controller to start the boss fight");
    return;
  }
  links.startBossLevel();
  if (links.logEvent) links.logEvent("click_fight_boss", links.levelLabel ? links.levelLabel() : "0-0");
  if (BossFightBut) BossFightBut->GetGameObject().SetActive(false);
  if (links.tutorialInProgress && links.tutorialEvent && links.tutorialInProgress() == USE_SUMMON_BOSS_TUTORIAL) {
    links.tutorialEvent(CLICK_FIGHT_BOSS_EVENT);
  }
}

void InBattlePanel::OnDestroy() { KillTweens(); }

/*
 * Builds the result screens of a gameplay scene and connects them to the battle controller through
 * callbacks stored in its links. BuildResultScreens creates the panels on one canvas and the
 * loading transition on another, stores their handles in a ResultScreens component and links it at
 * once; Start links again on the component's first frame. The mission hook records the goals it
 * shows, and the win hook reads them back.
 */
#include "ui/screens/results/result_screens.h"

#include <utility>

#include "app/loading_ui.h"
#include "battle/controller/game_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/results/level_mission_panel.h"
#include "ui/screens/results/lose_panel.h"
#include "ui/screens/results/new_train_unlock_panel.h"
#include "ui/screens/results/show_rewarded_panel.h"
#include "ui/screens/results/win_panel.h"

ResultScreens* ResultScreens::Find(engine::Engine& eng) { return eng.FindObjectOfType<ResultScreens>(); }

// Repeats the link made while building, which catches a controller that did not exist yet at that
// point. Linking twice is harmless, since the hooks are simply assigned again.
void ResultScreens::Start() {
  if (!LinkController()) engine::Log::Warning("ui", "ResultScreens : no battle controller to show the results of");
}

// The panel handles are copied into the hooks here, so they must be set before this call; changing
// one later has no effect until the next link. Handles let a hook that outlives its panel do
// nothing.
bool ResultScreens::LinkController() {
  GameController* controller = GameController::ExistingInstance();
  if (!controller) return false;
  GameControllerLinks& links = controller->links;
  engine::Handle<ResultScreens> self(this);
  engine::Handle<LevelMissionPanel> mission = missionPanel;
  engine::Handle<WinPanel> win = winPanel;
  engine::Handle<LosePanel> lose = losePanel;
  links.showMissionPanel = [self, mission](int stage, int level, int targetEnemyKill, int timeLimit, bool isBossLevel) {
    if (ResultScreens* s = self.Get()) {
      s->battleTargetEnemy = targetEnemyKill;
      s->battleTimeOut = timeLimit;
      s->hasBattleGoals = true;
    }
    if (mission) mission->SetInfosAndShow(stage, level, targetEnemyKill, static_cast<float>(timeLimit), isBossLevel);
  };
  links.showWinScreen = [self, win](const LevelRewardList& listItems, GameControllerLinks::Action nextAction,
                                    int targetEnemy, int timeOut, bool isBossLevel, bool showReward, int rescueNum) {
    // If the mission card showed 30 kills and the controller now passes the next level's 40, the
    // win screen gets 30. Without a recorded mission card the passed values are used.
    if (ResultScreens* s = self.Get(); s && s->hasBattleGoals) {
      targetEnemy = s->battleTargetEnemy;
      timeOut = s->battleTimeOut;
    }
    if (win) {
      win->SetInfosAndShow(listItems, std::move(nextAction), targetEnemy, static_cast<float>(timeOut), isBossLevel,
                           showReward, rescueNum);
    }
  };
  // Uses the goals as passed, with no swap for the recorded ones.
  links.showLoseScreen = [lose](GameControllerLinks::Action retryAction, int targetEnemy, int timeOut,
                                bool isBossLevel, int rescueNum) {
    if (lose) lose->SetInfosAndShow(std::move(retryAction), targetEnemy, static_cast<float>(timeOut), isBossLevel, rescueNum);
  };
  return true;
}

void BuildResultScreens(engine::Scene& scene) {
  engine::Engine& eng = engine::Engine::Current();
  engine::GameObject& canvasObject = eng.CreateGameObject("ResultCanvas", &scene);
  canvasObject.AddComponent<engine::Canvas>()->SetSortingOrder(ResultScreens::CANVAS_SORTING_ORDER);
  engine::RectTransformOf(canvasObject);
  auto& root = canvasObject.GetTransform();
  // Later siblings draw on top: the mission card under the result screens, the popups above them.
  LevelMissionPanel& mission = LevelMissionPanel::Create(root);
  LosePanel& lose = LosePanel::Create(root);
  WinPanel& win = WinPanel::Create(root);
  NewTrainUnlockPanel& unlock = NewTrainUnlockPanel::Create(root);
  ShowRewardedPanel& rewards = ShowRewardedPanel::Create(root);

  engine::GameObject& loadingObject = eng.CreateGameObject("LoadingCanvas", &scene);
  // Its sorting order of 50 against the results' 20 puts the transition above every result screen
  // and popup.
  loadingObject.AddComponent<engine::Canvas>()->SetSortingOrder(ResultScreens::LOADING_SORTING_ORDER);
  engine::RectTransformOf(loadingObject);
  LoadingUI& loading = LoadingUI::Create(loadingObject.GetTransform());

  auto* screens = canvasObject.AddComponent<ResultScreens>();
  screens->missionPanel = &mission;
  screens->winPanel = &win;
  screens->losePanel = &lose;
  screens->showRewardedPanel = &rewards;
  screens->newTrainUnlockPanel = &unlock;
  screens->loadingUI = &loading;
  // The controller may start its first battle before this object's first frame.
  screens->LinkController();
}

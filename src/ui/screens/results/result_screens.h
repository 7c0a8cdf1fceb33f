#pragma once
// The screens that open and close a battle (mission card, win and lose screens, the rewards and
// new train head popups) and the cloud transition, on their own canvases of every gameplay scene,
// with the battle controller's screen hooks pointed at them.
//
// Built after the battle's objects (the controller must be there before these screens so that
// they find it).
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

class LevelMissionPanel;
class LosePanel;
class NewTrainUnlockPanel;
class ShowRewardedPanel;
class WinPanel;
class LoadingUI;

// Holds the result screens of one gameplay scene and links them to its battle controller.
class ResultScreens : public engine::Component {
 public:
  static constexpr int CANVAS_SORTING_ORDER = 20;
  static constexpr int LOADING_SORTING_ORDER = 50;

  engine::Handle<LevelMissionPanel> missionPanel;
  engine::Handle<WinPanel> winPanel;
  engine::Handle<LosePanel> losePanel;
  engine::Handle<ShowRewardedPanel> showRewardedPanel;
  engine::Handle<NewTrainUnlockPanel> newTrainUnlockPanel;
  engine::Handle<LoadingUI> loadingUI;
  // The goals of the battle in progress, as its mission card showed them: the controller moves
  // on to the next level before it opens the win screen, so the goals it hands over then are
  // the next level's.
  int battleTargetEnemy = -1;
  int battleTimeOut = -1;
  bool hasBattleGoals = false;

  // The scene's result screens, or null when none were built.
  static ResultScreens* Find(engine::Engine& eng);
  // Points the controller's mission, win and lose hooks at these screens; false without one.
  bool LinkController();

  void Start() override;
};

// Builds the screens of a gameplay scene.
void BuildResultScreens(engine::Scene& scene);

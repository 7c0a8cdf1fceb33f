#pragma once
// The win screen: the level's reward cells (granted the moment the screen is set up, so nothing is
// lost when the game closes on it), the goals reached, Continue and the offer of three times the
// gold and diamonds for a rewarded video. Either button flies the coins to the top bar, hides the
// screen (1.25 s later when coins fly) and runs the follow-up chain that ends in the next level.
#include <functional>
#include <vector>

#include "data/stage_database.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "ui/kit/base_ui.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class ItemRewarded;

class WinPanel : public Kestrel::UI::BaseUI {
 public:
  using Action = std::function<void()>;

  static constexpr float WAIT_TIME = 1.f;
  static constexpr float CAST_ANIMATION_TIME = 1.25f;  // real seconds for the coins to fly
  static constexpr float BONUS_FLY_DELAY = 0.85f;      // real seconds of count-up before they fly
  static constexpr int BONUS_MULTIPLIER = 3;
  static constexpr const char* AD_POSITION = "reward_win_level_bonus";

  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::GameObject> content;
  std::vector<engine::Handle<ItemRewarded>> items;
  float waitTime = WAIT_TIME;
  int itemCount = 0;
  engine::Handle<engine::Button> claimX1Btn;
  engine::Handle<engine::Button> claimAdsBtn;
  Action nextAction;
  engine::Handle<engine::GameObject> groupTimeLimit;
  engine::Handle<engine::Text> timeGoalValueText;
  engine::Handle<engine::GameObject> groupKillBoss;
  engine::Handle<engine::Text> killBossValueText;
  engine::Handle<engine::GameObject> groupKillZombie;
  engine::Handle<engine::Text> killZombieValueText;
  engine::Handle<engine::GameObject> groupRescue;
  engine::Handle<engine::Text> rescueValueText;
  bool haveCastAnimation = false;
  engine::Handle<engine::GameObject> rewardBtn;

  // The hidden full-screen "WinPanel" under `parent`, with "ButtonContinue" and "ButtonMoreReward".
  static WinPanel& Create(engine::Transform& parent);

  void SetInfosAndShow(const LevelRewardList& listItems, Action nextAction, int targetEnemy, float timeOut,
                       bool isBossLevel, bool showReward, int rescueNum);
  void OnContinueClicked();
  void OnMoreRewardClicked();

  // The cells in use, in reward order.
  std::vector<ItemRewarded*> ActiveItems() const;

  void OnDestroy() override;

 private:
  ItemRewarded& CellAt(int index);
  void SetButtonsInteractable(bool on);
  void HideAndChain();
  void BuildChainActionsAndStartExecute();

  engine::Tween showCall_;
  // The bonus is paid once per showing, however many videos end: a video may report its reward
  // late, after a second press or even on a later win screen.
  int showCount_ = 0;
  bool bonusTaken_ = false;
  engine::Tween closeCall_;
  engine::Tween flyCall_;
};

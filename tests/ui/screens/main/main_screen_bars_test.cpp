// The bottom tab bar, the home panel, the toasts and the coins flying to the top bar, on a real
// gameplay world with the main screen (and, for the win, the result screens) registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_events.h"
#include "battle/map/camera_controller.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profiles/player_profile.h"
#include "ui/particles/particle_attractor.h"
#include "ui/screens/main/bottom_panel.h"
#include "ui/screens/main/curency_panel.h"
#include "ui/screens/main/home_panel.h"
#include "ui/screens/main/in_battle_panel.h"
#include "ui/screens/main/upgrade_train_panel.h"
#include "ui/screens/results/win_panel.h"
#include "ui/screens/screens_test_support.h"
#include "ui/tabs/main_bottom_tab.h"
#include "ui/tabs/tabs_ui.h"
#include "ui/tooltip/float_text_tooltip.h"
#include "ui/ui_game_hooks.h"

namespace {

using screens_test::FRAME;
using screens_test::ScreenWorld;

// A world in play with the bottom bar found and settled. Start must run before the other helpers,
// as Tabs() dereferences `bar`.
class BarsWorld : public ScreenWorld {
 public:
  // A failed ASSERT returns only from the function it stands in. Hence the check after Prepare and
  // after Play, and the same check in each test after Start.
  void Start(bool withResults = false) {
    screens = {.main = true, .results = withResults};
    Prepare();
    if (::testing::Test::HasFatalFailure()) return;
    Play();
    if (::testing::Test::HasFatalFailure()) return;
    bar = eng.FindObjectOfType<BottomPanel>();
    ASSERT_NE(bar, nullptr);
    // The tab look and the toasts settle.
    Frames(20);
  }
  TabsUI& Tabs() { return *bar->Tabs(); }
  // Texts of the toasts now on screen; inactive toast objects are skipped, so an old message does
  // not count.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (FloatTextTooltip* t : eng.FindObjectsOfType<FloatTextTooltip>()) {
      if (t->GetGameObject().ActiveInHierarchy()) out.push_back(t->GetText()->GetText());
    }
    return out;
  }
  // Stands in for a feature whose screens exist: its tab unlocks at `stage`.
  void ConfigureShopAt(int stage) {
    // `stage` is captured by value because the hook outlives this call.
    UIGameHooks::Of(eng).shopUnlockStage = [stage] { return stage; };
  }
  // Announces a new level without changing the player's progress; a test that needs another stage
  // sets currentGameStage first.
  void RaiseNextLevel() {
    NextLevelEvent e;
    e.Trigger();
  }

  // Null until Start has found it.
  BottomPanel* bar = nullptr;
};

// Tab indices are the enum values as ints, to compare with CurrentTabIndex().
constexpr int UPGRADE = static_cast<int>(BottomPanelTabType::Upgrade);
constexpr int SHOP = static_cast<int>(BottomPanelTabType::Shop);

TEST(BottomBar, ANewPlayerIsOnTheUpgradeTabAndTheUnbuiltTabsSayComingSoon) {
  BarsWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(w.Tabs().TabName(), CameraController::MAIN_BOTTOM_TAB_GROUP);
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), UPGRADE);
  EXPECT_TRUE(w.driver.IsVisible("UpgradeTrainPanel"));
  EXPECT_EQ(w.bar->Tab(BottomPanelTabType::Upgrade)->GetLockState(), LockState::Unlock);
  // No unlock stage is set for these tabs, which gives the permanent lock and its "Coming Soon"
  // toast instead of a stage to wait for.
  for (BottomPanelTabType t : {BottomPanelTabType::Weapon, BottomPanelTabType::Pet, BottomPanelTabType::BossRaid,
                               BottomPanelTabType::Shop}) {
    EXPECT_EQ(w.bar->Tab(t)->GetLockState(), LockState::PermanentLock) << BottomPanel::TabName(t);
    EXPECT_TRUE(w.driver.IsVisible(BottomPanel::TabName(t) + "/LockIcon"));
  }
  // The active tab is the wide one.
  const float upgradeWidth = engine::RectTransformOf(w.bar->Tab(BottomPanelTabType::Upgrade)->GetGameObject()).Rect().width;
  const float shopWidth = engine::RectTransformOf(w.bar->Tab(BottomPanelTabType::Shop)->GetGameObject()).Rect().width;
  // Both widths derive from TAB_WIDTH; the active tab's is multiplied by the factor.
  EXPECT_NEAR(upgradeWidth, BottomPanel::TAB_WIDTH * MainBottomTab::ACTIVE_WIDTH_FACTOR, 1.f);
  EXPECT_NEAR(shopWidth, BottomPanel::TAB_WIDTH, 1.f);

  ASSERT_TRUE(w.Press("TabShop"));
  w.Frames(10);
  EXPECT_EQ(w.Toasts(), std::vector<std::string>{"Coming Soon"});
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), UPGRADE);
  EXPECT_TRUE(w.driver.IsVisible("UpgradeTrainPanel"));
}

TEST(BottomBar, ATabUnlocksWithTheStageAfterANewLevelAndThenSwitchesTheContent) {
  BarsWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.ConfigureShopAt(3);
  // Locks are read again only after a new level.
  EXPECT_EQ(w.bar->Tab(BottomPanelTabType::Shop)->GetLockState(), LockState::PermanentLock);
  w.RaiseNextLevel();
  // A stage is now known but not reached, so the lock becomes temporary and its toast can name the
  // stage.
  EXPECT_EQ(w.bar->Tab(BottomPanelTabType::Shop)->GetLockState(), LockState::TemporaryLock);
  ASSERT_TRUE(w.Press("TabShop"));
  w.Frames(10);
  EXPECT_EQ(w.Toasts(), std::vector<std::string>{"Unlock at Stage 3"});
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), UPGRADE);

  // Reaching the stage exactly is enough: 3 against an unlock at 3 opens the tab.
  w.player->currentGameStage = 3;
  w.RaiseNextLevel();
  EXPECT_EQ(w.bar->Tab(BottomPanelTabType::Shop)->GetLockState(), LockState::Unlock);
  EXPECT_FALSE(w.driver.IsVisible("TabShop/LockIcon"));
  ASSERT_TRUE(w.Press("TabShop"));
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), SHOP);
  EXPECT_EQ(w.Tabs().PreviousTabIndex(), UPGRADE);
  // The index changes with the press itself, while the content is checked after half a second.
  w.Advance(0.5);
  EXPECT_FALSE(w.driver.IsVisible("UpgradeTrainPanel"));
  // Back to the upgrades; the current tab ignores a second press.
  ASSERT_TRUE(w.Press("TabUpgrade"));
  w.Advance(0.5);
  EXPECT_TRUE(w.driver.IsVisible("UpgradeTrainPanel"));
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), UPGRADE);
}

TEST(BottomBar, TheGoldAndDiamondCountersOpenTheShopOnlyOnceItIsUnlocked) {
  BarsWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The counters lead to the same tab as TabShop but stay silent while it is locked: no toast and
  // no switch.
  ASSERT_TRUE(w.Press("ButtonGold"));
  ASSERT_TRUE(w.Press("ButtonDiamond"));
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), UPGRADE) << "the shop is locked: the counters do nothing";
  EXPECT_TRUE(w.Toasts().empty());

  // A new player has already reached stage 1, so the next event unlocks the shop.
  w.ConfigureShopAt(1);
  w.RaiseNextLevel();
  ASSERT_TRUE(w.Press("ButtonDiamond"));
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), SHOP);
  // Leaving the shop first gives the gold counter a switch to make; otherwise the index would
  // already be SHOP.
  ASSERT_TRUE(w.Press("TabUpgrade"));
  ASSERT_TRUE(w.Press("ButtonGold"));
  EXPECT_EQ(w.Tabs().CurrentTabIndex(), SHOP);
}

TEST(BottomBar, TheBarAndTheUpgradeAreaKeepRoomForTheBannerWhileItIsOn) {
  BarsWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  auto* upgrades = w.eng.FindObjectOfType<UpgradeTrainPanel>();
  ASSERT_NE(upgrades, nullptr);
  EXPECT_FLOAT_EQ(w.bar->panel->AnchoredPosition().y, 0.f) << "no banner is drawn, so no room is kept";
  EXPECT_FLOAT_EQ(upgrades->panel->AnchoredPosition().y, UpgradeTrainPanel::AREA_BOTTOM);

  bool banner = true;
  // Captured by reference, so the later `banner = false` is what the hook answers at the next
  // NotifyNoAds.
  UIGameHooks::Of(w.eng).showBannerAds = [&banner] { return banner; };
  UIGameHooks::Of(w.eng).NotifyNoAds(false);
  EXPECT_FLOAT_EQ(w.bar->panel->AnchoredPosition().y, BottomPanel::BANNER_OFFSET);
  // The upgrade area adds the banner's offset to its own resting height, whereas the bar rests at
  // 0.
  EXPECT_FLOAT_EQ(upgrades->panel->AnchoredPosition().y, UpgradeTrainPanel::AREA_BOTTOM + BottomPanel::BANNER_OFFSET);
  banner = false;
  UIGameHooks::Of(w.eng).NotifyNoAds(true);
  EXPECT_FLOAT_EQ(w.bar->panel->AnchoredPosition().y, 0.f);
}

TEST(HomePanel, PlayStartsTheBattleOnlyWhenNoneRuns) {
  BarsWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The panel is hidden during the first battle, and the lookup with true must still find it.
  auto* home = w.eng.FindObjectOfType<HomePanel>(true);
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(w.driver.IsVisible("HomePanel")) << "the controller starts the first battle by itself";

  // Shown while the battle runs, PLAY refuses: a second start would double the wave.
  home->Show();
  w.Advance(0.5);
  // Counted right before the press, so a second wave started by PLAY would show as a difference.
  const std::size_t zombies = w.LiveZombies().size();
  ASSERT_TRUE(w.Press(HomePanel::START_BUTTON_NAME));
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Warning, "a battle is already running"), 1u);
  EXPECT_EQ(w.LiveZombies().size(), zombies);
  EXPECT_TRUE(home->IsVisible());

  // Between battles it starts one, hides itself and shows the HUD.
  w.controller->ResetBattle();
  // Sets by hand the state between two battles, in which PLAY is allowed to start one.
  w.controller->state = GameState::PreBattle;
  auto* hud = w.eng.FindObjectOfType<InBattlePanel>(true);
  ASSERT_NE(hud, nullptr);
  // Hidden here so that its being visible at the end comes from PLAY.
  hud->Hide();
  w.Advance(0.5);
  ASSERT_TRUE(w.Press(HomePanel::START_BUTTON_NAME));
  EXPECT_EQ(w.controller->state, GameState::Battle);
  EXPECT_FALSE(home->IsVisible());
  EXPECT_TRUE(hud->IsVisible());
}

TEST(Toasts, ARefusedPurchaseExplainsItselfOnScreen) {
  BarsWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The balance is written directly, so ReloadGold is needed to tell the screens about it.
  w.player->currentGold = engine::BigInteger(0);
  w.player->ReloadGold();
  w.Frames(1);
  // Taken before the press, to show that the refusal adds no wagon.
  const int wagons = w.controller->WagonCount();
  ASSERT_TRUE(w.Press("ButtonBuyWagon"));
  w.Frames(5);
  EXPECT_EQ(w.Toasts(), std::vector<std::string>{"Not enough gold !"});
  EXPECT_EQ(w.controller->WagonCount(), wagons);
}

// Follows the diamonds from the win to the counter. They enter the profile when the battle is won,
// but the counter keeps its old text through the win panel and the start of the coins' flight, and
// counts up once coins arrive. Continue also leads on to the next level.
TEST(TopBar, TheWinsDiamondsReachTheCounterWithTheirCoinsAndContinueStartsLevelTwo) {
  BarsWorld w;
  // Prepare and Play are called here instead of Start, because the kill target has to be changed
  // between them.
  w.screens = {.main = true, .results = true};
  w.Prepare();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Lowers the target so that the three kills below win the level.
  w.Level(1, 1).targetEnemyKill = 3;
  w.Play();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Text and balance are both kept from before the win: one shows that the counter waits, the
  // other gives the amount won.
  const std::string shownBefore = w.driver.TextOf("DiamondValue");
  const engine::BigInteger diamonds = w.player->currentDiamond;
  ASSERT_TRUE(w.KillNormal(3));
  w.Frames(2);
  ASSERT_EQ(w.controller->state, GameState::GameOver);
  // The win panel appears after WAIT_TIME; the extra 0.4 s is margin.
  w.Advance(WinPanel::WAIT_TIME + 0.4);
  ASSERT_TRUE(w.driver.IsVisible("WinPanel"));
  const engine::BigInteger won = w.player->currentDiamond - diamonds;
  ASSERT_GT(won, 0) << "level 1-1 pays diamonds";
  EXPECT_EQ(w.driver.TextOf("DiamondValue"), shownBefore) << "granted, but shown when the coins arrive";

  ASSERT_TRUE(w.Press("ButtonContinue"));
  // A few frames let the coins appear but not land, so the counter must still show the old text.
  w.Frames(3);
  EXPECT_GT(w.eng.FindObjectsOfType<AttractedParticle>().size(), 0u) << "coins fly from the reward cells";
  EXPECT_EQ(w.driver.TextOf("DiamondValue"), shownBefore);
  // The first coin arrives within the spread and the longest flight; the count-up follows.
  w.Advance(ParticleSpawner::SPREAD_DURATION + ParticleSpawner::MAX_FLIGHT + CurencyPanel::COUNT_DURATION + 0.3);
  EXPECT_EQ(w.driver.TextOf("DiamondValue"), CurencyPanel::DiamondText(w.player->currentDiamond));
  // The guard ends the wait after 600 frames, so a battle that never starts fails at the next
  // ASSERT instead of hanging the test.
  for (int guard = 0; w.controller->state != GameState::Battle && guard < 600; ++guard) w.eng.Step(FRAME);
  ASSERT_EQ(w.controller->state, GameState::Battle);
  EXPECT_EQ(w.player->currentGameLevel, 2);
  EXPECT_EQ(w.driver.TextOf("StageName"), "Stage 1-2");
}

}  // namespace

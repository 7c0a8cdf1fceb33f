// The main screen on a real gameplay world: the HUD follows the battle, the upgrade buttons buy
// and merge wagons, the wagon counter and the boss-fight button.
#include <gtest/gtest.h>

#include "core/utils/number_converter.h"
#include "data/game_config.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profiles/player_profile.h"
#include "ui/screens/main/in_battle_panel.h"
#include "ui/screens/main/left_panel.h"
#include "ui/screens/screens_test_support.h"

namespace {

using screens_test::ScreenWorld;

// Drives the main screen through a running battle and checks what the player would read on it.
// Each test builds its own world, calls Start() and then causes a change in one of three ways: on
// the player or controller, by pressing a named button, or by calling the controller's links
// directly with chosen values. It then usually steps some frames or seconds and compares texts,
// visibility and colours with the game state. No state passes from one test to the next. Start()
// has to come first, and every test stops there if it failed.
class MainScreenWorld : public ScreenWorld {
 public:
  void Start() {
    screens = {.main = true, .results = false};
    Prepare();
    // A fatal ASSERT inside a helper only returns from that helper, so the failure has to be
    // looked up before going on. The tests repeat the check after Start() for the same reason.
    if (::testing::Test::HasFatalFailure()) return;
    Play();
  }
  // Built from live values on each call, so the expected text moves with the purchase or merge
  // just made. With 3 wagons and a limit of 20 it gives "3/20".
  std::string Wagons() const { return std::to_string(controller->WagonCount()) + "/" + std::to_string(player->maxWagonCount); }
};

TEST(MainScreen, NewPlayerHudShowsStageAndCountsKills) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const int target = w.Level(1, 1).targetEnemyKill;
  // Three kills follow, two and then one, so the level needs a target of at least 3 for the counts
  // "2/" and "3/" to be reachable.
  ASSERT_GT(target, 2);
  EXPECT_TRUE(w.driver.IsVisible("InBattlePanel"));
  EXPECT_EQ(w.driver.TextOf("StageName"), "Stage 1-1");
  EXPECT_EQ(w.driver.TextOf("EnemyCountText"), "0/" + std::to_string(target));
  EXPECT_TRUE(w.driver.IsVisible("LevelCountDown"));
  EXPECT_FALSE(w.driver.IsVisible("ButtonFightBoss"));

  ASSERT_TRUE(w.KillNormal(2));
  w.Frames(2);
  EXPECT_EQ(w.driver.TextOf("EnemyCountText"), "2/" + std::to_string(target));
  ASSERT_TRUE(w.KillNormal(1));
  w.Frames(2);
  EXPECT_EQ(w.driver.TextOf("EnemyCountText"), "3/" + std::to_string(target));

  // The level countdown ticks on the HUD.
  w.Advance(2.0);
  const int limit = static_cast<int>(w.Level(1, 1).timeOut);
  const std::string shown = w.driver.TextOf("StageTimeText");
  // Only a change from the full limit is required, not an exact second, so the check does not
  // depend on how the frames fall around a tick.
  EXPECT_NE(shown, std::to_string(limit) + "s");
  EXPECT_EQ(shown.back(), 's');

  // The top bar shows the new player's level and currencies.
  EXPECT_EQ(w.driver.TextOf("LevelText"), std::to_string(w.player->currentPlayerLevel));
  EXPECT_EQ(w.driver.TextOf("GoldValue"), Kestrel::Core::Runtime::Utils::NumberConverter::ToStringN0(w.player->currentGold));
}

TEST(MainScreen, BuyWagonButtonAddsAWagonAndTheCounterFollows) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.player->AddGold(engine::BigInteger(1000000));
  w.Frames(1);
  const int before = w.controller->WagonCount();
  // Leaves a free place even after the purchase: with a limit of 20 the test needs to start at 18
  // wagons or fewer.
  ASSERT_LT(before + 1, w.player->maxWagonCount);
  EXPECT_EQ(w.driver.TextOf("WagonCountTxt"), w.Wagons());
  // Gold and price are copied before the press, because the checks after it compare the new values
  // with these.
  const engine::BigInteger gold = w.player->currentGold;
  const std::string price = w.driver.TextOf("ButtonBuyWagon/PriceGroup/PriceText");
  EXPECT_FALSE(price.empty());
  EXPECT_EQ(w.driver.TextOf("ButtonBuyWagon/ValueText"), "+1 wagon");

  ASSERT_TRUE(w.Press("ButtonBuyWagon"));
  w.Frames(2);
  EXPECT_EQ(w.controller->WagonCount(), before + 1);
  EXPECT_LT(w.player->currentGold, gold);
  EXPECT_EQ(w.driver.TextOf("WagonCountTxt"), w.Wagons());
  // The next one costs more.
  EXPECT_NE(w.driver.TextOf("ButtonBuyWagon/PriceGroup/PriceText"), price);
}

TEST(MainScreen, BuyWithoutGoldChangesNothingAndShowsTheRedPrice) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Spending the exact balance leaves zero, which is why the refused purchase must still read zero
  // gold at the end.
  w.player->ConsumeGold(w.player->currentGold);
  w.Frames(1);
  const int before = w.controller->WagonCount();
  // At stage 1 no video is offered in the price's place: the price shows, in red.
  ASSERT_LT(w.player->currentGameStage, w.gm->GetData<GameConfig>()->stageShowBuyUpgradeAdsBtn);
  EXPECT_TRUE(w.driver.IsVisible("ButtonBuyWagon/PriceGroup"));
  EXPECT_FALSE(w.driver.IsVisible("ButtonBuyWagon/AdsOffer"));
  EXPECT_EQ(w.driver.ColorOf("ButtonBuyWagon/PriceGroup/PriceText"), glm::vec4(1, 0, 0, 1));
  ASSERT_TRUE(w.Press("ButtonBuyWagon"));
  w.Frames(2);
  EXPECT_EQ(w.controller->WagonCount(), before);
  EXPECT_EQ(w.player->currentGold, engine::BigInteger(0));

  // Gold that arrives with flying coins turns the price white as well.
  w.player->AddGoldWithoutReload(engine::BigInteger(1000000));
  // The amount was added by a call that leaves the reload out, so the reload is made separately
  // here before the colour is read.
  w.player->ReloadGold();
  w.Frames(2);
  EXPECT_EQ(w.driver.ColorOf("ButtonBuyWagon/PriceGroup/PriceText"), glm::vec4(1, 1, 1, 1));
}

TEST(MainScreen, MergeWagonButtonMergesTwoEqualWagons) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.player->AddGold(engine::BigInteger(100000000));
  w.Frames(1);
  // Enough level-1 wagons for a pair.
  for (int i = 0; i < 2 && w.controller->WagonCount() < 3; ++i) {
    ASSERT_TRUE(w.Press("ButtonBuyWagon"));
    w.Frames(2);
  }
  // The loop buys at most twice and stops at three wagons: from one wagon it buys two, from two it
  // buys one. The count alone does not prove that a pair exists, so that is asserted before the
  // press.
  ASSERT_TRUE(w.controller->CanMerge());
  const int before = w.controller->WagonCount();
  ASSERT_TRUE(w.Press("ButtonMergeWagon"));
  w.Advance(3.0);
  // Two wagons become one, so the total drops by one and not by two.
  EXPECT_EQ(w.controller->WagonCount(), before - 1);
  EXPECT_EQ(w.driver.TextOf("WagonCountTxt"), w.Wagons());
}

TEST(MainScreen, WagonCounterShinesOneShortOfTheLimitAndIsRedWhenFull) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  auto* left = w.eng.FindObjectOfType<LeftPanel>();
  ASSERT_NE(left, nullptr);
  struct Case {
    int count;
    bool shine;
    bool red;
  };
  // The order matters, since the same panel goes through all the rows. Going from 20 back to 19
  // must clear the red but keep the shine, and dropping to 5 must clear both.
  const Case cases[] = {{18, false, false}, {19, true, false}, {20, true, true}, {19, true, false}, {5, false, false}};
  for (const Case& c : cases) {
    // The counter is fed through the link without buying wagons, so the text is compared with a
    // literal limit of 20 instead of Wagons().
    w.controller->links.setWagonCounter(c.count, 20);
    w.Advance(0.5);
    SCOPED_TRACE(c.count);
    EXPECT_EQ(w.driver.TextOf("WagonCountTxt"), std::to_string(c.count) + "/20");
    EXPECT_EQ(left->IsShining(), c.shine);
    EXPECT_EQ(left->IsPlusPulsing(), c.shine);
    EXPECT_EQ(w.driver.ColorOf("WagonCountTxt"), c.red ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 1, 1));
    if (!c.shine) {
      // An exact comparison: a pulse that has stopped must leave the plus at its rest size, not at
      // whatever scale it had reached.
      EXPECT_EQ(left->wagonPlus->GetTransform().LocalScale(), glm::vec3(1.f));
    }
  }
}

TEST(MainScreen, WagonCounterOpensTheLimitOffer) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_FALSE(w.driver.IsVisible("WagonLimitPanel"));
  ASSERT_TRUE(w.Press("LeftPanel/ButtonWagon/Face"));
  w.Frames(30);
  EXPECT_TRUE(w.driver.IsVisible("WagonLimitPanel"));
  EXPECT_EQ(w.driver.TextOf("CurrentLimitTxt"), std::to_string(w.player->maxWagonCount));
  // The offer shows the limit after one purchase: a limit of 20 with a step of 5 would read 25.
  EXPECT_EQ(w.driver.TextOf("NextLimitTxt"), std::to_string(w.player->maxWagonCount + w.config->addWagonPerBuy));
  ASSERT_TRUE(w.Press("ButtonCloseWagonLimit"));
  w.Frames(30);
  EXPECT_FALSE(w.driver.IsVisible("WagonLimitPanel"));
}

TEST(MainScreen, TheWagonLimitOfferHoldsTheBattleDimsTheWholeScreenAndClosesWithTheLevel) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(w.Press("LeftPanel/ButtonWagon/Face"));
  w.Frames(30);
  ASSERT_TRUE(w.driver.IsVisible("WagonLimitPanel"));

  // The veil: a plain colour over the whole canvas, no rounded sprite leaving corners bright.
  engine::GameObject* veil = w.driver.Find("WagonLimitPanel");
  ASSERT_NE(veil, nullptr);
  auto* image = veil->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->ActiveSprite().IsSet());
  ASSERT_NE(veil->GetTransform().Parent(), nullptr);
  const engine::Rect covered = engine::RectTransformOf(*veil).CanvasRect();
  // The parent's rectangle stands for the whole screen. Both are canvas rectangles, so position
  // and size can be compared directly.
  const engine::Rect screen = engine::RectTransformOf(veil->GetTransform().Parent()->GetGameObject()).CanvasRect();
  EXPECT_FLOAT_EQ(covered.x, screen.x);
  EXPECT_FLOAT_EQ(covered.y, screen.y);
  EXPECT_FLOAT_EQ(covered.width, screen.width);
  EXPECT_FLOAT_EQ(covered.height, screen.height);

  // The offer does not stop the game: the battle and its countdown go on behind it.
  EXPECT_FALSE(w.eng.GetTimeScale().Frozen());

  // The level ends while it is open (a tester's win): it closes with the level.
  w.controller->FinishBattle(true);
  w.Frames(30);
  EXPECT_FALSE(w.driver.IsVisible("WagonLimitPanel"));
}

TEST(MainScreen, BossFightButtonStartsTheUntimedRetrysBossFight) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The retry of a lost boss fight: no timer, the button instead.
  w.controller->links.setBattlePanelInfo(1, 1, w.Level(1, 1), false);
  w.Frames(1);
  EXPECT_TRUE(w.driver.IsVisible("ButtonFightBoss"));
  EXPECT_FALSE(w.driver.IsVisible("LevelCountDown"));
  ASSERT_TRUE(w.Press("ButtonFightBoss"));
  w.Frames(2);
  EXPECT_TRUE(w.controller->isBossLevel);
  EXPECT_FALSE(w.driver.IsVisible("ButtonFightBoss"));
  EXPECT_TRUE(w.driver.IsVisible("BossCountDown"));
  EXPECT_EQ(w.driver.TextOf("BossFightTimeText"), std::to_string(w.config->bossFightTime) + "s");
  // One press must log one event, and its level is the stage and level passed to the link above.
  EXPECT_EQ(w.tracking->Starting("event click_fight_boss").size(), 1u);
  EXPECT_EQ(w.tracking->Starting("event click_fight_boss").front(), "event click_fight_boss level=1-1");
}

TEST(MainScreen, TimeWarningStartsAtNineSecondsOnlyOnce) {
  MainScreenWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  auto* hud = w.eng.FindObjectOfType<InBattlePanel>(true);
  ASSERT_NE(hud, nullptr);
  LevelData level = w.Level(1, 1);
  // `level` is a copy, so the 60 seconds apply only to the calls that are handed it and the
  // world's own level data stays as it was.
  level.timeOut = 60;
  GameControllerLinks& l = w.controller->links;
  l.setBattlePanelInfo(1, 1, level, true);
  l.showLevelTime(10);
  w.Advance(0.3);
  // Ten is the last value without a warning and nine the first with one, so the two calls pin the
  // threshold from both sides.
  EXPECT_FALSE(hud->IsTimeWarning());
  EXPECT_EQ(w.driver.ColorOf("StageTimeText"), glm::vec4(1, 1, 1, 1));

  l.showLevelTime(9);
  // Checked with no frame in between: the call itself has to switch the warning on.
  EXPECT_TRUE(hud->IsTimeWarning());
  w.Advance(0.25);
  // White and red differ in green and blue, so green alone tracks the blink. Counted from the
  // nine-second call it is below 0.9 at 0.25 s, below 0.1 at 0.5 s and above 0.9 again at 1 s.
  const glm::vec4 midway = *w.driver.ColorOf("StageTimeText");
  EXPECT_LT(midway.g, 0.9f);  // on its way to red
  // A later tick keeps the running blink: no jump back to white.
  l.showLevelTime(8);
  // No time has passed since the colour was sampled, so an exact match is expected, while a
  // restarted blink would show white.
  EXPECT_EQ(*w.driver.ColorOf("StageTimeText"), midway);
  EXPECT_EQ(w.driver.TextOf("StageTimeText"), "8s");
  w.Advance(0.25);
  EXPECT_LT(w.driver.ColorOf("StageTimeText")->g, 0.1f);  // red at the half cycle
  w.Advance(0.5);
  EXPECT_GT(w.driver.ColorOf("StageTimeText")->g, 0.9f);  // and back: it blinks

  // The next level starts without a warning.
  l.setBattlePanelInfo(1, 2, level, true);
  EXPECT_FALSE(hud->IsTimeWarning());
  // The time comes from the level data handed over, the stage name from the two numbers before it.
  EXPECT_EQ(w.driver.TextOf("StageTimeText"), "60s");
  EXPECT_EQ(w.driver.TextOf("StageName"), "Stage 1-2");
  w.Advance(0.3);
  // The wait gives a leftover blink time to show: 0.3 s into a cycle it would already have tinted
  // the text.
  EXPECT_EQ(w.driver.ColorOf("StageTimeText"), glm::vec4(1, 1, 1, 1));
}

}  // namespace

#include "progression/button_upgrade.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace {

using Kestrel::Ads::RewardedVideo;
using progression_test::EventCounter;
using progression_test::ProgressionTest;

// Starts every test with 1000 gold, enough for several upgrades at a first price of 110.
class ButtonUpgradeTest : public ProgressionTest {
 protected:
  void SetUp() override {
    Start();
    // A plain assignment raises no event, so a button that already exists would not notice it.
    player->currentGold = 1000;
  }
  // Goes through AddGold so that existing buttons recolour and decide anew between price and video
  // offer.
  void SetGold(int gold) {
    player->currentGold = 0;
    player->AddGold(gold);  // raises GoldChangedEvent
  }
};

// Prices are written out up to 9999 and shortened from 10000 on, with at most two decimals:
// 1234567 becomes 1.23 M.
TEST(ButtonUpgradeTexts, PriceIsShortAbove9999) {
  struct Case {
    long price;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{133, "133"}, Case{9999, "9999"}, Case{10000, "10 K"}, Case{1234567, "1.23 M"}}) {
    EXPECT_EQ(ButtonUpgrade::FormatPrice(c.price), c.text) << c.price;
  }
}

// Bonus values are shortened earlier than prices: 999 is written out, but 1003 already reads 1 K,
// with the zero decimals dropped. 12345 reads 12.34 K, so the third decimal is not rounded up.
// Wagon types show a single number, and buying has a plural form.
TEST(ButtonUpgradeTexts, ValueTextsPerType) {
  struct Case {
    UpgradeType type;
    int a, b;
    const char* text;
  };
  const Case cases[] = {
      {UpgradeType::AttackBonus, 5, 10, "+5%<sprite=3><color=#12FF00>+10%</color>"},
      {UpgradeType::GoldBonus, 0, 3, "+0%<sprite=3><color=#12FF00>+3%</color>"},
      {UpgradeType::AttackBonus, 999, 999, "+999%<sprite=3><color=#12FF00>+999%</color>"},
      {UpgradeType::AttackBonus, 995, 1003, "+995%<sprite=3><color=#12FF00>+1 K%</color>"},
      {UpgradeType::GoldBonus, 12345, 12350, "+12.34 K%<sprite=3><color=#12FF00>+12.35 K%</color>"},
      {UpgradeType::MergeWagon, 3, 3, "Merge x3"},
      {UpgradeType::BuyWagon, 1, 1, "+1 wagon"},
      {UpgradeType::BuyWagon, 2, 2, "+2 wagons"},
      {UpgradeType::None, 1, 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonUpgrade::FormatValue(c.type, c.a, c.b), c.text) << c.text;
}

TEST(ButtonUpgradeTexts, LevelUpTextsPerKind) {
  EXPECT_EQ(ButtonUpgrade::FormatLevelUp(UpgradeType::BuyWagon, 1, 2), "x1<sprite=3><color=#12FF00>x2</color>");
  EXPECT_EQ(ButtonUpgrade::FormatLevelUp(UpgradeType::MergeWagon, 2, 3), "x2<sprite=3><color=#12FF00>x3</color>");
  EXPECT_EQ(ButtonUpgrade::FormatLevelUp(UpgradeType::AttackBonus, 5, 8), "5%<sprite=3><color=#12FF00>8%</color>");
  // A fraction is kept in the percentage, while whole numbers are shown without decimals.
  EXPECT_EQ(ButtonUpgrade::FormatLevelUp(UpgradeType::GoldBonus, 5, 7.5f), "5%<sprite=3><color=#12FF00>7.5%</color>");
}

TEST_F(ButtonUpgradeTest, ShowsPriceValueAndColourWhenCreated) {
  ButtonUpgrade button(UpgradeType::AttackBonus);
  EXPECT_EQ(button.PriceText(), "110");
  EXPECT_EQ(button.PriceColor(), ButtonUpgrade::PRICE_AFFORDABLE_COLOR);
  EXPECT_EQ(button.ValueText(), "+0%<sprite=3><color=#12FF00>+5%</color>");
  EXPECT_FALSE(button.IsLevelUpOfferShown());
  EXPECT_FALSE(button.IsAdsOfferShown());
  EXPECT_TRUE(button.IsPriceGroupShown());
}

TEST_F(ButtonUpgradeTest, AGoldPurchaseRefreshesTheButtonAndIsTracked) {
  ButtonUpgrade button(UpgradeType::AttackBonus);
  EXPECT_TRUE(button.OnThisUpgradeClicked());
  // The price rises from 110 to 121, and the value text moves on one step, so the former next
  // bonus is now the current one.
  EXPECT_EQ(button.PriceText(), "121");
  EXPECT_EQ(button.ValueText(), "+5%<sprite=3><color=#12FF00>+10%</color>");
  EXPECT_EQ(player->currentGold, engine::BigInteger(890));
  EXPECT_EQ(tracking->calls, std::vector<std::string>{"event use_upgrade upgrade_type=AttackBonus buy_method=buy_gold"});
}

TEST_F(ButtonUpgradeTest, ARefusedTapIsStillTracked) {
  // Set before the button exists, so no gold event follows and the tap is tried with gold instead
  // of the video offer.
  player->currentGold = 0;
  ButtonUpgrade button(UpgradeType::GoldBonus);
  EXPECT_EQ(button.PriceColor(), ButtonUpgrade::PRICE_UNAFFORDABLE_COLOR);
  EXPECT_FALSE(button.OnThisUpgradeClicked());
  EXPECT_EQ(tooltips, std::vector<std::string>{"Not enough gold !"});
  // The tracking entry stands for the tap, not for a completed purchase, and the price stays at
  // 110.
  EXPECT_EQ(tracking->calls, std::vector<std::string>{"event use_upgrade upgrade_type=GoldBonus buy_method=buy_gold"});
  EXPECT_EQ(button.PriceText(), "110");
}

// The offer needs all three conditions together; the last three cases each take one away. 110 gold
// is exactly the price and counts as affordable.
TEST_F(ButtonUpgradeTest, GoldChangesRecolourAndSwapPriceForTheVideoOffer) {
  struct Case {
    int gold;
    bool switchOn;
    int stage;
    int showFromStage;
    bool adsOffer;
  };
  const Case cases[] = {
      {100, true, 3, 3, true},    // cannot pay, switch on, stage reached
      {110, true, 3, 3, false},   // can pay
      {100, false, 3, 3, false},  // switch off
      {100, true, 2, 3, false},   // stage not reached
  };
  ButtonUpgrade button(UpgradeType::GoldBonus);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    config->showBuyUpgradeAdsBtn = c.switchOn;
    config->stageShowBuyUpgradeAdsBtn = c.showFromStage;
    player->currentGameStage = c.stage;
    // Comes last, because the button looks at the switch and the stage when the gold event
    // arrives, not when they are changed.
    SetGold(c.gold);
    EXPECT_EQ(button.IsAdsOfferShown(), c.adsOffer);
    EXPECT_EQ(button.IsPriceGroupShown(), !c.adsOffer);
    EXPECT_EQ(button.PriceColor(),
              c.gold >= 110 ? ButtonUpgrade::PRICE_AFFORDABLE_COLOR : ButtonUpgrade::PRICE_UNAFFORDABLE_COLOR);
  }
}

TEST_F(ButtonUpgradeTest, AVideoPurchaseRaisesTheBonusBeforeTheVideo) {
  ButtonUpgrade button(UpgradeType::AttackBonus);
  SetGold(50);
  ASSERT_TRUE(button.IsAdsOfferShown());
  EventCounter<AttackBonusUpdateEvent> attackEvents;
  EXPECT_TRUE(button.OnThisUpgradeClicked());
  // The bonus is already there while the video is still pending, and the 50 gold are untouched.
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 5);
  EXPECT_EQ(attackEvents.count, 1);
  EXPECT_EQ(button.ValueText(), "+5%<sprite=3><color=#12FF00>+10%</color>");
  EXPECT_EQ(player->currentGold, engine::BigInteger(50));
  ASSERT_EQ(videos.pending.size(), 1u);
  // Unlike the bonus, the tracking and the count of watched videos wait for the reward.
  EXPECT_TRUE(tracking->calls.empty());

  videos.Reward();
  EXPECT_EQ(tracking->calls,
            (std::vector<std::string>{"event use_upgrade upgrade_type=AttackBonus buy_method=buy_ads",
                                      "event reward_completed ad_position=buy_upgrade_replace_gold"}));
  EXPECT_EQ(player->watchedAdsCount, 1);
}

TEST_F(ButtonUpgradeTest, AVideoWagonPurchaseDeliversTheWagonsWithTheReward) {
  ButtonUpgrade buy(UpgradeType::BuyWagon);
  ButtonUpgrade merge(UpgradeType::MergeWagon);
  SetGold(0);
  ASSERT_TRUE(buy.OnThisUpgradeClicked());
  ASSERT_TRUE(merge.OnThisUpgradeClicked());
  // Both taps succeeded, but wagons are delivered only with the reward, unlike the attack bonus.
  // The sum is 0 only if neither call was made.
  EXPECT_EQ(battle.addWagonsCalls + battle.mergeCalls, 0);
  // Rewards are released in the order of the taps, so this one belongs to the wagon purchase and
  // the next to the merge.
  videos.Reward();
  EXPECT_EQ(battle.addWagonsCalls, 1);
  videos.Reward();
  EXPECT_EQ(battle.mergeCalls, 1);
  EXPECT_EQ(player->watchedAdsCount, 2);
}

// Whether a merge is possible is checked before the video, so the player does not watch one for
// nothing.
TEST_F(ButtonUpgradeTest, ARefusedVideoPurchasePlaysNoVideo) {
  ButtonUpgrade merge(UpgradeType::MergeWagon);
  SetGold(0);
  battle.canMerge = false;
  EXPECT_FALSE(merge.OnThisUpgradeClicked());
  EXPECT_EQ(videos.shown, 0);
  EXPECT_EQ(tooltips, std::vector<std::string>{"No wagons to merge !"});
}

TEST_F(ButtonUpgradeTest, WithNoVideoToPlayTheOfferBuysNothing) {
  ButtonUpgrade button(UpgradeType::AttackBonus);
  SetGold(50);
  ASSERT_TRUE(button.IsAdsOfferShown());
  // With no player for videos the purchase has to fail before the bonus is raised. As the bonus
  // comes ahead of the video, a later check would give one away with each tap.
  RewardedVideo::Of(eng).show = nullptr;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(button.OnThisUpgradeClicked());
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 0) << "no free bonus, tap after tap";
  EXPECT_EQ(player->currentGold, engine::BigInteger(50));
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "no rewarded video can play"), 3u);
}

TEST_F(ButtonUpgradeTest, TheWagonLevelUpReadsTwoWagonsAtOnce) {
  ButtonUpgrade button(UpgradeType::BuyWagon);
  battle.wagonCount = 0;
  // Three purchases bring up the level-up offer for wagons.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(button.OnThisUpgradeClicked());
  EXPECT_EQ(button.ValueText(), "+1 wagon");
  ASSERT_TRUE(button.IsLevelUpOfferShown());
  EXPECT_EQ(button.LevelUpText(), "x1<sprite=3><color=#12FF00>x2</color>");

  // True means that the video has started; the better value comes with the reward.
  EXPECT_TRUE(button.OnLevelUpClicked());
  EXPECT_EQ(button.ValueText(), "+1 wagon");  // nothing before the reward
  videos.Reward();
  EXPECT_EQ(button.ValueText(), "+2 wagons");
  EXPECT_FALSE(button.IsLevelUpOfferShown());
  // The tracked position is a fixed text followed by the name of the upgrade type.
  EXPECT_EQ(tracking->calls.back(), "event reward_completed ad_position=upgrade_level_upBuyWagon");
  EXPECT_EQ(player->watchedAdsCount, 1);
}

TEST_F(ButtonUpgradeTest, TwoRewardsForOneOfferLevelUpOnce) {
  // Ten purchases starting at 110 and rising by a tenth each cost about 1750, more than the usual
  // 1000 gold.
  player->currentGold = engine::BigInteger::Pow(10, 6);
  ButtonUpgrade button(UpgradeType::AttackBonus);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(button.OnThisUpgradeClicked());
  ASSERT_TRUE(button.IsLevelUpOfferShown());
  EXPECT_EQ(button.LevelUpText(), "5%<sprite=3><color=#12FF00>8%</color>");
  EXPECT_TRUE(button.OnLevelUpClicked());
  // The offer stays open until a reward arrives, so a second tap starts a second video.
  EXPECT_TRUE(button.OnLevelUpClicked());
  videos.Reward();
  videos.Reward();
  // The first reward takes the milestone from -1 to 0. The second finds the offer used up, so it
  // neither levels up again nor counts as a watched video.
  EXPECT_EQ(upgradeProfile->GetBonusMilestone(UpgradeType::AttackBonus), 0);
  EXPECT_EQ(player->watchedAdsCount, 1);
  EXPECT_FALSE(button.OnLevelUpClicked());  // nothing more on offer
}

TEST_F(ButtonUpgradeTest, ALevelUpWithoutVideoChangesNothing) {
  videos.available = false;
  ButtonUpgrade button(UpgradeType::BuyWagon);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(button.OnThisUpgradeClicked());
  EXPECT_FALSE(button.OnLevelUpClicked());
  // -1 means that no milestone has been taken; the three gold purchases do not change it.
  EXPECT_EQ(upgradeProfile->GetBonusMilestone(UpgradeType::BuyWagon), -1);
}

TEST_F(ButtonUpgradeTest, ARewardAfterTheButtonIsGoneIsStillGranted) {
  {
    ButtonUpgrade button(UpgradeType::BuyWagon);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(button.OnThisUpgradeClicked());
    ASSERT_TRUE(button.OnLevelUpClicked());
  }
  // The reward arrives when the button no longer exists, so granting it must not depend on the
  // button. The manager then reports 2 wagons per purchase.
  videos.Reward();
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::BuyWagon), 2);
  // The gone button no longer listens.
  SetGold(7);
}

TEST_F(ButtonUpgradeTest, AffordableWagonButtonsStartTheirTutorials) {
  tutorial->isCompleteBuyAndMerge = false;
  tutorial->isCompleteBuy = false;
  std::vector<std::string> started;
  ButtonUpgrade buy(UpgradeType::BuyWagon);
  ButtonUpgrade merge(UpgradeType::MergeWagon);
  ButtonUpgrade attack(UpgradeType::AttackBonus);
  // All three buttons get the same callback, so the attack button's silence below is a result and
  // not a missing link.
  for (ButtonUpgrade* b : {&buy, &merge, &attack}) {
    b->links.startTutorial = [&started](const std::string& name) { started.push_back(name); };
  }
  SetGold(50);  // cannot pay: nothing starts
  EXPECT_TRUE(started.empty());
  SetGold(500);
  // Each wagon button starts its own tutorial once its price can be paid, and the attack button
  // starts none.
  EXPECT_EQ(started, (std::vector<std::string>{"StartBuy", "StartMerge"}));
  // Ends the buy tutorial alone. The merge button follows the other flag and keeps starting its
  // own until that is set too.
  tutorial->isCompleteBuy = true;
  started.clear();
  SetGold(600);
  EXPECT_EQ(started, std::vector<std::string>{"StartMerge"});
  tutorial->isCompleteBuyAndMerge = true;
  started.clear();
  SetGold(700);
  EXPECT_TRUE(started.empty());
}

// The trigger follows a successful wagon purchase; neither a gold bonus purchase nor a refused tap
// raises it.
TEST_F(ButtonUpgradeTest, WagonPurchasesRaiseTheTutorialTrigger) {
  std::vector<UpgradeType> triggers;
  ButtonUpgrade buy(UpgradeType::BuyWagon);
  ButtonUpgrade gold(UpgradeType::GoldBonus);
  buy.links.tutorialTrigger = [&triggers](UpgradeType t) { triggers.push_back(t); };
  gold.links.tutorialTrigger = [&triggers](UpgradeType t) { triggers.push_back(t); };
  ASSERT_TRUE(buy.OnThisUpgradeClicked());
  ASSERT_TRUE(gold.OnThisUpgradeClicked());
  // Assigned without an event, so the button still shows its gold price and the tap is refused for
  // lack of gold.
  player->currentGold = 0;
  EXPECT_FALSE(buy.OnThisUpgradeClicked());
  EXPECT_EQ(triggers, std::vector<UpgradeType>{UpgradeType::BuyWagon});
}

}  // namespace

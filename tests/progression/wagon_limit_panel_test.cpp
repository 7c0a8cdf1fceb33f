/*
 * Checks the offer that raises the wagon limit for a watched video. OnWatchAdsClicked() only
 * requests the video; the limit, the tracking and the panel's callbacks follow when the test
 * grants the reward.
 */
#include "progression/wagon_limit_panel.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace {

using progression_test::ProgressionTest;

class WagonLimitPanelTest : public ProgressionTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(WagonLimitPanelTest, ShowsTheLimitNowAndAfterTheOffer) {
  WagonLimitPanel panel;
  EXPECT_EQ(panel.CurrentLimit(), 10);
  EXPECT_EQ(panel.LimitAfterOffer(), 12);
}

TEST_F(WagonLimitPanelTest, TheRewardRaisesTheLimitAndReportsIt) {
  WagonLimitPanel panel;
  int counterRefreshes = 0;
  int closes = 0;
  panel.links.refreshWagonCounter = [&] { ++counterRefreshes; };
  panel.links.closePanel = [&] { ++closes; };
  ASSERT_TRUE(panel.OnWatchAdsClicked());
  EXPECT_EQ(player->maxWagonCount, 10);  // nothing before the reward
  videos.Reward();
  EXPECT_EQ(player->maxWagonCount, 12);
  EXPECT_EQ(panel.CurrentLimit(), 12);
  EXPECT_EQ(counterRefreshes, 1);
  EXPECT_EQ(closes, 1);
  // The completed video is tracked before the new limit, and the list comparison fixes that order.
  EXPECT_EQ(tracking->calls, (std::vector<std::string>{"event reward_completed ad_position=add_wagon_limit",
                                                       "property wagon_max=12"}));
  EXPECT_EQ(player->watchedAdsCount, 1);
}

TEST_F(WagonLimitPanelTest, AnOfferThatAddsNothingIsNotPlayed) {
  // An increase of 0 would cost the player a video for nothing, so the click is refused before one
  // is requested.
  config->addWagonPerBuy = 0;
  WagonLimitPanel panel;
  EXPECT_FALSE(panel.OnWatchAdsClicked());
  EXPECT_EQ(videos.shown, 0);
  EXPECT_EQ(Errors("addWagonPerBuy"), 1u);
}

TEST_F(WagonLimitPanelTest, WithoutAVideoTheLimitStays) {
  videos.available = false;
  WagonLimitPanel panel;
  EXPECT_FALSE(panel.OnWatchAdsClicked());
  EXPECT_EQ(player->maxWagonCount, 10);
  EXPECT_TRUE(tracking->calls.empty());
}

// The reward may arrive when the panel is already destroyed. The new limit lives in the player
// profile, so it must still be applied, while the panel's links must not be called.
TEST_F(WagonLimitPanelTest, ARewardAfterThePanelIsGoneStillRaisesTheLimit) {
  {
    WagonLimitPanel panel;
    panel.links.closePanel = [] { FAIL() << "a gone panel is not closed again"; };
    ASSERT_TRUE(panel.OnWatchAdsClicked());
  }
  videos.Reward();
  EXPECT_EQ(player->maxWagonCount, 12);
  EXPECT_EQ(player->watchedAdsCount, 1);
}

}  // namespace

/*
 * Checks WagonLimitPanel, which raises the player's wagon limit in return for a rewarded video.
 * The fixture supplies the player, config, videos and tracking, which the panel finds without
 * being given them. A click only requests the video; videos.Reward() plays the later report, and
 * the tests compare the limit, links and tracking before and after it.
 */
#include "progression/wagon_limit_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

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
  // The order matters: the completed reward is tracked first, then the new limit, 10 + 2 = 12.
  EXPECT_EQ(tracking->calls, (std::vector<std::string>{"event reward_completed ad_position=add_wagon_limit",
                                                       "property wagon_max=12"}));
  EXPECT_EQ(player->watchedAdsCount, 1);
}

TEST_F(WagonLimitPanelTest, AnOfferThatAddsNothingIsNotPlayed) {
  // With nothing to gain the click must fail before a video is requested, so that nobody watches
  // one for no reward.
  config->addWagonPerBuy = 0;
  WagonLimitPanel panel;
  EXPECT_FALSE(panel.OnWatchAdsClicked());
  EXPECT_EQ(videos.shown, 0);
  EXPECT_EQ(Errors("addWagonPerBuy"), 1u);
}

// A limit of 2^31 - 1 (damaged or hostile) plus the offer overflowed as the panel opened.
TEST_F(WagonLimitPanelTest, AtTheCeilingTheOfferAddsNothingAndIsNotPlayed) {
  // One below the ceiling, the offer of 2 is cut to 1 and still plays. At or above it nothing is
  // added, and a larger stored limit is not lowered either, hence the std::max below. Two of the
  // three limits log the ceiling error.
  for (int limit :
       {PlayerProfile::MAX_WAGON_LIMIT - 1, PlayerProfile::MAX_WAGON_LIMIT, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(limit);
    player->maxWagonCount = limit;
    WagonLimitPanel panel;
    EXPECT_EQ(panel.CurrentLimit(), limit);
    EXPECT_EQ(panel.LimitAfterOffer(), std::max(limit, PlayerProfile::MAX_WAGON_LIMIT));
    const bool below = limit < PlayerProfile::MAX_WAGON_LIMIT;
    EXPECT_EQ(panel.OnWatchAdsClicked(), below);
    if (below) videos.Reward();
    EXPECT_EQ(player->maxWagonCount, std::max(limit, PlayerProfile::MAX_WAGON_LIMIT));
  }
  EXPECT_EQ(Errors("at its ceiling"), 2u);
}

TEST_F(WagonLimitPanelTest, WithoutAVideoTheLimitStays) {
  videos.available = false;
  WagonLimitPanel panel;
  EXPECT_FALSE(panel.OnWatchAdsClicked());
  EXPECT_EQ(player->maxWagonCount, 10);
  EXPECT_TRUE(tracking->calls.empty());
}

TEST_F(WagonLimitPanelTest, ARewardAfterThePanelIsGoneStillRaisesTheLimit) {
  {
    WagonLimitPanel panel;
    // The reward outlives the panel, so its callback must reach the player without using the
    // destroyed panel or its links.
    panel.links.closePanel = [] { FAIL() << "a gone panel is not closed again"; };
    ASSERT_TRUE(panel.OnWatchAdsClicked());
  }
  videos.Reward();
  EXPECT_EQ(player->maxWagonCount, 12);
  EXPECT_EQ(player->watchedAdsCount, 1);
}

}  // namespace

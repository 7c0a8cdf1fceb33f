// The game manager's ad listeners: analytics of full-screen ads and impressions, the watched-ads
// count on every closed rewarded video, from the first frame until the manager goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_test_support.h"
#include "profiles/player_profile.h"
#include "services/ads/ad_events.h"

namespace {

using Kestrel::Ads::AdsType;

class GameManagerAdsTest : public ::testing::Test, public app_test::AppWorld {
 protected:
  // Only the profiles are initialised, not the whole manager, so these tests also show that the ad
  // listeners don't depend on Initialize.
  void SetUp() override {
    gm = GameManager::Instance();
    player = std::make_shared<PlayerProfile>();
    gm->profiles.push_back(player);
    gm->InitProfiles();
    eng.Step(1.f / 60.f);  // the listeners come with the first frame
    // Drops whatever the set-up sent, so Events() holds only what the test itself causes.
    tracking->calls.clear();
  }
  // Trigger calls the listeners directly: the tests read the outcome straight after it, with no
  // frame between.
  static void Start(AdsType type) {
    Kestrel::Ads::AdsStartEvent e;
    e.adsType = type;
    e.Trigger();
  }
  static void Close(AdsType type) {
    Kestrel::Ads::AdsCloseEvent e;
    e.adsType = type;
    e.Trigger();
  }
  // Keeps the text of each call and drops the recorded world state.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& c : tracking->calls) out.push_back(c.what);
    return out;
  }

  GameManager* gm = nullptr;
  std::shared_ptr<PlayerProfile> player;
};

TEST_F(GameManagerAdsTest, FullScreenStartsAreTrackedByKind) {
  // Five starts give three events, in the order they were raised; the banner and the MRec are not
  // full-screen and send nothing.
  for (AdsType t : {AdsType::Interstitial, AdsType::Rewarded, AdsType::AppOpen, AdsType::Banner, AdsType::MRec}) {
    Start(t);
  }
  EXPECT_EQ(Events(), (std::vector<std::string>{"event interstitial_watched", "event reward_watched",
                                                "event openapp_ads_watched"}));
}

TEST_F(GameManagerAdsTest, OnlyAClosedRewardedVideoCountsAsWatched) {
  // Compared with the count after loading, so the test doesn't rest on where a new profile begins.
  const int before = player->watchedAdsCount;
  for (AdsType t : {AdsType::Interstitial, AdsType::AppOpen, AdsType::Rewarded, AdsType::Banner}) Close(t);
  EXPECT_EQ(player->watchedAdsCount, before + 1);
  // Closing changes the profile but sends no tracking; the events belong to the start.
  EXPECT_TRUE(Events().empty());
}

TEST_F(GameManagerAdsTest, AnImpressionSendsItsParametersInOrderWithTheValueAsANumber) {
  Kestrel::Ads::AdsRevPaidEvent e;
  e.adFormat = "REWARDED";
  e.adPlatform = "AppLovin";
  e.adSource = "House";
  e.adUnitId = "house-rewarded";
  // The placement must not turn up in the expected text.
  e.adPlacement = "ignored";
  e.currency = "USD";
  e.value = 0.0125;
  e.Trigger();
  // A zero value is still sent, as value=0, and not left out.
  e.value = 0;
  e.Trigger();
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "event ad_impression ad_format=REWARDED ad_platform=AppLovin ad_source=House "
                          "ad_unit_name=house-rewarded value=0.0125 currency=USD",
                          "event ad_impression ad_format=REWARDED ad_platform=AppLovin ad_source=House "
                          "ad_unit_name=house-rewarded value=0 currency=USD"}));
}

TEST_F(GameManagerAdsTest, NothingIsHeardOnceTheManagerIsGone) {
  eng.Destroy(&gm->GetGameObject());
  // Carries out the destruction now, without a frame. After this line gm must not be used.
  eng.FlushDestroyed();
  Start(AdsType::Rewarded);
  Close(AdsType::Rewarded);
  // The recorder belongs to the engine's services and outlives the manager, so it can still be
  // read. With the manager there, the rewarded start would have left one event.
  EXPECT_TRUE(Events().empty());
}

}  // namespace

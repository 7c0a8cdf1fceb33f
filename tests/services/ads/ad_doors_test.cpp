// The rewarded-video and interstitial doors, as every feature calls them before and after an ad
// layer fills them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/ads/interstitial.h"
#include "services/ads/rewarded_video.h"

namespace {

using Kestrel::Ads::Interstitial;
using Kestrel::Ads::RewardedVideo;

// A door is looked up by engine through Of, so a new engine for each test also means new, unset
// doors.
class AdDoorsTest : public ::testing::Test {
 protected:
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  std::size_t Logged(engine::LogLevel level, std::string_view text) { return eng.GetLog().Count(level, text); }
};

TEST_F(AdDoorsTest, AnUnsetRewardedDoorOffersNothingAndGrantsNothing) {
  // Of returns a reference to the engine's door, so the hooks set through it are those that every
  // other caller of Of(eng) will meet.
  RewardedVideo& video = RewardedVideo::Of(eng);
  EXPECT_FALSE(video.IsAvailable());
  video.isAvailable = [] { return true; };
  EXPECT_FALSE(video.IsAvailable()) << "a readiness answer without a way to show is no video";
  int rewards = 0;
  EXPECT_FALSE(video.Show("WinPanel", [&rewards] { ++rewards; }));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Logged(engine::LogLevel::Error, "WinPanel : no rewarded video can be shown"), 1u);
}

TEST_F(AdDoorsTest, TheAdLayerAnswersWhetherAVideoIsReady) {
  RewardedVideo& video = RewardedVideo::Of(eng);
  int shows = 0;
  std::vector<RewardedVideo::RewardCallback> pending;
  video.show = [&](RewardedVideo::RewardCallback earned) {
    ++shows;
    pending.push_back(std::move(earned));
    return true;
  };
  EXPECT_TRUE(video.IsAvailable()) << "a layer that gives no readiness answer is taken as ready";

  bool ready = false;
  // The flag is captured by reference, so the answer can change between calls. The door has to ask
  // again each time; a remembered answer would fail once ready turns true.
  video.isAvailable = [&ready] { return ready; };
  int rewards = 0;
  EXPECT_FALSE(video.IsAvailable());
  EXPECT_FALSE(video.Show("ButtonUpgrade", [&rewards] { ++rewards; }));
  EXPECT_EQ(shows, 0) << "nothing is asked of a layer that has no video ready";
  EXPECT_EQ(Logged(engine::LogLevel::Error, "ButtonUpgrade : no rewarded video is ready"), 1u);

  ready = true;
  EXPECT_TRUE(video.IsAvailable());
  EXPECT_TRUE(video.Show("ButtonUpgrade", [&rewards] { ++rewards; }));
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(rewards, 0) << "the reward waits for the layer's report";
  ASSERT_EQ(pending.size(), 1u);
  // Plays the layer's report that the video was watched to the point of reward; only now may the
  // feature's callback run.
  pending.front()();
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdDoorsTest, AnUnsetInterstitialDoorContinuesAtOnceExactlyOnce) {
  int continued = 0;
  // With no ad layer the continuation runs inside Show, so that a game waiting on it never stalls.
  Interstitial::Of(eng).Show("lose_retry", [&continued] { ++continued; });
  EXPECT_EQ(continued, 1) << "before the call returns";
  // A frame passes to show that the continuation was not also queued for later.
  eng.Step(0.1f);
  EXPECT_EQ(continued, 1);
  Interstitial::Of(eng).Show("booster_closed", nullptr);  // nothing to continue: no harm
  EXPECT_EQ(continued, 1);
}

TEST_F(AdDoorsTest, ASetInterstitialDoorContinuesWhenTheAdLayerReportsAndOnlyOnce) {
  Interstitial& door = Interstitial::Of(eng);
  std::vector<std::string> placements;
  std::function<void()> close;
  door.show = [&](std::string_view placement, Interstitial::Continuation onClosed) {
    // The placement is a view, so it is copied into a string to stay valid after the call. The
    // close callback is kept to be played by hand.
    placements.emplace_back(placement);
    close = std::move(onClosed);
  };
  int continued = 0;
  door.Show("lose_retry", [&continued] { ++continued; });
  EXPECT_EQ(placements, std::vector<std::string>{"lose_retry"});
  EXPECT_EQ(continued, 0) << "the ad is on screen";
  ASSERT_TRUE(close);
  close();
  EXPECT_EQ(continued, 1);
  // Calling a std::function does not use it up, and the test's own continuation counts every run.
  // The guard against the second run must therefore be in the callback that the door handed to the
  // layer.
  close();  // a close and a display failure, both reported
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(Logged(engine::LogLevel::Warning, "Interstitial at lose_retry : closed again"), 1u);

  // Without a continuation the layer's report is still taken once, quietly.
  door.Show("booster_closed", nullptr);
  // This close belongs to the second show, which replaced the stored callback. It is a first
  // close, so the warning count stays at 1 from before.
  close();
  EXPECT_EQ(Logged(engine::LogLevel::Warning, "closed again"), 1u);
}

TEST_F(AdDoorsTest, EachEngineHasItsOwnDoors) {
  RewardedVideo::Of(eng).show = [](RewardedVideo::RewardCallback) { return true; };
  Interstitial::Of(eng).show = [](std::string_view, Interstitial::Continuation) {};
  // Both engines are alive at once here. The hooks set on the first must not appear on the second,
  // whose interstitial still continues immediately.
  engine::Engine other{engine::EngineOptions{.seed = 2, .consoleLog = false, .clock = nullptr}};
  EXPECT_FALSE(RewardedVideo::Of(other).IsAvailable());
  int continued = 0;
  Interstitial::Of(other).Show("lose_retry", [&continued] { ++continued; });
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(RewardedVideo::Of(eng).IsAvailable());
}

}  // namespace

namespace {

// The player hears of every request that finds no video: unset, not ready, refused by the layer,
// or reported by a feature that asked first.
TEST(AdDoorsUnavailable, EveryRequestWithoutAVideoIsReportedOnce) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  Kestrel::Ads::RewardedVideo& video = Kestrel::Ads::RewardedVideo::Of(eng);
  std::vector<std::string> told;
  // Collects the feature name given with each failed request, in order.
  video.onUnavailable = [&told](std::string_view feature) { told.emplace_back(feature); };
  // No show hook is set yet.
  EXPECT_FALSE(video.Show("A", [] {}));
  bool ready = false, refuses = true;
  video.show = [&refuses](Kestrel::Ads::RewardedVideo::RewardCallback) { return !refuses; };
  video.isAvailable = [&ready] { return ready; };
  // A show hook exists, but the layer says that no video is ready.
  EXPECT_FALSE(video.Show("B", [] {}));
  ready = true;
  // The layer claims to be ready and then refuses, which is known only from the false that show
  // returns. This has to be reported as well.
  EXPECT_FALSE(video.Show("C", [] {}));
  refuses = false;
  EXPECT_TRUE(video.Show("D", [] {}));
  // For a feature that checked availability itself and so never called Show. D is absent from the
  // list because its video was shown.
  video.ReportUnavailable("E");
  EXPECT_EQ(told, (std::vector<std::string>{"A", "B", "C", "E"}));
}

}  // namespace

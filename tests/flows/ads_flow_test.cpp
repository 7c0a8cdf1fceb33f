// The game with its ads, headless, through the buttons a player presses: the lose screen's retry
// behind a house interstitial, the win screen's x3 behind a rewarded house video (paid only after
// its countdown, nothing for a skip, game time standing still), and no fill at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/stage_database.h"
#include "engine/clock.h"
#include "engine/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profiles/shop_profile.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_settings.h"
#include "services/ads/interstitial.h"
#include "ui/register_ads.h"
#include "ui/screens/main/main_screen.h"
#include "ui/screens/results/lose_panel.h"
#include "ui/screens/results/result_screens.h"
#include "ui/screens/results/win_panel.h"
#include "ui/screens/screens_test_support.h"
#include "ui/tooltip/float_text_tooltip.h"

namespace {

using screens_test::FRAME;

// Returns the first gold entry of a reward list, or zero when it has none, so callers can do sums
// with the result either way.
engine::BigInteger GoldOf(const LevelRewardList& rewards) {
  for (const auto& [type, amount] : rewards) {
    if (type == ItemType::Gold) return amount;
  }
  return engine::BigInteger(0);
}

// A screen world with the house ad module registered and a clock that moves only when a test moves
// it. Calls go in order: Start builds the game and begins the first battle, then a helper brings
// it to the result a test needs. Start and the helpers use ASSERT, which leaves only the function
// it is in, so callers check HasFatalFailure after each one.
class AdsWorld : public screens_test::ScreenWorld {
 public:
  AdsWorld() {
    auto c = std::make_unique<engine::FakeClock>(engine::SystemTime(std::chrono::sys_days{std::chrono::year{2025} / 3 / 3}));
    // The engine takes ownership on the next line. The plain pointer is kept so that tests can
    // advance the clock, and it must not be used once the engine drops it.
    clock = c.get();
    eng.SetClock(std::move(c));
  }

  // The game's start-up as far as ads go, the screens, then the first battle.
  void Start(const nlohmann::json& house, const std::function<void()>& setUp = {}) {
    // The screens are chosen before Prepare reads them, the ads are registered before the battle
    // starts, and setUp runs just before Play so that its changes to levels, config or profiles
    // apply to the first battle.
    screens = {.main = true, .results = true};
    Prepare();
    if (::testing::Test::HasFatalFailure()) return;
    nlohmann::json ads{{"module", "house"},
                       {"sdk_key", "k"},
                       {"check_load_interval_seconds", 0.5},
                       {"unit_ids",
                        {{"banner", "b"}, {"interstitial", "i"}, {"rewarded", "r"}, {"app_open", "o"}, {"mrec", "m"}}},
                       {"house", {{"fill_rate", 1}, {"load_latency_ms", 0}, {"seed", 5}}}};
    // The caller's keys replace the defaults above: {"fill_rate": 0} turns off the fill but keeps
    // the latency and the seed.
    ads["house"].merge_patch(house);
    RegisterAds(eng, engine::Settings::FromJson(nlohmann::json{{"ads", ads}}));
    manager = Kestrel::Ads::AdManager::Of(eng);
    ASSERT_NE(manager, nullptr);
    // What the bootstrap does with the ad service.
    Kestrel::Ads::IAdsInitializer& service = *app::AppServices::Of(eng).ads;
    service.SetCheckLoadAds(false);
    service.Initialize(nullptr);
    service.ApplyAdSettings(Kestrel::Ads::AdSettings::FromGameConfig(*config));
    if (setUp) setUp();
    Play();
  }

  // Rounds to whole frames at 60 a second: 1.1 s gives 66 frames. It counts frames and not game
  // time, so it also works while an ad holds the game still.
  void Seconds(double realSeconds) { Frames(static_cast<int>(realSeconds * 60 + 0.5)); }

  void WinLevel() {
    // The guard turns a battle that never ends into a failed assertion below instead of a test
    // that hangs.
    for (int guard = 0; controller->state == GameState::Battle && guard < 3000; ++guard) {
      for (Soldier* s : LiveNormalZombies()) {
        // Any kill can reach the target and end the battle, so the state is checked again before
        // the next one.
        if (controller->state == GameState::Battle) Kill(s);
      }
      eng.Step(FRAME);
    }
    ASSERT_EQ(controller->state, GameState::GameOver);
  }

  // Level 1-1 with a kill target of 3, won; its win screen shown.
  void WinAThreeKillLevelAndOpenTheWinScreen() {
    Start({}, [this] { Level(1, 1).targetEnemyKill = 3; });
    if (::testing::Test::HasFatalFailure()) return;
    WinLevel();
    if (::testing::Test::HasFatalFailure()) return;
    // The win panel appears after a wait of its own. The extra 0.4 s leaves time for it to show
    // and be pressable.
    Advance(WinPanel::WAIT_TIME + 0.4);
  }

  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (FloatTextTooltip* t : eng.FindObjectsOfType<FloatTextTooltip>()) {
      // Inactive toasts are left out, so the list holds what a player can read at this moment.
      if (t->GetGameObject().ActiveInHierarchy()) out.push_back(t->GetText()->GetText());
    }
    return out;
  }

  std::size_t Logged(engine::LogLevel level, const std::string& text) { return eng.GetLog().Count(level, text); }

  engine::FakeClock* clock = nullptr;
  // Null until Start has registered the ads.
  Kestrel::Ads::AdManager* manager = nullptr;
};

TEST(AdsFlow, TheLoseScreensRetryGoesThroughAHouseInterstitialAndRunsOnce) {
  AdsWorld w;
  // Nobody has to lose on purpose: with a limit of 3 s the level times out by itself.
  w.Start({}, [&w] { w.Level(1, 1).timeOut = 3; });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // A loaded ad is a precondition. Without it the retry could go straight through and the test
  // would prove nothing about waiting.
  ASSERT_TRUE(w.manager->IsInterstitalAdsLoaded());
  for (int i = 0; w.controller->state != GameState::GameOver && i < 600; ++i) w.eng.Step(FRAME);
  ASSERT_EQ(w.controller->state, GameState::GameOver);
  w.clock->Advance(std::chrono::seconds(31));  // past the interstitial gap
  w.Advance(LosePanel::WAIT_TIME + 0.3);
  ASSERT_TRUE(w.driver.IsVisible("LosePanel"));
  // The baseline for the count at the end: one battle so far, and exactly one more after the
  // retry.
  ASSERT_EQ(w.Logged(engine::LogLevel::Info, "Battle started"), 1u);

  ASSERT_TRUE(w.Press("ButtonRetry"));
  EXPECT_TRUE(w.driver.IsVisible("HouseAdFullScreen"));
  EXPECT_EQ(w.driver.TextOf("HouseAdCountdown"), "Close in 5");
  EXPECT_FALSE(w.Press("ButtonRetry")) << "the ad covers the lose screen";
  // Still inside the five-second countdown, so neither the retry nor the close button may work
  // yet.
  w.Seconds(4.5);
  EXPECT_EQ(w.controller->state, GameState::GameOver) << "the retry waits for the ad";
  EXPECT_FALSE(w.Press("HouseAdClose"));
  // 4.5 + 0.6 = 5.1 s, just past the countdown.
  w.Seconds(0.6);
  ASSERT_TRUE(w.Press("HouseAdClose"));
  w.Frames(2);
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  // Less than the 3 s the level lasts: the retried battle is running.
  w.Advance(2);
  EXPECT_FALSE(w.driver.IsVisible("LosePanel"));
  EXPECT_EQ(w.controller->state, GameState::Battle);
  // Counting the log lines catches a retry that runs twice, which the battle state alone would not
  // show.
  EXPECT_EQ(w.Logged(engine::LogLevel::Info, "Battle started"), 2u) << "the retry ran once";
  EXPECT_EQ(w.tracking->Starting("event interstitial_watched").size(), 1u);
}

TEST(AdsFlow, TheWinScreensX3PaysOnlyAfterTheRewardedCountdownWhileGameTimeStandsStill) {
  AdsWorld w;
  w.WinAThreeKillLevelAndOpenTheWinScreen();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const engine::BigInteger reward = GoldOf(w.stages->GetLevelReward(1, 1));
  // Gold and the ad count are read before the button is pressed, so the checks below measure the
  // video's effect alone.
  const engine::BigInteger gold = w.player->currentGold;
  const int watched = w.player->watchedAdsCount;

  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  ASSERT_TRUE(w.driver.IsVisible("HouseAdFullScreen"));
  EXPECT_EQ(w.driver.TextOf("HouseAdCountdown"), "Reward in 15 s");
  const double gameTime = w.eng.GetTime().TimeSinceStart();
  // One second short of the 15 s countdown.
  w.Seconds(14);
  EXPECT_EQ(w.player->currentGold, gold) << "nothing before the countdown ends";
  // Exact equality is meant: even one frame of game time behind the ad would fail.
  EXPECT_EQ(w.eng.GetTime().TimeSinceStart(), gameTime) << "game time stands still under the video";
  EXPECT_FALSE(w.Press("ButtonContinue")) << "the win screen cannot be pressed behind the ad";
  w.Seconds(1.1);
  EXPECT_EQ(w.driver.TextOf("HouseAdCountdown"), "Reward granted");
  ASSERT_TRUE(w.Press("HouseAdClose"));
  w.Frames(2);
  // The button adds two further shares of the level's gold: for a reward of 100 the purse grows by
  // 200.
  EXPECT_EQ(w.player->currentGold - gold, reward * 2);
  // One from the win screen's reward, one from the game manager hearing the video close.
  EXPECT_EQ(w.player->watchedAdsCount, watched + 2);
  EXPECT_EQ(w.tracking->Starting("event reward_watched").size(), 1u);
  EXPECT_EQ(w.tracking->Starting("event reward_completed").size(), 1u);
  EXPECT_EQ(w.tracking->Starting("event ad_impression ad_format=REWARDED ad_platform=AppLovin ad_source=House").size(),
            1u);
  // Game time has to move again after the close, or the game would stay frozen behind a closed ad.
  EXPECT_GT(w.eng.GetTime().TimeSinceStart(), gameTime);
}

TEST(AdsFlow, ASkippedVideoPaysNothingAndContinueStillWorks) {
  AdsWorld w;
  w.WinAThreeKillLevelAndOpenTheWinScreen();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const engine::BigInteger gold = w.player->currentGold;
  const int watched = w.player->watchedAdsCount;
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  w.Seconds(3);
  ASSERT_TRUE(w.Press("HouseAdSkip"));
  EXPECT_EQ(w.driver.TextOf("HouseAdSkipQuestion"), "Close and lose the reward?");
  ASSERT_TRUE(w.Press("HouseAdSkipConfirmClose"));
  // Longer than the whole 15 s countdown, so a reward that was still ticking after the skip would
  // show up here.
  w.Seconds(20);
  EXPECT_EQ(w.player->currentGold, gold);
  EXPECT_TRUE(w.tracking->Starting("event reward_completed").empty());
  EXPECT_EQ(w.player->watchedAdsCount, watched + 1) << "a closed rewarded video counts, as the game manager hears it";
  ASSERT_TRUE(w.Press("ButtonContinue"));
  // Waits for the next battle with a limit of 300 frames. If it never starts, the level check that
  // follows fails.
  for (int i = 0; w.controller->state != GameState::Battle && i < 300; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(w.controller->curLevel.level, 2);
}

TEST(AdsFlow, TheLevelTimerStandsStillBehindARewardedVideo) {
  AdsWorld w;
  // Long enough that the timer cannot run out during the test and end the battle for another
  // reason.
  w.Start({}, [&w] { w.Level(1, 1).timeOut = 60; });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The timer must be running beforehand, or standing still behind the ad would mean nothing.
  ASSERT_TRUE(w.Running(w.controller->levelCountDown));
  ASSERT_TRUE(w.Press("ButtonWagon"));
  // Half a second for the wagon view to open before its offer is pressed.
  w.Frames(30);
  ASSERT_TRUE(w.Press("ButtonWatchAdsWagonLimit"));
  ASSERT_TRUE(w.driver.IsVisible("HouseAdFullScreen"));
  const int shown = w.controller->levelCountDown->Current();
  // Both the shown number and the timer behind it are compared: the number alone could hide up to
  // a second of drift.
  const float timer = w.controller->levelCountDown->Timer();
  w.Seconds(10);
  EXPECT_EQ(w.controller->levelCountDown->Current(), shown);
  EXPECT_EQ(w.controller->levelCountDown->Timer(), timer);
  EXPECT_EQ(w.controller->state, GameState::Battle);
  ASSERT_TRUE(w.Press("HouseAdSkip"));
  ASSERT_TRUE(w.Press("HouseAdSkipConfirmClose"));
  w.Seconds(2);
  EXPECT_LT(w.controller->levelCountDown->Current(), shown) << "the timer runs again once the ad is gone";
}

TEST(AdsFlow, WithNoFillTheVideoOffersBuyNothingAndSayWhy) {
  AdsWorld w;
  // The refused offers log this error on purpose, so it is declared before anything runs.
  w.expectedErrors = {"no rewarded video is ready"};
  w.Start({{"fill_rate", 0}}, [&w] {
    // A small kill target lets the same world go on to the win screen and try the second video
    // offer there.
    w.Level(1, 1).targetEnemyKill = 3;
    w.config->stageShowBuyUpgradeAdsBtn = 1;
    w.config->showBuyUpgradeAdsBtn = true;
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The player spends every coin: the card offers the wagon for a video instead.
  ASSERT_TRUE(w.player->ConsumeGold(w.player->currentGold));
  w.Seconds(2);
  EXPECT_FALSE(w.manager->IsRewardedVideoAvailable());
  const int wagons = w.controller->WagonCount();
  ASSERT_TRUE(w.Press("ButtonBuyWagon"));
  w.Frames(2);
  EXPECT_EQ(w.controller->WagonCount(), wagons);
  // The whole list is compared, so a second toast or a different one also fails.
  EXPECT_EQ(w.Toasts(), std::vector<std::string>{std::string(NO_VIDEO_TOAST)});
  EXPECT_FALSE(w.driver.IsVisible("HouseAdFullScreen"));

  w.WinLevel();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.Advance(WinPanel::WAIT_TIME + 0.4);
  const engine::BigInteger gold = w.player->currentGold;
  // Counts this message alone, since the win screen may have other toasts up at the same time.
  auto noVideoToasts = [&w] {
    const std::vector<std::string> toasts = w.Toasts();
    return std::count(toasts.begin(), toasts.end(), std::string(NO_VIDEO_TOAST));
  };
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  w.Frames(2);
  EXPECT_FALSE(w.driver.IsVisible("HouseAdFullScreen"));
  EXPECT_EQ(w.player->currentGold, gold);
  // Said once on screen: a refusal repeated while its toast still shows renews that toast.
  EXPECT_EQ(noVideoToasts(), 1);
  // Continue must stay usable after the refusal, or the player would be stuck on the win screen.
  EXPECT_TRUE(w.driver.IsInteractable("ButtonContinue"));
}

TEST(AdsFlow, APlayerWhoOwnsNoAdsSeesNoAdAndGetsEveryVideoAtOnce) {
  AdsWorld w;
  w.Start({}, [&w] {
    w.Level(1, 1).targetEnemyKill = 3;
    // Set before Play, so the ownership is already known when the first battle applies its ad
    // switches.
    w.gm->GetProfile<ShopProfile>()->isNoAds = true;
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_TRUE(w.manager->noAds);
  EXPECT_FALSE(w.manager->adsConfig.shouldShowBanner);
  w.Seconds(2);
  EXPECT_FALSE(w.driver.IsVisible("HouseAdBanner"));
  // The battle turns the interstitial switch back on by stage; no-ads still keeps them away.
  w.clock->Advance(std::chrono::seconds(31));
  // An interstitial is ready and the time gap has passed, so owning no-ads is the one thing left
  // that can hold it back.
  ASSERT_TRUE(w.manager->IsInterstitalAdsLoaded());
  int continued = 0;
  Kestrel::Ads::Interstitial::Of(w.eng).Show("test", [&continued] { ++continued; });
  // No frame is stepped in between: the continuation runs inside Show itself, and exactly once.
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(w.driver.IsVisible("HouseAdFullScreen"));
  w.WinLevel();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.Advance(WinPanel::WAIT_TIME + 0.4);
  const engine::BigInteger gold = w.player->currentGold;
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  EXPECT_FALSE(w.driver.IsVisible("HouseAdFullScreen"));
  // The same payment as for a watched video, but granted within the press, with no countdown and
  // no frame in between.
  EXPECT_EQ(w.player->currentGold - gold, GoldOf(w.stages->GetLevelReward(1, 1)) * 2);
  EXPECT_TRUE(w.tracking->Starting("event reward_watched").empty()) << "no video played";
}

}  // namespace

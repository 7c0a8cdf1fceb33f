/*
 * Runs the splash scene on the shipped data and follows it into gameplay. Progress depends on two
 * things, the loading time and the end of start-up, and the tests hold back the second by delaying
 * the ads report. They also check when the manager starts to save, since it is initialized on the
 * splash but counts as playing only in the gameplay scene.
 */
#include "app/splash_scene.h"

#include <gtest/gtest.h>

#include "app/game_bootstrap.h"
#include "app/service_manager.h"
#include "app_test_support.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"

using app_test::AppWorld;
using app_test::ManualAds;

namespace {

class SplashSceneTest : public ::testing::Test, public AppWorld {
 protected:
  // The real scenes on the shipped data, remote fetching off, ads under the test's control.
  void LoadSplash(float loadingTime) {
    app::StartupData d = Shipped();
    app::StartupContext context;
    context.data = d.data;
    context.remoteConfigData = *d.remoteConfigData;
    context.settings = engine::Settings::FromJson({{"log_level", "info"}});
    context.loadingTime = loadingTime;
    app::RegisterAppScenes(eng, std::move(context));
    // The scenes must have been registered above, as loading goes by name.
    ASSERT_NE(eng.LoadScene(std::string(app::SPLASH_SCENE)), nullptr);
    auto* splash = eng.FindObjectOfType<SplashScene>();
    ASSERT_NE(splash, nullptr);
    slider = splash->progressSlider.Get();
    group = splash->canvasGroup.Get();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(group, nullptr);
  }

  void Run(double seconds) { eng.Run(seconds, 1 / 60.f); }
  // Goes by the active scene. GameManager::isInGameplay is a separate state that is checked one
  // frame after the change of scene.
  bool InGameplay() { return eng.ActiveScene().Name() == app::GAMEPLAY_SCENE; }

  // Both point into the splash scene, so use them only until gameplay replaces it.
  engine::Slider* slider = nullptr;
  engine::CanvasGroup* group = nullptr;
};

TEST_F(SplashSceneTest, ProgressWaitsForStartUpThenHandsOverToGameplay) {
  ManualAds& ads = UseManualAds();
  LoadSplash(1.0f);
  eng.Step(1 / 60.f);
  EXPECT_NEAR(slider->Value(), 0.1f, 0.05f);
  // This passes the 1 s loading time, yet the bar stops at 0.9: the last tenth is kept for the end
  // of start-up.
  Run(1.1);
  EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
  // Start-up is not finished (ads not reported): the bar holds at 0.9 however long it takes.
  Run(5);
  EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
  EXPECT_FALSE(InGameplay());
  EXPECT_FALSE(GameManager::Instance()->isInGameplay);

  ads.Report();
  // After the report the bar is between 0.9 and 1 at 0.3 s, full with the fade begun at 0.6 s, and
  // gameplay is active by 1.0 s. The event is sent with the change of scene, not when the bar
  // fills.
  Run(0.3);
  EXPECT_GT(slider->Value(), 0.9f);
  EXPECT_LT(slider->Value(), 1.0f);
  Run(0.3);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  EXPECT_LT(group->Alpha(), 1.f);
  EXPECT_EQ(tracking->Count("event enter_game"), 0);
  Run(0.4);
  ASSERT_TRUE(InGameplay());
  EXPECT_EQ(eng.GetSceneByName(app::SPLASH_SCENE), nullptr) << "the splash scene was replaced";
  EXPECT_EQ(tracking->Count("event enter_game"), 1);

  // The gameplay scene holds its ServiceManager; gameplay begins on its first frame.
  ServiceManager* services = ServiceManager::Instance();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(services->GetGameObject().GetScene(), &eng.ActiveScene());
  eng.Step(1 / 60.f);
  EXPECT_TRUE(GameManager::Instance()->isInGameplay);
  // Kept across the load.
  EXPECT_NE(eng.FindObjectOfType<GameBootstrap>(), nullptr);
  Run(2);
  EXPECT_EQ(tracking->Count("event enter_game"), 1);
}

TEST_F(SplashSceneTest, PauseOnTheSplashSavesNothingAndPauseInGameplaySaves) {
  std::vector<std::string> journal;
  auto profile = std::make_shared<app_test::CounterProfile>("p", &journal);
  // Set before the scene loads, so that start-up loads this profile.
  GameManager::Instance()->profiles = {profile};
  LoadSplash(0.5f);
  Run(0.3);
  // After 0.3 s of a 0.5 s loading time the manager is ready but play has not begun, the state in
  // which pause and quit must not save.
  ASSERT_TRUE(GameManager::Instance()->isInitialized);
  GameManager::Instance()->OnApplicationPause(true);
  GameManager::Instance()->OnApplicationQuit();
  EXPECT_EQ(journal, std::vector<std::string>{"load p"});

  // UseManualAds was not called here, so start-up finishes without a report.
  Run(2);
  ASSERT_TRUE(GameManager::Instance()->isInGameplay);
  profile->value = 5;
  GameManager::Instance()->OnApplicationPause(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"load p", "save p"}));
  EXPECT_EQ(eng.Prefs()->GetInt("p"), 5);
  EXPECT_FALSE(eng.Prefs()->HasUnflushedChanges());
  EXPECT_EQ(notifications->scheduled, 1);
}

}  // namespace

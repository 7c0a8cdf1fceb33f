#include "services/remote_config/remote_config_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "services/remote_config/remote_config_fixture.h"

using rc::RemoteFetchStatus;

namespace {

using RemoteConfigManagerTest = RemoteConfigTest;

TEST_F(RemoteConfigManagerTest, IsAPersistentSingletonMadeFromItsTemplate) {
  rc::RemoteConfigManager* m = rc::RemoteConfigManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(rc::RemoteConfigManager::Instance(), m);
  EXPECT_EQ(m->GetGameObject().GetScene(), &eng.PersistentScene());
  EXPECT_EQ(m->FetchStatus(), RemoteFetchStatus::NotFetch);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(RemoteConfigManagerTest, FetchingOffAnswersDefaultsAtOnceAndRaisesOnTheNextFrame) {
  auto& m = Manager(SampleData(false));
  m.Initialize(RemoteSettings("http://127.0.0.1:1/never-asked"));
  EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::FetchFinish);
  EXPECT_EQ(m.GetInt("inter_ads_interval"), 30);
  EXPECT_TRUE(m.GetBool("show_mrec"));
  EXPECT_EQ(m.GetString("time_end_christmas_event"), "01/10/2027 23:59:59");
  EXPECT_EQ(fetchedCount, 0) << "raised before Initialize() returned to its caller";
  StepFrames(1);
  EXPECT_EQ(fetchedCount, 1);
  EXPECT_FALSE(lastSuccess);
  StepFrames(30);
  EXPECT_EQ(fetchedCount, 1);
  EXPECT_EQ(m.RemoteConfigModule(), nullptr);
  EXPECT_FALSE(m.IsInternetReachable());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(RemoteConfigManagerTest, InitializeDuringAFrameRaisesOnTheFollowingFrame) {
  auto& m = Manager(SampleData(false));
  int framesSeen = 0;
  int countAtEndOfFirstFrame = -1;
  eng.AddFrameHook(engine::FramePhase::Update, [&] {
    if (++framesSeen == 1) m.Initialize();
  }, -100);
  eng.AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
    if (framesSeen == 1) countAtEndOfFirstFrame = fetchedCount;
  });
  StepFrames(1);
  EXPECT_EQ(countAtEndOfFirstFrame, 0);
  StepFrames(1);
  EXPECT_EQ(fetchedCount, 1);
}

TEST_F(RemoteConfigManagerTest, NoAddressConfiguredMeansFetchingOff) {
  auto& m = Manager(SampleData(true));
  m.Initialize(RemoteSettings(""));
  EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::FetchFinish);
  EXPECT_EQ(m.RemoteConfigModule(), nullptr);
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "no address configured"));
  StepFrames(3);
  EXPECT_EQ(fetchedCount, 1);
  EXPECT_FALSE(lastSuccess);
  EXPECT_EQ(m.GetInt("max_wagon_count"), 10);
}

TEST_F(RemoteConfigManagerTest, AddressesOtherThanHttpAreRefusedAndNothingIsFetched) {
  for (const char* url : {"ftp://127.0.0.1/config.json", "file:///etc/passwd", "127.0.0.1:8080/config.json",
                          "gopher://example.com/", "https://", "http://exa mple.com/"}) {
    engine::Engine local{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    rc::RemoteConfigManager::RegisterTemplate(local.GetResources());
    int count = 0;
    bool success = true;
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<rc::RemoteConfigFetched>(
        &count, [&](rc::RemoteConfigFetched& e) {
          ++count;
          success = e.IsSuccess();
        });
    auto* m = rc::RemoteConfigManager::Instance();
    m->remoteConfigData = SampleData(true);
    m->Initialize(RemoteSettings(url));
    EXPECT_EQ(m->FetchStatus(), RemoteFetchStatus::FetchFinish) << url;
    EXPECT_EQ(m->RemoteConfigModule(), nullptr) << url;
    EXPECT_TRUE(local.GetLog().Contains(engine::LogLevel::Error, "REMOTE CONFIG : refusing the address")) << url;
    for (int i = 0; i < 5; ++i) local.Step(1 / 60.f);
    EXPECT_EQ(count, 1) << url;
    EXPECT_FALSE(success) << url;
    EXPECT_EQ(m->GetInt("inter_ads_interval"), 30) << url;
  }
}

TEST_F(RemoteConfigManagerTest, RefusedAddressIsLoggedWithoutItsCredentials) {
  auto& m = Manager(SampleData(true));
  m.Initialize(RemoteSettings("ftp://user:secret@example.com/config.json?token=abc"));
  bool leaked = false;
  for (const auto& r : eng.GetLog().Records()) {
    leaked = leaked || r.text.find("secret") != std::string::npos || r.text.find("token") != std::string::npos;
  }
  EXPECT_FALSE(leaked);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "ftp://example.com/config.json"));
}

TEST_F(RemoteConfigManagerTest, SecondInitializeRaisesNothingMore) {
  auto& m = Manager(SampleData(false));
  m.Initialize();
  m.Initialize();
  StepFrames(5);
  m.Initialize();
  m.OnRemoteConfigFetched(true);
  StepFrames(5);
  EXPECT_EQ(fetchedCount, 1);
  EXPECT_FALSE(lastSuccess);
}

TEST_F(RemoteConfigManagerTest, MissingKeysAndWrongGettersLogAndYieldTheSafeValue) {
  auto& m = Manager(SampleData(false));
  m.Initialize();
  eng.GetLog().ClearRecords();
  EXPECT_EQ(m.GetInt("nope"), 0);
  EXPECT_FALSE(m.GetBool("nope_flag"));
  EXPECT_EQ(m.GetString("nope_text"), "");
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : nope"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : nope_flag"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : nope_text"));
  EXPECT_EQ(Errors(), 3u);
  // Read with the getter of another type: an error, not a reinterpretation.
  EXPECT_EQ(m.GetInt("show_mrec"), 0);
  EXPECT_FALSE(m.GetBool("inter_ads_interval"));
  EXPECT_EQ(m.GetString("max_wagon_count"), "");
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "parameter show_mrec is not declared as INT"));
  EXPECT_EQ(Errors(), 6u);
}

TEST_F(RemoteConfigManagerTest, LettersShippedAsIntDefaultReadAsZeroWithTheMissingKeyError) {
  rc::RemoteConfigData data = SampleData(false);
  data.RemoteConfigList().push_back(Entry("zombie_theme", rc::RemoteConfigType::INT, "one"));
  data.RemoteConfigList().push_back(Entry("is_sound_on", rc::RemoteConfigType::BOOL, "  TRUE  "));
  auto& m = Manager(std::move(data));
  m.Initialize();
  EXPECT_EQ(m.GetInt("zombie_theme"), 0);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "REMOTE CONFIG : cannot find parameter : zombie_theme"));
  EXPECT_TRUE(m.GetBool("is_sound_on"));
}

TEST_F(RemoteConfigManagerTest, AutoInitRunsInitializeFromTheInitHook) {
  eng.GetResources().Register("AutoRemoteConfig", [](engine::GameObject& go) {
    // Fields set before the component wakes, as an authored template would have them.
    go.SetActive(false);
    auto* m = go.AddComponent<rc::RemoteConfigManager>();
    m->autoInit = true;
    m->remoteConfigData = SampleData(false);
    go.SetActive(true);
  });
  engine::GameObject* go = eng.GetResources().Instantiate("AutoRemoteConfig");
  ASSERT_NE(go, nullptr);
  auto* m = rc::RemoteConfigManager::Instance();
  ASSERT_EQ(m, go->GetComponent<rc::RemoteConfigManager>());
  EXPECT_EQ(m->FetchStatus(), RemoteFetchStatus::FetchFinish);
  EXPECT_EQ(m->GetInt("inter_ads_interval"), 30);
  StepFrames(2);
  EXPECT_EQ(fetchedCount, 1);
}

TEST(RemoteFetchOptions, SettingsOfTheWrongKindWarnAndKeepTheDefaults) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  struct Case {
    nlohmann::json settings;
    std::string url;
    double timeout;
    bool warns;
  };
  const std::vector<Case> cases = {
      {nlohmann::json::object(), "", 4, false},
      {{{"remote_config", {{"url", "https://cfg.example/a.json"}, {"timeout_seconds", 1.5}}}},
       "https://cfg.example/a.json", 1.5, false},
      {{{"remote_config", {{"url", 42}}}}, "", 4, true},
      {{{"remote_config", {{"timeout_seconds", 0}}}}, "", 4, true},
      {{{"remote_config", {{"timeout_seconds", -3}}}}, "", 4, true},
      {{{"remote_config", {{"timeout_seconds", "4"}}}}, "", 4, true},
      {{{"remote_config", {{"timeout_seconds", 3600}}}}, "", 4, true},
      {{{"remote_config", "http://x"}}, "", 4, true},
  };
  for (const Case& c : cases) {
    eng.GetLog().ClearRecords();
    auto o = rc::RemoteFetchOptions::FromSettings(engine::Settings::FromJson(c.settings));
    EXPECT_EQ(o.url, c.url) << c.settings.dump();
    EXPECT_DOUBLE_EQ(o.timeoutSeconds, c.timeout) << c.settings.dump();
    EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning) > 0, c.warns) << c.settings.dump();
  }
}

}  // namespace

/*
 * Runs remote-config fetches over real local connections to an HttpTestServer, covering accepted
 * values, refused ones, failed transfers and teardown in mid fetch. A typical test sets declared
 * defaults, initialises the manager with the server's address, steps the engine until
 * RemoteConfigFetched arrives and only then reads values. A failed fetch raises the same event
 * with success false and leaves the defaults in force. The network moves in real time while
 * results are applied by engine frames, so the waiting loops both step and sleep, with a
 * wall-clock deadline. Some tests build their own engine to start with a fresh manager and log.
 */
#include "services/remote_config/desktop/http_remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/http_test_server.h"
#include "services/remote_config/remote_config_fixture.h"

using namespace std::chrono_literals;
using rc::RemoteFetchStatus;
using Reply = HttpTestServer::Reply;

namespace {

// Adds the common fetch sequence and the check of the defaults. FetchFrom expects an event count
// of zero at its start, so it fits one fetch per test; a second one needs an engine and counter of
// its own.
class HttpRemoteConfigTest : public RemoteConfigTest {
 protected:
  // Fetches SampleData's keys from `server` and waits for the event.
  rc::RemoteConfigManager& FetchFrom(const std::string& url, double timeoutSeconds = 4) {
    auto& m = Manager(SampleData(true));
    m.Initialize(RemoteSettings(url, timeoutSeconds));
    // Right after Initialize the fetch is under way but no event has been raised, even if the
    // server is quick.
    EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::Fetching);
    EXPECT_EQ(fetchedCount, 0);
    EXPECT_TRUE(StepUntilFetched()) << "RemoteConfigFetched never came";
    // Nothing more arrives later.
    StepFrames(10);
    EXPECT_EQ(fetchedCount, 1);
    // FetchFinish means that the fetch is over, not that it worked: failed fetches end here too.
    // Tests read lastSuccess for the outcome.
    EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::FetchFinish);
    return m;
  }

  // Repeats the values declared in SampleData, so the two must be changed together.
  void ExpectDefaults(rc::RemoteConfigManager& m) {
    EXPECT_EQ(m.GetInt("inter_ads_interval"), 30);
    EXPECT_EQ(m.GetInt("max_wagon_count"), 10);
    EXPECT_TRUE(m.GetBool("show_mrec"));
    EXPECT_EQ(m.GetString("time_end_christmas_event"), "01/10/2027 23:59:59");
  }
};

TEST_F(HttpRemoteConfigTest, SuccessfulFetchReplacesDefaultsWithFetchedValues) {
  HttpTestServer server(Reply{.status = 200, .body = R"({"inter_ads_interval": 45, "show_mrec": false,
                                          "time_end_christmas_event": "12/31/2027 10:00:00",
                                          "not_declared": 7})"});
  auto& m = FetchFrom(server.Url("/cfg/remote.json"));
  EXPECT_TRUE(lastSuccess);
  EXPECT_EQ(m.GetInt("inter_ads_interval"), 45);
  EXPECT_FALSE(m.GetBool("show_mrec"));
  EXPECT_EQ(m.GetString("time_end_christmas_event"), "12/31/2027 10:00:00");
  // Not in the answer: the default stays.
  EXPECT_EQ(m.GetInt("max_wagon_count"), 10);
  // The entries carry the values in force.
  const auto& list = m.remoteConfigData.RemoteConfigList();
  // Entries keep their values as text, whatever their type. A fetched JSON false is stored as
  // "False" with a capital, and the log line below uses the same form.
  EXPECT_EQ(list[0].value, "45");
  EXPECT_EQ(list[2].value, "False");

  EXPECT_TRUE(Logged(engine::LogLevel::Info, "RemoteConfig configured and ready!"));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Fetch completed successfully!"));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Remote data loaded and ready (last fetch time "));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "<color=cyan>inter_ads_interval = 45</color>"));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "<color=cyan>show_mrec = False</color>"));
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "<color=cyan>time_end_christmas_event = 12/31/2027 10:00:00</color>"));
  // A key the game didn't declare is mentioned at Debug level and isn't an error, so a server may
  // send more than this build knows.
  EXPECT_TRUE(Logged(engine::LogLevel::Debug, "not_declared"));
  EXPECT_EQ(Errors(), 0u);

  EXPECT_EQ(server.RequestCount(), 1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test on
  // the request line.
  EXPECT_EQ(server.LastRequest().rfind("GET /cfg/remote.json HTTP/1.1\r\n", 0), 0u) << server.LastRequest();
  EXPECT_TRUE(m.IsInternetReachable());
}

// A value of the wrong type costs only its own key: the fetch still succeeds and the well-typed
// keys apply. Numbers in quotes, fractions for INT, 0 for BOOL and a number for STRING are
// refused, not converted.
TEST_F(HttpRemoteConfigTest, WrongTypedValuesKeepTheirDefaultsWhileTheOthersApply) {
  rc::RemoteConfigData data = SampleData(true);
  // The defaults differ from what a loose conversion would give: 2.5 cut to an integer is 2, not
  // 1, and 0 read as a bool is false, not true. A silent conversion would therefore fail the
  // checks below.
  data.RemoteConfigList().push_back(Entry("zombie_theme", rc::RemoteConfigType::INT, "1"));
  data.RemoteConfigList().push_back(Entry("show_inter", rc::RemoteConfigType::BOOL, "true"));
  data.RemoteConfigList().push_back(Entry("stage_unlock_boss_hunt", rc::RemoteConfigType::INT, "5"));
  data.RemoteConfigList().push_back(Entry("is_sound_on", rc::RemoteConfigType::BOOL, "true"));
  // 4294967296 is 2 to the power 32, one past the unsigned 32-bit range. Cut down to 32 bits it
  // would become 0, so the check for the default 10 would catch it.
  HttpTestServer server(Reply{.body = R"({
      "inter_ads_interval": "45",
      "max_wagon_count": 4294967296,
      "zombie_theme": 2.5,
      "show_mrec": "false",
      "show_inter": 0,
      "time_end_christmas_event": 20271231,
      "stage_unlock_boss_hunt": -12,
      "is_sound_on": false })"});
  auto& m = Manager(std::move(data));
  m.Initialize(RemoteSettings(server.Url()));
  ASSERT_TRUE(StepUntilFetched());
  EXPECT_TRUE(lastSuccess);
  ExpectDefaults(m);
  EXPECT_EQ(m.GetInt("zombie_theme"), 1);
  EXPECT_TRUE(m.GetBool("show_inter"));
  // The well-typed ones are taken.
  EXPECT_EQ(m.GetInt("stage_unlock_boss_hunt"), -12);
  EXPECT_FALSE(m.GetBool("is_sound_on"));
  for (const char* key : {"inter_ads_interval", "max_wagon_count", "zombie_theme", "show_mrec", "show_inter",
                          "time_end_christmas_event"}) {
    EXPECT_TRUE(Logged(engine::LogLevel::Error, std::string("REMOTE CONFIG : fetched value of ") + key)) << key;
  }
  // One error for each of the six refused keys, and none for the two that were accepted.
  EXPECT_EQ(Errors(), 6u);
}

// The two ends of the 32-bit range must pass unchanged, so the range check has to include its
// limits.
TEST_F(HttpRemoteConfigTest, Int32LimitsAreAcceptedExactly) {
  rc::RemoteConfigData data = SampleData(true);
  HttpTestServer server(Reply{.body = R"({"inter_ads_interval": 2147483647, "max_wagon_count": -2147483648})"});
  auto& m = Manager(std::move(data));
  m.Initialize(RemoteSettings(server.Url()));
  ASSERT_TRUE(StepUntilFetched());
  EXPECT_EQ(m.GetInt("inter_ads_interval"), 2147483647);
  // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, and the minus sign is
  // applied to the literal afterwards.
  EXPECT_EQ(m.GetInt("max_wagon_count"), -2147483647 - 1);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(HttpRemoteConfigTest, ServerErrorKeepsEveryDefault) {
  // The body is valid and holds a different value, so reading it despite the status would show up
  // as 45 instead of 30.
  HttpTestServer server(Reply{.status = 500, .body = R"({"inter_ads_interval": 45})"});
  auto& m = FetchFrom(server.Url());
  EXPECT_FALSE(lastSuccess);
  ExpectDefaults(m);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Fetch encountered an error."));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "answered HTTP 500"));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Fetch failed for unknown reason"));
  EXPECT_FALSE(Logged(engine::LogLevel::Info, "Fetch completed successfully!"));
  // The host answered, so it is reachable.
  EXPECT_TRUE(m.IsInternetReachable());
}

TEST_F(HttpRemoteConfigTest, ThrottledFetchKeepsEveryDefault) {
  // Retry-After gives the wait in seconds. The body is an empty but valid object, so the status
  // alone makes this a failure.
  HttpTestServer server(Reply{.status = 429, .body = "{}", .headers = {"Retry-After: 120"}});
  auto& m = FetchFrom(server.Url());
  EXPECT_FALSE(lastSuccess);
  ExpectDefaults(m);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Fetch throttled until "));
}

TEST_F(HttpRemoteConfigTest, AHostileThrottleTimeIsNamedWithinADay) {
  // About three million years in seconds. Counted in nanoseconds it would be near 1e23, far beyond
  // 64 bits, yet the fetch must still finish and log its throttle warning.
  HttpTestServer server(Reply{.status = 429, .body = "{}", .headers = {"Retry-After: 99999999999999"}});
  auto& m = FetchFrom(server.Url());
  EXPECT_FALSE(lastSuccess);
  ExpectDefaults(m);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Fetch throttled until "));
}

TEST_F(HttpRemoteConfigTest, ADeeplyNestedValueIsRefusedWithoutWritingItOut) {
  rc::RemoteConfigData data = SampleData(true);
  // 200,000 nested lists, which could exhaust the stack of code that walks or prints them
  // recursively. The error must name the kind of value, "a list", instead of its content.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  HttpTestServer server(Reply{.body = "{\"max_wagon_count\": " + deep + "}"});
  auto& m = Manager(std::move(data));
  m.Initialize(RemoteSettings(server.Url()));
  ASSERT_TRUE(StepUntilFetched());
  ExpectDefaults(m);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "REMOTE CONFIG : fetched value of max_wagon_count"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "a list"));
}

// The bodies are a web page, a list, a bare string, nothing at all and an object cut off before
// its closing brace. Each arrives with a normal reply, so it is the parsing that fails the fetch.
TEST_F(HttpRemoteConfigTest, BodyThatIsNotAJsonObjectIsAFailedFetch) {
  for (const char* body :
       {"<html>oops</html>", "[1, 2, 3]", "\"inter_ads_interval\"", "", "{\"inter_ads_interval\": 45"}) {
    // A new engine and manager for each body keep the count and log lines of one pass from
    // satisfying the checks of the next.
    engine::Engine local{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    rc::RemoteConfigManager::RegisterTemplate(local.GetResources());
    int count = 0;
    // Starts as true, so the later EXPECT_FALSE proves that the event itself reported failure.
    bool success = true;
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<rc::RemoteConfigFetched>(
        &count, [&](rc::RemoteConfigFetched& e) {
          ++count;
          success = e.IsSuccess();
        });
    HttpTestServer server(Reply{.body = body});
    auto* m = rc::RemoteConfigManager::Instance();
    m->remoteConfigData = SampleData(true);
    m->Initialize(RemoteSettings(server.Url()));
    const auto end = std::chrono::steady_clock::now() + 8s;
    while (count == 0 && std::chrono::steady_clock::now() < end) {
      local.Step(1 / 60.f);
      std::this_thread::sleep_for(3ms);
    }
    // Ten more frames give a second event the chance to show itself before the count is checked.
    for (int i = 0; i < 10; ++i) local.Step(1 / 60.f);
    EXPECT_EQ(count, 1) << body;
    EXPECT_FALSE(success) << body;
    // For the cut-off object this also shows that the 45 it had already delivered isn't salvaged.
    EXPECT_EQ(m->GetInt("inter_ads_interval"), 30) << body;
    EXPECT_TRUE(local.GetLog().Contains(engine::LogLevel::Error, "is not a JSON object")) << body;
    EXPECT_FALSE(local.GetLog().Contains(engine::LogLevel::Info, "Fetch completed successfully!")) << body;
  }
}

TEST_F(HttpRemoteConfigTest, OversizedBodyIsAFailedFetch) {
  // With a declared length it is refused up front; without one, while it streams in.
  for (bool closeDelimited : {false, true}) {
    engine::Engine local{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    rc::RemoteConfigManager::RegisterTemplate(local.GetResources());
    int count = 0;
    bool success = true;
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<rc::RemoteConfigFetched>(
        &count, [&](rc::RemoteConfigFetched& e) {
          ++count;
          success = e.IsSuccess();
        });
    // Valid JSON for a declared key, so nothing but its size can get it refused. At a little over
    // 64 KiB it is far above the 1024 byte limit set below.
    const std::string big = "{\"time_end_christmas_event\": \"" + std::string(64 * 1024, 'x') + "\"}";
    HttpTestServer server(Reply{.body = big, .closeDelimited = closeDelimited});
    auto* m = rc::RemoteConfigManager::Instance();
    m->remoteConfigData = SampleData(true);
    // The options are filled in on the manager because the size limit is needed as well;
    // Initialize without arguments then works from them.
    m->fetchOptions.url = server.Url();
    m->fetchOptions.maxBodyBytes = 1024;
    m->Initialize();
    const auto end = std::chrono::steady_clock::now() + 8s;
    while (count == 0 && std::chrono::steady_clock::now() < end) {
      local.Step(1 / 60.f);
      std::this_thread::sleep_for(3ms);
    }
    EXPECT_EQ(count, 1) << closeDelimited;
    EXPECT_FALSE(success) << closeDelimited;
    EXPECT_EQ(m->GetString("time_end_christmas_event"), "01/10/2027 23:59:59") << closeDelimited;
    EXPECT_TRUE(local.GetLog().Contains(engine::LogLevel::Warning, "larger than 1024 bytes")) << closeDelimited;
  }
}

TEST_F(HttpRemoteConfigTest, RedirectsAreFollowedOnlyToHttpAddresses) {
  HttpTestServer server(Reply{.body = R"({"inter_ads_interval": 45})"});
  // The target path has no reply of its own, so it gets the server's default one with the value
  // 45.
  server.SetReplyFor("/moved", Reply{.status = 302, .headers = {"Location: " + server.Url("/config.json")}});
  // Where a redirect to ftp would connect to: it must never see a connection.
  HttpTestServer ftpSink(Reply{});
  // The address leads to a port that is really listening. A client that followed it would be
  // counted as a connection instead of failing unnoticed.
  server.SetReplyFor(
      "/to-ftp", Reply{.status = 302,
                       .headers = {"Location: ftp://127.0.0.1:" + std::to_string(ftpSink.Port()) + "/config.json"}});
  {
    auto& m = FetchFrom(server.Url("/moved"));
    EXPECT_TRUE(lastSuccess);
    EXPECT_EQ(m.GetInt("inter_ads_interval"), 45);
    // One request for the moved address and one for its target.
    EXPECT_EQ(server.RequestCount(), 2);
  }
  // The fixture's manager has already finished its fetch, so the second redirect is tried on an
  // engine, manager and counter of its own.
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
  m->Initialize(RemoteSettings(server.Url("/to-ftp"), 2));
  const auto end = std::chrono::steady_clock::now() + 8s;
  while (count == 0 && std::chrono::steady_clock::now() < end) {
    local.Step(1 / 60.f);
    std::this_thread::sleep_for(3ms);
  }
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(success);
  EXPECT_EQ(m->GetInt("inter_ads_interval"), 30);
  // The count runs on from the first part: two requests there, plus the one that was answered with
  // the ftp address.
  EXPECT_EQ(server.RequestCount(), 3);
  EXPECT_EQ(ftpSink.ConnectionCount(), 0) << "followed a redirect to ftp";
}

// The server accepts the request and stays silent, so the one second limit has to end the fetch.
TEST_F(HttpRemoteConfigTest, ServerThatNeverAnswersTimesOut) {
  HttpTestServer server(Reply{.neverAnswer = true});
  auto& m = FetchFrom(server.Url(), 1.0);
  EXPECT_FALSE(lastSuccess);
  ExpectDefaults(m);
  EXPECT_EQ(server.RequestCount(), 1);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Fetch encountered an error."));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Fetch failed for unknown reason"));
  // Receiving the request isn't enough: without an answer the host counts as unreachable, whereas
  // the HTTP 500 case counts as reachable.
  EXPECT_FALSE(m.IsInternetReachable());
}

TEST_F(HttpRemoteConfigTest, RefusedConnectionIsAFailedFetch) {
  std::string url;
  {
    // The server lives just long enough to give its address. Once the block ends nothing listens
    // on that port, so the connection is refused.
    HttpTestServer gone(Reply{});
    url = gone.Url();
  }
  auto& m = FetchFrom(url);
  EXPECT_FALSE(lastSuccess);
  ExpectDefaults(m);
  EXPECT_FALSE(m.IsInternetReachable());
}

TEST_F(HttpRemoteConfigTest, HttpsToAPlainServerFailsTheHandshake) {
  HttpTestServer server(Reply{.body = R"({"inter_ads_interval": 45})"});
  // The server speaks plain HTTP and can't complete a TLS handshake. The short limit covers the
  // case where both sides merely wait for each other.
  auto& m = FetchFrom("https://127.0.0.1:" + std::to_string(server.Port()) + "/config.json", 1.0);
  EXPECT_FALSE(lastSuccess);
  ExpectDefaults(m);
}

TEST_F(HttpRemoteConfigTest, FetchedValueArrivesOnlyThroughAFrame) {
  HttpTestServer server(Reply{.body = R"({"inter_ads_interval": 45})"});
  auto& m = Manager(SampleData(true));
  m.Initialize(RemoteSettings(server.Url()));
  // However long the main thread waits, nothing changes until the engine steps.
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  // The request has arrived by now, and this pause leaves time for the answer to come back. What
  // is checked next is that an answer already received still waits for a frame.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(fetchedCount, 0);
  EXPECT_EQ(m.GetInt("inter_ads_interval"), 30);
  EXPECT_EQ(m.FetchStatus(), RemoteFetchStatus::Fetching);
  ASSERT_TRUE(StepUntilFetched());
  EXPECT_EQ(m.GetInt("inter_ads_interval"), 45);
}

// With fetching off in the data, Initialize still raises the event once, with success false, so
// listeners waiting for it aren't left hanging.
TEST_F(HttpRemoteConfigTest, DataWithFetchingOffAsksNoServer) {
  HttpTestServer server(Reply{.body = R"({"inter_ads_interval": 45})"});
  auto& m = Manager(SampleData(false));
  m.Initialize(RemoteSettings(server.Url()));
  StepFrames(20);
  // Leaves real time for a stray request to reach the server before the count is checked.
  std::this_thread::sleep_for(100ms);
  StepFrames(5);
  EXPECT_EQ(fetchedCount, 1);
  EXPECT_FALSE(lastSuccess);
  EXPECT_EQ(server.RequestCount(), 0);
  EXPECT_EQ(m.GetInt("inter_ads_interval"), 30);
}

// A plain TEST without the fixture, because the engine must be destroyed in the middle of the test
// and a second one built after it.
TEST(HttpRemoteConfigTeardown, EngineTornDownMidFetchDeliversNothingAnywhere) {
  HttpTestServer server(Reply{.neverAnswer = true});
  {
    engine::Engine first{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    rc::RemoteConfigManager::RegisterTemplate(first.GetResources());
    auto* m = rc::RemoteConfigManager::Instance();
    m->remoteConfigData = SampleData(true);
    // The 30 second limit lies well beyond the length of the test, so the fetch can't end by
    // timing out before the engine goes.
    m->Initialize(RemoteSettings(server.Url(), 30));
    const auto end = std::chrono::steady_clock::now() + 5s;
    // Waits until the server holds the request; destroying the engine sooner might catch the fetch
    // before it had connected.
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < end) {
      first.Step(1 / 60.f);
      std::this_thread::sleep_for(3ms);
    }
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_EQ(m->FetchStatus(), RemoteFetchStatus::Fetching);
  }
  // A later engine (a new test, a restarted game) hears nothing from the abandoned fetch.
  engine::Engine second{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  int count = 0;
  Kestrel::Core::Runtime::EventManager::Instance().AddListener<rc::RemoteConfigFetched>(
      &count, [&](rc::RemoteConfigFetched&) { ++count; });
  // Stopping the server cuts the silent connection. A fetch that had survived its engine would now
  // end with an error, and the 30 frames below would deliver it to the new listener.
  server.Stop();
  for (int i = 0; i < 30; ++i) {
    second.Step(1 / 60.f);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(count, 0);
  EXPECT_EQ(second.GetLog().Count(engine::LogLevel::Error), 0u);
}

// Here the engine lives on and only the manager goes. The fetch must end as cancelled, with an
// Info line, and raise no event.
TEST_F(HttpRemoteConfigTest, ManagerDestroyedMidFetchCancelsIt) {
  HttpTestServer server(Reply{.neverAnswer = true});
  auto& m = Manager(SampleData(true));
  m.Initialize(RemoteSettings(server.Url(), 30));
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < end) {
    eng.Step(1 / 60.f);
    std::this_thread::sleep_for(3ms);
  }
  // From here on m must not be used; the checks read the fixture's log and counter instead.
  eng.Destroy(&m.GetGameObject());
  StepFrames(3);
  EXPECT_TRUE(Logged(engine::LogLevel::Info, "Fetch canceled."));
  EXPECT_EQ(fetchedCount, 0);
}

}  // namespace

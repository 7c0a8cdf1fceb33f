// The real game binary's start-up: a full headless boot, data errors that stop it before anything
// runs, a signal that ends it with the profiles saved, and what it records for analytics.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/http_test_server.h"
#include "support/shipped_assets.h"

namespace fs = std::filesystem;

namespace {

using test_support::ShippedAssets;

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// A scratch folder with its own data and config homes, removed afterwards.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : dir_(fs::temp_directory_path() / ("caboose-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cfg");
  }
  ~Scratch() { fs::remove_all(dir_); }
  const fs::path& Dir() const { return dir_; }
  fs::path DataDir() const { return dir_ / "data"; }
  // The command prefix: no user settings from the machine running the tests.
  std::string Env() const { return "XDG_CONFIG_HOME=" + (dir_ / "cfg").string() + " "; }

 private:
  fs::path dir_;
};

struct BinaryRun {
  int status = -1;
  std::string out;
};

BinaryRun RunBinary(const Scratch& s, const std::string& args) {
  const std::string cmd = s.Env() + CABOOSE_BINARY + " " + args + " 2>&1";
  BinaryRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

}  // namespace

TEST(GameStartup, HeadlessRunBootsThroughTheWholeStartUpOnce) {
  Scratch s("boot");
  const BinaryRun r = RunBinary(s, "--headless --seconds 5 --data-dir " + s.DataDir().string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "GameBootstrap Finished"), 1u) << r.out;
  EXPECT_EQ(Occurrences(r.out, "Tracking event enter_game"), 1u) << r.out;
  EXPECT_LT(r.out.find("GameBootstrap Finished"), r.out.find("Tracking event enter_game"));
  EXPECT_EQ(Occurrences(r.out, "GameManager saved the profiles on quit"), 1u) << r.out;
  EXPECT_EQ(Occurrences(r.out, "[error]"), 0u) << r.out;
}

// One case per kind of problem; each names the file and the place in it, and nothing starts (the
// player data folder is not even created).
TEST(GameStartup, ABrokenAssetStopsTheStartWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> breakIt;
    std::vector<std::string> expected;
  };
  const auto editConfig = [](std::function<void(nlohmann::json&)> edit) {
    return [edit](const fs::path& data) {
      nlohmann::json j = ReadJson(data / "game_config.json");
      edit(j);
      WriteText(data / "game_config.json", j.dump(2));
    };
  };
  const std::vector<Case> cases = {
      {"malformed json",
       [](const fs::path& data) { WriteText(data / "enemy_data.json", "{\n  \"enemies\": [\n    {\"type\": 1,\n"); },
       {"data/enemy_data.json /", "expected valid JSON"}},
      {"missing field", editConfig([](nlohmann::json& j) { j.erase("bossFightTime"); }),
       {"data/game_config.json", "/bossFightTime"}},
      {"misspelt field", editConfig([](nlohmann::json& j) { j["bossFightTme"] = 60; }),
       {"data/game_config.json", "/bossFightTme"}},
      {"wrong type", editConfig([](nlohmann::json& j) { j["trainSpeed"] = "fast"; }),
       {"data/game_config.json /trainSpeed", "expected"}},
      {"out of range", editConfig([](nlohmann::json& j) { j["maxWagonCount"] = 0; }),
       {"data/game_config.json /maxWagonCount", "from 1 to 100"}},
      {"rule across fields", editConfig([](nlohmann::json& j) { j["preloadWagons"] = std::vector<int>(12, 1); }),
       {"data/game_config.json /preloadWagons", "maxWagonCount"}},
      {"unusable remote default",
       [](const fs::path& data) {
         nlohmann::json j = ReadJson(data / "remote_config.json");
         j["RemoteConfigList"][0]["defaultValue"] = "thirty";
         WriteText(data / "remote_config.json", j.dump(2));
       },
       {"remote_config.json", "element 0 : default value IS INVALID"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s(std::string("assets-") + std::to_string(&c - cases.data()));
    const fs::path assets = s.Dir() / "assets";
    fs::create_directories(assets);
    fs::copy(ShippedAssets() / "data", assets / "data", fs::copy_options::recursive);
    fs::copy_file(ShippedAssets() / "settings.default.json", assets / "settings.default.json");
    c.breakIt(assets / "data");

    const BinaryRun r = RunBinary(s, "--headless --seconds 1 --assets " + assets.string() + " --data-dir " +
                                   s.DataDir().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("cannot be used"), std::string::npos) << r.out;
    for (const std::string& text : c.expected) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    EXPECT_EQ(r.out.find("GameBootstrap"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(s.DataDir())) << "nothing may start on broken data";
  }
}

TEST(GameStartup, BrokenBattleContentStopsTheGameBeforeThePlayerDataIsOpened) {
  Scratch s("broken-map");
  const fs::path assets = s.Dir() / "assets";
  fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
  fs::path map;
  for (const auto& entry : fs::directory_iterator(assets / "maps")) {
    if (entry.path().extension() == ".json") map = entry.path();
  }
  ASSERT_FALSE(map.empty());
  WriteText(map, "{ \"ground\": ");
  const BinaryRun r =
      RunBinary(s, "--headless --seconds 1 --assets " + assets.string() + " --data-dir " + s.DataDir().string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("the battle content"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(s.DataDir())) << "a game that cannot start leaves the player data alone";
}

TEST(GameStartup, SigtermDuringPlayQuitsNormallyAndSaves) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    Scratch s("signal");
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const std::string config = "XDG_CONFIG_HOME=" + (s.Dir() / "cfg").string();
    const std::string dataDir = s.DataDir().string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::dup2(out[1], 2);
      ::putenv(const_cast<char*>(config.c_str()));
      ::execl(CABOOSE_BINARY, CABOOSE_BINARY, "--headless", "--data-dir", dataDir.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    bool entered = false, signalled = false;
    std::chrono::steady_clock::time_point enteredAt;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        char buf[4096];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
      }
      // Once gameplay has begun: the gameplay scene's first frame follows "enter_game", and the
      // headless loop runs many frames in a few hundred milliseconds.
      if (!entered && text.find("Tracking event enter_game") != std::string::npos) {
        entered = true;
        enteredAt = std::chrono::steady_clock::now();
      }
      if (entered && !signalled && std::chrono::steady_clock::now() - enteredAt > std::chrono::milliseconds(300)) {
        ::kill(pid, sig);
        signalled = true;
      }
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid, SIGKILL);
        break;
      }
    }
    ::close(out[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(signalled) << text;
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text;
    EXPECT_NE(text.find("(interrupted)"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "GameManager saved the profiles on quit"), 1u) << text;
  }
}

// A headless level through the real binary: every line of the record is valid JSON with typed
// parameters, and the collector on 127.0.0.1 receives exactly those lines, in order.
TEST(GameAnalytics, AHeadlessLevelIsRecordedAndTheCollectorReceivesTheSameLines) {
  HttpTestServer server(HttpTestServer::Reply{.status = 200});
  Scratch s("analytics");
  const fs::path config = s.Dir() / "settings.json";
  WriteText(config, nlohmann::json{{"analytics", {{"http", {{"url", server.Url("/collect")}}}}}}.dump());
  const BinaryRun r = RunBinary(s, "--headless --speed 20 --seconds 5 --config " + config.string() + " --data-dir " +
                                       s.DataDir().string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "[error]"), 0u) << r.out;

  // One file per UTC day: a run across midnight has two.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(s.DataDir() / "analytics")) {
    if (entry.path().filename().string().starts_with("events-")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  std::string recorded;
  std::vector<nlohmann::json> lines;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      recorded += line + "\n";
      lines.push_back(nlohmann::json::parse(line));
    }
  }
  std::set<std::string> seen;
  std::int64_t lastSeq = 0;
  for (const nlohmann::json& line : lines) {
    ASSERT_TRUE(line["ts"].is_number_integer() && line["seq"].is_number_integer()) << line;
    EXPECT_GT(line["seq"].get<std::int64_t>(), lastSeq);
    lastSeq = line["seq"].get<std::int64_t>();
    EXPECT_EQ(line["install"], lines[0]["install"]);
    EXPECT_EQ(line["session"], lines[0]["session"]);
    ASSERT_TRUE(line["params"].is_object()) << line;
    for (const auto& param : line["params"].items()) {
      EXPECT_TRUE(param.value().is_string() || param.value().is_number()) << "a typed value: " << line;
    }
    if (line["name"] == "finish_level") {
      EXPECT_TRUE(line["params"]["level"].is_string()) << line;
      EXPECT_TRUE(line["params"]["result"] == "Win" || line["params"]["result"] == "Lose") << line;
    }
    seen.insert(line["tracker"].get<std::string>() + " " + line["type"].get<std::string>() + " " +
                line["name"].get<std::string>());
  }
  for (const char* expected :
       {"firebase user_property is_developer", "firebase event start_with_internet", "facebook event start_with_internet",
        "firebase event enter_game", "firebase user_property wagon_max", "firebase event play_level",
        "facebook event play_level", "firebase event finish_level", "facebook event finish_level"}) {
    EXPECT_TRUE(seen.count(expected)) << expected << "\n" << recorded;
  }
  std::string received;
  for (const std::string& body : server.Bodies()) received += body;
  EXPECT_EQ(received, recorded);
  EXPECT_TRUE(fs::exists(s.DataDir() / "analytics" / "attribution.jsonl"));
}

TEST(GameAnalytics, WithCollectionOffNothingIsWrittenOrSent) {
  HttpTestServer server(HttpTestServer::Reply{.status = 200});
  Scratch s("analytics-off");
  const fs::path config = s.Dir() / "settings.json";
  WriteText(config,
            nlohmann::json{{"analytics", {{"collect", false}, {"http", {{"url", server.Url("/collect")}}}}}}.dump());
  const BinaryRun r = RunBinary(s, "--headless --speed 20 --seconds 3 --config " + config.string() + " --data-dir " +
                                       s.DataDir().string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Tracking event enter_game"), std::string::npos) << "the game ran: " << r.out;
  EXPECT_TRUE(fs::exists(s.DataDir()));
  EXPECT_FALSE(fs::exists(s.DataDir() / "analytics"));
  EXPECT_EQ(server.ConnectionCount(), 0);
}

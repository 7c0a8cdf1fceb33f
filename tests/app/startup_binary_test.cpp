// The real game binary's start-up: a full headless boot, data errors that stop it before anything
// runs, a signal that ends it with the profiles saved, and what it records for analytics.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// Each search resumes one character after the start of the last match, so overlapping matches
// count too: "aa" is found twice in "aaa". An empty `what` would match at every position and give
// the length plus one.
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// A scratch folder with its own data and config homes, removed afterwards.
class Scratch {
 public:
  // The process id keeps test processes running side by side apart, and `name` keeps the tests of
  // one process apart. A folder left by an earlier process with the same id is cleared first, so
  // files found after a run come from that run.
  explicit Scratch(const std::string& name)
      : dir_(fs::temp_directory_path() / ("caboose-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cfg");
  }
  ~Scratch() { fs::remove_all(dir_); }
  const fs::path& Dir() const { return dir_; }
  // Only a path: the constructor makes cfg but not this folder. Tests can therefore read its
  // existence as a sign that the binary got as far as creating the player data.
  fs::path DataDir() const { return dir_ / "data"; }
  // The command prefix: no user settings from the machine running the tests.
  std::string Env() const { return "XDG_CONFIG_HOME=" + (dir_ / "cfg").string() + " "; }

 private:
  fs::path dir_;
};

struct BinaryRun {
  // Stays -1 when the command could not be started, and is -1 again when the shell did not exit by
  // itself, so it never equals a real exit status.
  int status = -1;
  std::string out;
};

// limitSeconds > 0: the run is killed after that long (for a fault that would make it wait forever).
BinaryRun RunBinary(const Scratch& s, const std::string& args, int limitSeconds = 0) {
  // `timeout` sends SIGTERM at the limit and SIGKILL five seconds later if that did not help. It
  // then reports a status of its own, 124 after the SIGTERM, so a game that answers the SIGTERM
  // with a clean exit still does not pass for a run that ended in time.
  const std::string limit = limitSeconds > 0 ? "timeout -k 5 " + std::to_string(limitSeconds) + " " : "";
  // The parts are joined without quotes and split by the shell, so paths in `args` must hold no
  // spaces. The variable assignment has to come first to count as one; `timeout` passes it on to
  // the game. Stderr is merged so that `out` holds both streams.
  const std::string cmd = s.Env() + limit + CABOOSE_BINARY + " " + args + " 2>&1";
  BinaryRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // Reached after the read loop has seen the end of the output. pclose gives a wait status, not an
  // exit code: an exit with 1 has to be unpacked by WEXITSTATUS, which means something only if
  // WIFEXITED holds.
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// A missing or malformed file makes parse throw, which fails the calling test.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}
// Replaces the content of an existing file. The temporary stream closes at the end of the
// statement, so the text is on disk before the binary is started.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// The binary started headless without an end of its own; its output (stdout and stderr) is read
// from `fd`. -1 when it could not be started.
pid_t StartHeadless(const Scratch& s, int& fd) {
  // Both pipe ends close on exec, while the copies dup2 makes on 1 and 2 stay open. The child thus
  // holds the write end only as its stdout and stderr, and the reader gets end of file once it has
  // exited.
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  // Built before the fork and kept in a named variable because putenv stores the pointer itself:
  // the text must still be there when execl hands the environment on.
  const std::string config = "XDG_CONFIG_HOME=" + (s.Dir() / "cfg").string();
  const std::string dataDir = s.DataDir().string();
  const pid_t pid = ::fork();
  // In the child. execl returns only if it failed, and _exit then ends the copy without running
  // the test program's exit handlers or flushing its inherited buffers a second time. The caller
  // sees that case as exit status 127.
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::putenv(const_cast<char*>(config.c_str()));
    ::execl(CABOOSE_BINARY, CABOOSE_BINARY, "--headless", "--data-dir", dataDir.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(out[1]);
  // The write end is already closed above, for parent and failure alike; `fd` is left as it was.
  if (pid < 0) {
    ::close(out[0]);
    return -1;
  }
  // From here the caller owns both: it closes the descriptor and collects the child with waitpid.
  fd = out[0];
  return pid;
}

// The child's mask of caught signals, from /proc; 0 when it cannot be read.
std::uint64_t CaughtSignals(pid_t pid) {
  // The SigCgt line is a hexadecimal mask in which signal n has bit n - 1. With only SIGTERM (15)
  // caught it reads 4000, that is 1 << 14.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  }
  // The same answer as for a process that has no handler yet, so a caller that polls simply tries
  // again.
  return 0;
}

}  // namespace

TEST(GameStartup, HeadlessRunBootsThroughTheWholeStartUpOnce) {
  Scratch s("boot");
  const BinaryRun r = RunBinary(s, "--headless --seconds 5 --data-dir " + s.DataDir().string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "GameBootstrap Finished"), 1u) << r.out;
  EXPECT_EQ(Occurrences(r.out, "Tracking event enter_game"), 1u) << r.out;
  // A missing second text would give npos, the largest value, and satisfy this line; the counts of
  // 1 above cover that case.
  EXPECT_LT(r.out.find("GameBootstrap Finished"), r.out.find("Tracking event enter_game"));
  EXPECT_EQ(Occurrences(r.out, "GameManager saved the profiles on quit"), 1u) << r.out;
  EXPECT_EQ(Occurrences(r.out, "[error]"), 0u) << r.out;
}

// One case per kind of problem; each names the file and the place in it, and nothing starts (the
// player data folder is not even created).
TEST(GameStartup, ABrokenAssetStopsTheStartWithItsMessage) {
  // `breakIt` damages a private copy of the data folder, and every text in `expected` must then
  // appear in the output.
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> breakIt;
    std::vector<std::string> expected;
  };
  // Makes a breakIt from a change to the parsed game_config.json. `edit` is captured by value
  // because the returned function outlives this call.
  const auto editConfig = [](std::function<void(nlohmann::json&)> edit) {
    return [edit](const fs::path& data) {
      nlohmann::json j = ReadJson(data / "game_config.json");
      edit(j);
      WriteText(data / "game_config.json", j.dump(2));
    };
  };
  // Apart from the first case the files stay valid JSON, so the refusal must come from a check of
  // the content. The misspelt field is added beside the correct one, which stays in place: the
  // unknown key alone has to be enough. The twelve preload wagons are each valid and fail only
  // against another field, maxWagonCount.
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
         // The changed entry is the first in the list, which is why the message is expected to
         // speak of element 0.
         nlohmann::json j = ReadJson(data / "remote_config.json");
         j["RemoteConfigList"][0]["defaultValue"] = "thirty";
         WriteText(data / "remote_config.json", j.dump(2));
       },
       {"remote_config.json", "element 0 : default value IS INVALID"}},
  };
  // The checks inside the loop do not abort, so one run reports on every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The position in the vector names the folder: the case names contain spaces, which the
    // unquoted command line would split. It works because `c` is a reference into the vector, not
    // a copy.
    Scratch s(std::string("assets-") + std::to_string(&c - cases.data()));
    const fs::path assets = s.Dir() / "assets";
    fs::create_directories(assets);
    // Only the data and the default settings are copied. The run must therefore be stopped by the
    // data checks, before it needs anything else from the assets.
    fs::copy(ShippedAssets() / "data", assets / "data", fs::copy_options::recursive);
    fs::copy_file(ShippedAssets() / "settings.default.json", assets / "settings.default.json");
    c.breakIt(assets / "data");

    const BinaryRun r = RunBinary(s, "--headless --seconds 1 --assets " + assets.string() + " --data-dir " +
                                   s.DataDir().string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("cannot be used"), std::string::npos) << r.out;
    for (const std::string& text : c.expected) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    // Together with the absent data folder this shows that the start ended before the bootstrap,
    // not merely that it ended with an error.
    EXPECT_EQ(r.out.find("GameBootstrap"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(s.DataDir())) << "nothing may start on broken data";
  }
}

TEST(GameStartup, BrokenBattleContentStopsTheGameBeforeThePlayerDataIsOpened) {
  Scratch s("broken-map");
  const fs::path assets = s.Dir() / "assets";
  fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
  fs::path map;
  // The order of a directory listing is not specified, so which map ends up broken may differ
  // between machines. The test holds only if a broken file stops the game whichever map it is.
  for (const auto& entry : fs::directory_iterator(assets / "maps")) {
    if (entry.path().extension() == ".json") map = entry.path();
  }
  // Without a map to break, the next line would write to an empty path and the run would prove
  // nothing.
  ASSERT_FALSE(map.empty());
  WriteText(map, "{ \"ground\": ");
  const BinaryRun r =
      RunBinary(s, "--headless --seconds 1 --assets " + assets.string() + " --data-dir " + s.DataDir().string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("the battle content"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(s.DataDir())) << "a game that cannot start leaves the player data alone";
}

TEST(GameStartup, SigtermDuringPlayQuitsNormallyAndSaves) {
  // Each round has its own Scratch, whose destructor clears the folder before the next signal is
  // tried.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    Scratch s("signal");
    int output = -1;
    const pid_t pid = StartHeadless(s, output);
    ASSERT_GE(pid, 0);
    std::string text;
    // The loop passes through three stages: reading until gameplay has begun, letting it run a
    // little, then sending the signal and reading on until the child closes its output.
    bool entered = false, signalled = false;
    std::chrono::steady_clock::time_point enteredAt;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      pollfd p{output, POLLIN, 0};
      // Waits at most 100 ms, so the time checks below are still reached while the child prints
      // nothing.
      if (::poll(&p, 1, 100) > 0) {
        char buf[4096];
        const ssize_t n = ::read(output, buf, sizeof buf);
        // The usual way out: read gives 0 once the child has ended and no write end is left open.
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
        // Keeps the signal to a single one, so the exit that follows is the answer to the first.
        signalled = true;
      }
      // A child that hangs is killed after 30 seconds. It then did not exit by itself, so the
      // status check below fails with the output gathered so far.
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid, SIGKILL);
        break;
      }
    }
    ::close(output);
    // Collects the child, so that none is left behind as a zombie, and tells an exit from a death
    // by signal.
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(signalled) << text;
    // A process ended by the signal's default action fails WIFEXITED; only a handled signal
    // followed by an exit with 0 passes.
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
  // Points the game at the collector of this test, so what was sent can be compared with what was
  // written.
  WriteText(config, nlohmann::json{{"analytics", {{"http", {{"url", server.Url("/collect")}}}}}}.dump());
  const BinaryRun r = RunBinary(s, "--headless --speed 20 --seconds 5 --config " + config.string() + " --data-dir " +
                                       s.DataDir().string());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Occurrences(r.out, "[error]"), 0u) << r.out;

  // One file per UTC day: a run across midnight has two.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(s.DataDir() / "analytics")) {
    // The prefix leaves out attribution.jsonl, which lies in the same folder and is checked
    // separately at the end.
    if (entry.path().filename().string().starts_with("events-")) files.push_back(entry.path());
  }
  // A directory listing comes in no fixed order. Sorting by name is what puts the files of two
  // days one after the other, and both the rising `seq` and the comparison with the collector
  // depend on it.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  std::string recorded;
  std::vector<nlohmann::json> lines;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      // getline drops the line end, so it is put back for the exact comparison at the end.
      recorded += line + "\n";
      lines.push_back(nlohmann::json::parse(line));
    }
  }
  std::set<std::string> seen;
  // Starting from 0 requires the first number to be at least 1. The numbers must rise, but a gap
  // would pass.
  std::int64_t lastSeq = 0;
  for (const nlohmann::json& line : lines) {
    ASSERT_TRUE(line["ts"].is_number_integer() && line["seq"].is_number_integer()) << line;
    EXPECT_GT(line["seq"].get<std::int64_t>(), lastSeq);
    lastSeq = line["seq"].get<std::int64_t>();
    // One run on a fresh data folder: every line must carry the install and session of the first.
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
    // The key is tracker, type and name, as in "firebase event enter_game". A set keeps one of
    // each, so repeats are neither required nor refused.
    seen.insert(line["tracker"].get<std::string>() + " " + line["type"].get<std::string>() + " " +
                line["name"].get<std::string>());
  }
  // A lower bound: further events do not fail the test.
  for (const char* expected :
       {"firebase user_property is_developer", "firebase event start_with_internet", "facebook event start_with_internet",
        "firebase event enter_game", "firebase user_property wagon_max", "firebase event play_level",
        "facebook event play_level", "firebase event finish_level", "facebook event finish_level"}) {
    EXPECT_TRUE(seen.count(expected)) << expected << "\n" << recorded;
  }
  // Joining the bodies hides how the lines were grouped into requests, while a lost, repeated or
  // reordered line still shows.
  std::string received;
  for (const std::string& body : server.Bodies()) received += body;
  EXPECT_EQ(received, recorded);
  EXPECT_TRUE(fs::exists(s.DataDir() / "analytics" / "attribution.jsonl"));
}

TEST(GameAnalytics, WithCollectionOffNothingIsWrittenOrSent) {
  HttpTestServer server(HttpTestServer::Reply{.status = 200});
  Scratch s("analytics-off");
  const fs::path config = s.Dir() / "settings.json";
  // The address is still configured, so the silence has to come from `collect` being false and not
  // from having nowhere to send.
  WriteText(config,
            nlohmann::json{{"analytics", {{"collect", false}, {"http", {{"url", server.Url("/collect")}}}}}}.dump());
  const BinaryRun r = RunBinary(s, "--headless --speed 20 --seconds 3 --config " + config.string() + " --data-dir " +
                                       s.DataDir().string());
  ASSERT_EQ(r.status, 0) << r.out;
  // Shows that the run reached the point where it would have recorded something; a game that
  // stopped early would leave no analytics folder either.
  EXPECT_NE(r.out.find("Tracking event enter_game"), std::string::npos) << "the game ran: " << r.out;
  EXPECT_TRUE(fs::exists(s.DataDir()));
  EXPECT_FALSE(fs::exists(s.DataDir() / "analytics"));
  EXPECT_EQ(server.ConnectionCount(), 0);
}

// The maps the data names are held to the map files before anything starts: one case per way a
// named map can fail, each naming the data field and the map, and the player data left alone.
TEST(GameStartup, EveryMapTheDataNamesMustLoadBeforeThePlayerDataIsOpened) {
  // Here `breakIt` gets the whole assets folder, since some cases damage a map and others the data
  // that names it.
  struct Case {
    const char* name;
    std::function<void(const fs::path& assets)> breakIt;
    std::vector<std::string> expected;
  };
  // The cases capture this helper by reference, which is fine as both live until the end of the
  // test.
  const auto editJson = [](const fs::path& file, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = ReadJson(file);
    edit(j);
    WriteText(file, j.dump(2));
  };
  // The expected texts rely on the shipped game_config.json listing snowfield_junction second, at
  // /maps/1. Reordering that list means changing them.
  const std::vector<Case> cases = {
      {"missing map file", [](const fs::path& a) { fs::remove(a / "maps/snowfield_junction.json"); },
       {"data/game_config.json /maps/1: expected a map maps/snowfield_junction.json, found no such file"}},
      {"map without a track",
       [&editJson](const fs::path& a) {
         // Two messages are expected: one from the map file itself and one for the data field that
         // names it.
         editJson(a / "maps/snowfield_junction.json", [](nlohmann::json& j) { j.erase("track"); });
       },
       {"maps/snowfield_junction.json: ", "data/game_config.json /maps/1: expected a map that loads"}},
      {"Boss Hunt list naming a campaign map",
       [&editJson](const fs::path& a) {
         // This map loads without trouble and is refused for its kind alone.
         editJson(a / "data/game_config.json", [](nlohmann::json& j) { j["bossRaidMaps"][0] = "frozen_lake"; });
       },
       {"data/game_config.json /bossRaidMaps/0: expected a BossHunt map, maps/frozen_lake.json is a Normal map"}},
      {"map file that is a named pipe",
       [](const fs::path& a) {
         fs::remove(a / "maps/snowfield_junction.json");
         // A failed ASSERT returns from this lambda only; the test itself would go on to run the
         // binary.
         ASSERT_EQ(::mkfifo((a / "maps/snowfield_junction.json").c_str(), 0600), 0);
       },
       {"maps/snowfield_junction.json: (root): expected a map file, found a named pipe (FIFO)",
        "data/game_config.json /maps/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s(std::string("named-map-") + std::to_string(&c - cases.data()));
    const fs::path assets = s.Dir() / "assets";
    fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
    c.breakIt(assets);
    // Nothing writes to the pipe: a start that opened it would wait for ever.
    const BinaryRun r = RunBinary(
        s, "--headless --seconds 1 --assets " + assets.string() + " --data-dir " + s.DataDir().string(), 120);
    // A run ended by the 120-second limit shows the status of `timeout` here instead of 1, so
    // waiting on the pipe fails the test.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the battle content in " + assets.string() + " cannot be used"), std::string::npos) << r.out;
    for (const std::string& text : c.expected) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    EXPECT_FALSE(fs::exists(s.DataDir())) << "a game that cannot start leaves the player data alone";
  }
}

// With a remote-configuration address, start-up waits in real time for the fetch (or its
// time-out) and the ads, and only then are the run's seconds played.
TEST(GameStartup, HeadlessWithARemoteAddressFinishesStartUpAndThenPlaysItsSeconds) {
  struct Case {
    const char* name;
    HttpTestServer::Reply reply;
    int timeoutSeconds;
    std::vector<std::string> expected;
  };
  // The first answer comes after 1.5 s, well inside its 5 s limit, so the fetched value is used.
  // The second never comes, so the 1 s limit ends the wait.
  const Case cases[] = {
      {"answer after 1.5 s",
       {.body = R"({"inter_ads_interval": 45})", .delay = std::chrono::milliseconds(1500)},
       5,
       {"inter_ads_interval = 45", "Fetch completed successfully!"}},
      {"no answer before the time-out", {.neverAnswer = true}, 1, {"REMOTE CONFIG : fetch from", " failed : "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s(std::string("remote-") + std::to_string(&c - cases));
    // A new server for each case, so the request count below starts from zero.
    HttpTestServer server(c.reply);
    const fs::path settings = s.Dir() / "settings.json";
    WriteText(settings, nlohmann::json{{"remote_config", {{"url", server.Url()}, {"timeout_seconds", c.timeoutSeconds}}}}
                            .dump());
    const auto started = std::chrono::steady_clock::now();
    const BinaryRun r = RunBinary(
        s, "--headless --seconds 2 --config " + settings.string() + " --data-dir " + s.DataDir().string(), 120);
    // Includes starting and ending the process, so it can serve only as a lower bound for the
    // wait.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(server.RequestCount(), 1);
    for (const std::string& text : c.expected) {
      EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
      // A text found after the end of start-up would mean that the game had not waited for the
      // fetch.
      EXPECT_LT(r.out.find(text), r.out.find("GameBootstrap Finished")) << text << " comes before the end of start-up";
    }
    EXPECT_EQ(Occurrences(r.out, "GameBootstrap Finished"), 1u) << r.out;
    EXPECT_EQ(Occurrences(r.out, "Tracking event enter_game"), 1u) << r.out;
    // 2 seconds at 60 frames each are 120 frames. Had the wait been counted as game time, there
    // would be fewer seconds left to play or more frames.
    EXPECT_NE(r.out.find("Ran 120 frames, 2.000000 s of game time, after "), std::string::npos) << r.out;
    EXPECT_GE(wall, c.timeoutSeconds == 1 ? 1.0 : 1.5) << "the wait is in real time";
  }
}

// A termination once the handler is in place but before the player data is open: a clean exit,
// and the player data not even created.
TEST(GameStartup, ATerminationBeforeThePlayerDataIsOpenEndsCleanlyWithoutOpeningIt) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    Scratch s("early-signal");
    int output = -1;
    const pid_t pid = StartHeadless(s, output);
    ASSERT_GE(pid, 0);
    // The bit of this signal in the SigCgt mask: 1 << 14 for SIGTERM (15), 1 << 1 for SIGINT (2).
    const std::uint64_t bit = std::uint64_t{1} << (sig - 1);
    bool signalled = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string text;
    char buf[4096];
    // Draining the output as it comes, so that the child never waits on a full pipe.
    ::fcntl(output, F_SETFL, O_NONBLOCK);
    // Looks again every 200 microseconds, because the signal has to land in the stretch between
    // the handler being set and the player data being opened.
    while (!signalled && std::chrono::steady_clock::now() < end) {
      // The descriptor does not block here: with nothing to read, read gives -1 and the loop ends
      // instead of holding up the check of the mask.
      for (ssize_t n; (n = ::read(output, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
      // Sent any earlier, the signal would meet its default action and end the process without a
      // clean exit.
      if (CaughtSignals(pid) & bit) {
        ::kill(pid, sig);
        signalled = true;
      } else {
        ::usleep(200);
      }
    }
    // Ends a child that never set the handler, since the blocking read below would otherwise wait
    // for it.
    if (!signalled) ::kill(pid, SIGKILL);
    ::fcntl(output, F_SETFL, 0);
    // Blocking again, so this reads until the child has exited and its end of the pipe is closed.
    for (ssize_t n; (n = ::read(output, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(output);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(signalled) << text;
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text;
    EXPECT_NE(text.find("stopped during start-up; the player data was not opened"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(s.DataDir())) << text;
  }
}

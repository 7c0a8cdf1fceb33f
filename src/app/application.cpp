/*
 * Runs the program from its arguments to its exit status. The command line is parsed first, then
 * the settings are loaded, and only then are the engine and the player data set up and the
 * headless loop run. Each failure prints to stderr and returns 1, while a parse result with an
 * exit code is printed and returned as it is. The player data is flushed after the loop, before
 * success is reported.
 */
#include "app/application.h"

#include <atomic>
#include <csignal>
#include <iostream>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"

#ifndef CABOOSE_VERSION
// Has to be a string literal, as the start-up log line joins it to its neighbours at compile time.
#define CABOOSE_VERSION "dev"
#endif
#ifndef CABOOSE_SOURCE_ASSETS
#define CABOOSE_SOURCE_ASSETS "assets"
#endif

namespace app {

namespace {
std::atomic<bool> g_stop{false};
// A signal handler may do very little; setting a lock-free atomic flag is allowed, while logging
// or saving here would not be.
extern "C" void OnStopSignal(int) { g_stop.store(true); }

std::filesystem::path AssetsDir() {
  // Beside the installed binary first, then the source tree the binary was built from.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /usr/bin/caboose-siege the candidates are /usr/bin/assets and
    // /usr/bin/../share/caboose-siege/assets. A lookup error counts as "not a directory" and moves
    // on to the next.
    for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path() / "../share/caboose-siege/assets"}) {
      if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
  }
  return CABOOSE_SOURCE_ASSETS;
}
}  // namespace

int RunApplication(const std::vector<std::string>& args) {
  ParseResult parsed = ParseCommandLine(args, CABOOSE_VERSION);
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
    return *parsed.exitCode;
  }
  const LaunchOptions& o = parsed.options;

  std::string error;
  const auto configFile = o.configGiven ? o.configFile : engine::DefaultSettingsFile();
  auto settings = engine::Settings::Load(AssetsDir() / "settings.default.json", configFile, o.configGiven, error);
  if (!settings) {
    std::cerr << "caboose-siege: " << error << "\n";
    return 1;
  }

  if (!o.headless) {
    std::cerr << "caboose-siege: this build has no game window yet; run it with --headless "
                 "(see --help)\n";
    return 1;
  }

  engine::EngineOptions eo;
  // Without --seed the default of EngineOptions stands.
  if (o.seed) eo.seed = *o.seed;
  engine::Engine eng(std::move(eo));
  engine::Log& log = eng.GetLog();

  const auto dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  auto prefs = engine::PrefsStore::Open(engine::PrefsFileIn(dataDir), log);
  if (!prefs) {
    std::cerr << "caboose-siege: cannot open the player data in " << dataDir.string() << "\n";
    return 1;
  }
  eng.SetPrefs(std::move(prefs));

  // Installed before the loop starts, so that Ctrl+C sets the flag handed to RunHeadless instead
  // of killing the process before the flush below.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  log.Write(engine::LogLevel::Info, "app", "Caboose Siege " CABOOSE_VERSION " headless, data in " + dataDir.string());
  const HeadlessResult r = RunHeadless(eng, o.seconds, g_stop);
  if (!eng.Prefs()->Flush()) {
    std::cerr << "caboose-siege: saving the player data failed (see the log above)\n";
    return 1;
  }
  log.Write(engine::LogLevel::Info, "app",
            "Ran " + std::to_string(r.frames) + " frames, " + std::to_string(r.gameSeconds) + " s of game time" +
                (r.interrupted ? " (interrupted)" : ""));
  return 0;
}

}  // namespace app

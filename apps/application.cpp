#include "application.h"
#include "frame_log.h"
#include "sim_command.h"

#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

#include "app/app_scenes.h"
#include "app/app_services.h"
#include "app/game_bootstrap.h"
#include "app/game_sound.h"
#include "cli/assets_folder.h"
#include "cli/command_line.h"
#include "app/game_manager.h"
#include "cli/headless_runner.h"
#include "app/startup_data.h"
#include "game/game.h"
#include "services/ads/ad_manager.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "services/tracking/desktop/create_tracking.h"
// The window comes from caboose_frontend, linked into the game binary only (apps/CMakeLists.txt).
#include "frontend/frame_capture.h"
#include "frontend/window_runner.h"
#include "ui/dev/play_script_runner.h"
// The SDL_mixer output, likewise linked into the binary only.
#include "audio/desktop/audio_output.h"

#ifndef CABOOSE_VERSION
#define CABOOSE_VERSION "dev"
#endif
#ifndef CABOOSE_SOURCE_ASSETS
#define CABOOSE_SOURCE_ASSETS "assets"
#endif

namespace app {

namespace {
constexpr const char* MAX_FPS_KEY = "max_fps";
std::atomic<bool> g_stop{false};
extern "C" void OnStopSignal(int) { g_stop.store(true); }

std::filesystem::path AssetsDir() {
  // Beside the installed binary first, then the source tree the binary was built from.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path() / "../share/caboose-siege/assets"}) {
      if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
  }
  return CABOOSE_SOURCE_ASSETS;
}

// The cap of the window's frame rate where vsync does not pace it: a whole number from 0
// (uncapped) to MAX_FPS; anything else is warned about and the default taken.
int MaxFpsSetting(const engine::Settings& settings, engine::Log& log) {
  const double v = settings.GetNumber(MAX_FPS_KEY, frontend::WindowOptions::DEFAULT_MAX_FPS);
  if (v >= 0 && v <= MAX_FPS && v == std::floor(v)) return static_cast<int>(v);
  log.Write(engine::LogLevel::Warning, "settings",
            std::string(MAX_FPS_KEY) + " is " + std::to_string(v) +
                ": expected a whole number of frames per second from 0 (uncapped) to " + std::to_string(MAX_FPS) +
                "; the game caps at " + std::to_string(frontend::WindowOptions::DEFAULT_MAX_FPS));
  return frontend::WindowOptions::DEFAULT_MAX_FPS;
}

// The game's own pause and quit handling (it saves the profiles during play); nothing before
// start-up has made the GameManager.
void GamePause(bool paused) {
  if (GameManager* gm = GameManager::ExistingInstance()) gm->OnApplicationPause(paused);
  if (auto* ads = Kestrel::Ads::AdManager::Instance()) ads->OnApplicationPause(paused);
}
void GameQuit() {
  if (GameManager* gm = GameManager::ExistingInstance()) gm->OnApplicationQuit();
}

// The windowed run: the same engine, stepped and drawn by the frontend.
int RunWindow(engine::Engine& eng, const LaunchOptions& o, const std::filesystem::path& assetsDir, int maxFps,
              frontend::FrameCapture* capture = nullptr) {
  frontend::WindowOptions wo;
  wo.capture = capture;
  wo.quitRequested = [] { return g_stop.load(); };
  FrameLog frameLog;
  if (!o.frameLog.empty()) {
    if (!frameLog.Open(o.frameLog)) {
      std::cerr << "caboose-siege: the frame log " << o.frameLog.string() << " cannot be written\n";
      return 1;
    }
    // Frames as fast as they can be drawn: the benchmark measures the renderer, not the display.
    wo.vsync = false;
    wo.quitRequested = [&frameLog] {
      frameLog.Frame();
      return g_stop.load();
    };
  }
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.seconds = o.seconds;
  wo.screenshot = o.screenshot;
  wo.assetsDir = assetsDir;
  // The render benchmark measures the renderer uncapped.
  wo.maxFps = o.frameLog.empty() ? maxFps : 0;
  frontend::WindowHooks hooks;
  // Minimising is where a phone app saves: the player may never come back.
  hooks.onPause = [&eng] {
    GamePause(true);
    eng.Prefs()->Flush();
    AppServices::Of(eng).tracking->Flush();
  };
  hooks.onResume = [] { GamePause(false); };
  // Closing the window, --seconds running out and SIGINT/SIGTERM (our handler, installed before
  // SDL's, raises quitRequested) all end here.
  hooks.onQuit = [] { GameQuit(); };
  const frontend::WindowRunResult r = frontend::RunWindowed(eng, wo, hooks);
  if (r.status != 0) std::cerr << "caboose-siege: " << r.error << "\n";
  return r.status;
}
}  // namespace

int RunApplication(const std::vector<std::string>& args) {
  ParseResult parsed = ParseCommandLine(args, CABOOSE_VERSION);
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
    return *parsed.exitCode;
  }
  const LaunchOptions& o = parsed.options;
  // A folder named by hand that is missing or empty is said so at once, not as a list of every
  // file it lacks.
  const std::filesystem::path& namedAssets = o.sim ? o.sim->assetsDir : o.assetsDir;
  if (!namedAssets.empty()) {
    if (auto problem = CheckAssetsFolder(namedAssets, "--assets", AssetsDir())) {
      std::cerr << "caboose-siege: " << *problem << "\n";
      return 1;
    }
  }
  if (o.sim) return RunSimCommand(*o.sim, o.sim->assetsDir.empty() ? AssetsDir() : o.sim->assetsDir);

  // Before anything is read: a termination during start-up only raises the flag, and start-up
  // ends cleanly at its next step, without opening the player's data if it was not open yet.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  auto stoppedBeforeStart = [] {
    if (!g_stop.load()) return false;
    std::cerr << "caboose-siege: stopped during start-up; the player data was not opened\n";
    return true;
  };

  std::optional<PlayScript> script;
  if (!o.script.empty()) {
    script = LoadPlayScript(o.script);
    if (!script->Ok()) {
      std::cerr << "caboose-siege: the script cannot be played:\n";
      for (const std::string& line : script->errors) std::cerr << "  " << line << "\n";
      return EXIT_USAGE;
    }
  }
  if (stoppedBeforeStart()) return 0;

  const std::filesystem::path assetsDir = o.assetsDir.empty() ? AssetsDir() : o.assetsDir;
  std::string error;
  const auto configFile = o.configGiven ? o.configFile : engine::DefaultSettingsFile();
  auto settings = engine::Settings::Load(assetsDir / "settings.default.json", configFile, o.configGiven, error);
  if (!settings) {
    std::cerr << "caboose-siege: " << error << "\n";
    return 1;
  }
  if (stoppedBeforeStart()) return 0;

  // A game that cannot read its data says what is wrong and does not start on part of it.
  StartupData startup = LoadStartupData(assetsDir);
  if (!startup.Ok()) {
    std::cerr << "caboose-siege: the game data in " << assetsDir.string() << " cannot be used:\n";
    for (const std::string& line : startup.errors) std::cerr << "  " << line << "\n";
    return 1;
  }
  if (stoppedBeforeStart()) return 0;

  if (!o.headless && !frontend::DisplayAvailable()) {
    std::cerr << "caboose-siege: " << frontend::NO_DISPLAY_MESSAGE << "\n";
    return 1;
  }

  engine::EngineOptions eo;
  if (o.seed) eo.seed = *o.seed;
  engine::Engine eng(std::move(eo));
  engine::Log& log = eng.GetLog();
  for (const std::string& w : settings->Warnings()) log.Write(engine::LogLevel::Warning, "settings", w);
  eng.GetTimeScale().SetTesterSpeed(o.speed);

  const bool headless = o.headless;
  AppServices::Of(eng).sound =
      std::make_unique<GameSound>(assetsDir / "sounds", [headless] { return CreateAudioOutput(headless); });
  // The battle's content is game data too: with any problem the game does not start.
  const game::GameSetup setup{.assetsDir = assetsDir,
                              .startup = {.data = startup.data,
                                          .remoteConfigData = std::move(*startup.remoteConfigData),
                                          .settings = *settings},
                              .screens = {.main = true, .results = true, .ads = true}};
  const std::vector<std::string> battleErrors = game::RegisterGame(eng, setup);
  if (!battleErrors.empty()) {
    std::cerr << "caboose-siege: the battle content in " << assetsDir.string() << " cannot be used:\n";
    for (const std::string& line : battleErrors) std::cerr << "  " << line << "\n";
    return 1;
  }

  if (stoppedBeforeStart()) return 0;

  // Only once every piece of the game's data is known good: a game that cannot start leaves the
  // player's data as it is (not created, not moved aside).
  const auto dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  auto prefs = engine::PrefsStore::Open(engine::PrefsFileIn(dataDir), log);
  if (!prefs) {
    std::cerr << "caboose-siege: cannot open the player data in " << dataDir.string() << "\n";
    return 1;
  }
  eng.SetPrefs(std::move(prefs));
  AppServices::Of(eng).tracking = Kestrel::Tracking::CreateTracking(*settings, dataDir, eng);
  // Saves during play go to a writer thread, so that none waits for the disk inside a frame.
  eng.Prefs()->StartBackgroundWrites();

  eng.LoadScene(std::string(SPLASH_SCENE));

  // The script's quit ends the run the way SIGINT does; its screenshots come from the window.
  frontend::FrameCapture capture;
  std::unique_ptr<PlayScriptRunner> scriptRunner;
  if (script) {
    PlayScriptRunner::Hooks scriptHooks;
    scriptHooks.quit = [] { g_stop.store(true); };
    if (!o.headless) {
      scriptHooks.screenshot = [&capture](const std::filesystem::path& file) {
        capture.Request(file);
        return true;
      };
    }
    scriptRunner = std::make_unique<PlayScriptRunner>(eng, std::move(*script), std::move(scriptHooks));
  }
  auto scriptFailed = [&scriptRunner] {
    if (!scriptRunner || scriptRunner->Failures() == 0) return false;
    std::cerr << "caboose-siege: " << scriptRunner->Failures() << " step(s) of the script " << scriptRunner->Script().source
              << " failed (see the log above)\n";
    return true;
  };

  if (!o.headless) {
    const int maxFps = o.maxFps ? *o.maxFps : MaxFpsSetting(*settings, log);
    const int status = RunWindow(eng, o, assetsDir, maxFps, &capture);
    // The quit waits for the writer's last commit, then writes what is left at once.
    eng.Prefs()->StopBackgroundWrites();
    if (!eng.Prefs()->Flush()) {
      std::cerr << "caboose-siege: saving the player data failed (see the log above)\n";
      return 1;
    }
    return scriptFailed() && status == 0 ? 1 : status;
  }

  log.Write(engine::LogLevel::Info, "app", "Caboose Siege " CABOOSE_VERSION " headless, data in " + dataDir.string());
  const HeadlessResult r = RunHeadless(eng, o.seconds, g_stop, [] { return GameBootstrap::IsBootstrapFinished(); });
  // The end of --seconds and SIGINT/SIGTERM (which only set the flag) both quit normally.
  GameQuit();
  eng.Prefs()->StopBackgroundWrites();
  if (!eng.Prefs()->Flush()) {
    std::cerr << "caboose-siege: saving the player data failed (see the log above)\n";
    return 1;
  }
  log.Write(engine::LogLevel::Info, "app",
            "Ran " + std::to_string(r.frames) + " frames, " + std::to_string(r.gameSeconds) + " s of game time" +
                (r.interrupted ? " (interrupted)" : "") + ", after " + std::to_string(r.startupFrames) +
                " frames (" + std::to_string(r.startupSeconds) + " s) of start-up");
  return scriptFailed() ? 1 : 0;
}

}  // namespace app

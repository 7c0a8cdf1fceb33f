/*
 * Runs the campaign without a window: it checks the data, builds an engine on a fake clock,
 * registers the game and steps frames until the AutoPlayer is done. Bad settings, start-up data or
 * battle content end the run with EXIT_DATA before the first frame. After that the player decides:
 * its stop reason sets the status to EXIT_STOPPED, and its rows and equipment go into the report.
 * The in-memory preferences are set before RegisterGame, and the player is attached before the
 * first scene loads, so both are in place from the first frame.
 */
#include "sim/sim_runner.h"

#include <chrono>
#include <memory>
#include <utility>

#include "app/app_scenes.h"
#include "app/startup_data.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "game/game.h"

namespace sim {

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr std::size_t LOGGED_ERRORS_KEPT = 20;
// Any fixed day: the battle does not read the calendar, and a fixed one keeps runs identical.
constexpr std::chrono::sys_days SIM_DATE{std::chrono::year{2025} / 3 / 3};

// The shipped defaults only: a player's settings file must not change a balance run, nor may a
// remote configuration server.
std::optional<engine::Settings> SimSettings(const std::filesystem::path& assetsDir, std::string& error) {
  auto defaults = engine::Settings::Load(assetsDir / "settings.default.json", {}, false, error);
  if (!defaults) return std::nullopt;
  nlohmann::json values = defaults->Values();
  values["remote_config"]["url"] = "";
  // Errors only: the battle's info lines would cost more than the simulation itself.
  values["log_level"] = "error";
  return engine::Settings::FromJson(std::move(values));
}

}  // namespace

SimRun RunSim(const SimConfig& config) {
  SimRun run;
  const auto wallStart = std::chrono::steady_clock::now();

  app::StartupData startup = app::LoadStartupData(config.assetsDir);
  std::string settingsError;
  std::optional<engine::Settings> settings = SimSettings(config.assetsDir, settingsError);
  if (!settings) run.dataErrors.push_back(settingsError);
  for (std::string& e : startup.errors) run.dataErrors.push_back(std::move(e));
  // Settings and start-up errors are gathered before this check, so one run reports them together.
  // A missing settings value has added an error by now, so settings can be dereferenced further
  // down.
  if (!run.dataErrors.empty()) {
    run.status = EXIT_DATA;
    run.report.stopReason = "the game data cannot be used";
    return run;
  }

  engine::EngineOptions options;
  // Without a seed the engine keeps the default from EngineOptions.
  if (config.seed) options.seed = *config.seed;
  options.consoleLog = false;
  options.clock = std::make_unique<engine::FakeClock>(engine::SystemTime(SIM_DATE) + std::chrono::hours(10));
  engine::Engine eng(std::move(options));
  eng.SetPrefs(engine::PrefsStore::InMemory());

  // The automatic player plays the battle itself: no screens.
  game::GameSetup setup;
  setup.assetsDir = config.assetsDir;
  setup.startup.data = startup.data;
  setup.startup.remoteConfigData = std::move(*startup.remoteConfigData);
  setup.startup.settings = std::move(*settings);
  setup.screens = {.main = false, .results = false};
  std::vector<std::string> battleErrors = game::RegisterGame(eng, setup);
  if (!battleErrors.empty()) {
    run.dataErrors = std::move(battleErrors);
    run.status = EXIT_DATA;
    run.report.stopReason = "the battle content cannot be used";
    return run;
  }

  {
    // The block ends the player's life while the engine it was given still exists, so its results
    // are taken out before the closing brace.
    AutoPlayer player(eng, AutoPlayerLimits{.levels = config.levels,
                                            .stuckAfter = config.stuckAfter,
                                            .maxTries = config.maxTries});
    eng.LoadScene(std::string(app::SPLASH_SCENE));
    while (!player.Done()) {
      // The player looks at the game only after a whole step, so it sees finished frames; 3600
      // passes cover 60 s of stepped time.
      eng.Step(FRAME);
      ++run.frames;
      player.AfterFrame();
    }
    run.report.rows = player.Rows();
    run.report.stopReason = player.StopReason();
    run.report.equipment = player.Equipment();
    if (!player.StopReason().empty()) run.status = EXIT_STOPPED;
  }
  run.report.gameSeconds = eng.GetTime().TimeSinceStart();

  for (const engine::LogRecord& r : eng.GetLog().Records()) {
    if (r.level != engine::LogLevel::Error) continue;
    // The count covers every error record here, the texts only the first ones: 25 errors give a
    // count of 25 and 20 texts.
    ++run.loggedErrorCount;
    if (run.loggedErrors.size() < LOGGED_ERRORS_KEPT) run.loggedErrors.push_back(r.category + ": " + r.text);
  }
  // Includes loading and registration, since wallStart is taken first. The early returns above
  // leave it at 0.
  run.report.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return run;
}

}  // namespace sim

/*
 * Turns the command-line options into a simulator config, runs it once and prints the outcome.
 * Data errors end the command before a report is printed; otherwise the report comes first, then
 * the logged errors and the stop reason.
 */
#include "sim_command.h"

#include <iostream>

#include "sim/sim_report.h"
#include "sim/sim_runner.h"

namespace app {

int RunSimCommand(const SimOptions& options, const std::filesystem::path& assetsDir) {
  sim::SimConfig config;
  config.levels = options.levels;
  config.seed = options.seed;
  config.assetsDir = assetsDir;
  const sim::SimRun run = sim::RunSim(config);

  if (!run.dataErrors.empty()) {
    std::cerr << "caboose-siege sim: the game data in " << assetsDir.string() << " cannot be used:\n";
    for (const std::string& line : run.dataErrors) std::cerr << "  " << line << "\n";
    return run.status;
  }
  std::cout << (options.format == SimFormat::Json ? sim::FormatJson(run.report) : sim::FormatTable(run.report));
  std::cout.flush();
  // Logged errors leave the exit status alone. The run may keep fewer lines than it counted: 50
  // counted with 20 kept prints "50 error(s), the first:".
  if (run.loggedErrorCount > 0) {
    std::cerr << "caboose-siege sim: the game logged " << run.loggedErrorCount << " error(s)"
              << (run.loggedErrors.size() < run.loggedErrorCount ? ", the first:\n" : ":\n");
    for (const std::string& line : run.loggedErrors) std::cerr << "  " << line << "\n";
  }
  if (!run.report.stopReason.empty()) std::cerr << "caboose-siege sim: stopped: " << run.report.stopReason << "\n";
  return run.status;
}

}  // namespace app

/*
 * Turns the argument list into LaunchOptions, or into an exit status with the text to print. CLI11
 * fills locals and some options directly; help, version and usage errors then return early with
 * exitCode set. Only a parse that passes every check reaches the end, where the paths and the seed
 * are copied over.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

namespace app {

ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::string& version) {
  ParseResult result;
  LaunchOptions& o = result.options;
  CLI::App cli{
      "Caboose Siege: a train rides through a zombie-infested map while the guns on its wagons fire by\n"
      "themselves; spend gold to buy wagons, merge equal wagons and raise your bonuses.\n"};
  cli.name("caboose-siege");
  cli.set_version_flag("--version", "caboose-siege " + version);
  std::string dataDir, config;
  cli.add_option("--data-dir", dataDir,
                 "Folder for player data (default: $XDG_DATA_HOME/caboose-siege, ~/.local/share/caboose-siege)")
      ->type_name("DIR");
  cli.add_option("--config", config,
                 "Settings file (default: $XDG_CONFIG_HOME/caboose-siege/settings.json); must exist when given")
      ->type_name("FILE");
  cli.add_flag("--headless", o.headless, "Run the game without a window, as fast as it can");
  cli.add_option("--seconds", o.seconds, "With --headless: seconds of game time to run, then quit (0 = until Ctrl-C)")
      ->type_name("S")
      ->check(CLI::NonNegativeNumber);
  std::uint64_t seed = 0;
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the game's random generator (default: fixed)")->type_name("N");

  // CLI11 takes a vector of arguments from the back, so "--seconds 5" has to arrive as {"5",
  // "--seconds"}.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Help and version requests arrive as exceptions that also derive from ParseError, so their
    // handlers must stand before the general one or they would end as usage errors.
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.exitCode = 0;
    result.output = cli.help();
    return result;
  } catch (const CLI::CallForVersion&) {
    result.exitCode = 0;
    result.output = "caboose-siege " + version + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitCode = EXIT_USAGE;
    result.output = std::string("caboose-siege: ") + e.what() + "\nRun with --help for more information.\n";
    return result;
  }
  // An explicit "--seconds 0" passes without --headless, as it equals the default.
  if (o.seconds > 0 && !o.headless) {
    result.exitCode = EXIT_USAGE;
    result.output = "caboose-siege: --seconds needs --headless\nRun with --help for more information.\n";
    return result;
  }
  o.dataDir = dataDir;
  o.configFile = config;
  o.configGiven = !config.empty();
  // Tests whether the option was given, not its value, so "--seed 0" still sets a seed.
  if (*seedOpt) o.seed = seed;
  return result;
}

}  // namespace app

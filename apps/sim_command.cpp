/*
 * Plays simulator campaigns, either one in this process or one per seed in forked children, with
 * PlayOne doing the work in both cases. A child shares no memory with its parent, so its report,
 * problems and outcome travel through files in a scratch folder numbered by the seed's position.
 * The parent reads those files only after its wait loop has ended, which lets it print in seed
 * order whatever order the children finished in, and then deletes the folder.
 */
#include "sim_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/sim_report.h"
#include "sim/sim_runner.h"

namespace app {

namespace {

// What the summary of several campaigns shows of each.
struct Outcome {
  int status = 0;
  sim::SimTotals totals;
  double wallSeconds = 0;
  double timesRealTime = 0;
};

// One campaign: its report on `out`, its problems on `err`.
Outcome PlayOne(const SimOptions& options, std::optional<std::uint64_t> seed, const std::filesystem::path& assetsDir,
                std::ostream& out, std::ostream& err) {
  sim::SimConfig config;
  config.levels = options.levels;
  config.seed = seed;
  config.assetsDir = assetsDir;
  const sim::SimRun run = sim::RunSim(config);
  Outcome o;
  o.status = run.status;
  // With unusable data nothing goes to `out`, and the outcome carries only the status, its totals
  // and times staying zero.
  if (!run.dataErrors.empty()) {
    err << "caboose-siege sim: the game data in " << assetsDir.string() << " cannot be used:\n";
    for (const std::string& line : run.dataErrors) err << "  " << line << "\n";
    return o;
  }
  o.totals = run.report.Totals();
  o.wallSeconds = run.report.wallSeconds;
  o.timesRealTime = run.report.TimesRealTime();
  out << (options.format == SimFormat::Json ? sim::FormatJson(run.report) : sim::FormatTable(run.report));
  out.flush();
  if (run.loggedErrorCount > 0) {
    // The count can exceed the lines kept: with 50 errors counted and 20 kept, the heading says
    // that these are the first.
    err << "caboose-siege sim: the game logged " << run.loggedErrorCount << " error(s)"
        << (run.loggedErrors.size() < run.loggedErrorCount ? ", the first:\n" : ":\n");
    for (const std::string& line : run.loggedErrors) err << "  " << line << "\n";
  }
  if (!run.report.stopReason.empty()) err << "caboose-siege sim: stopped: " << run.report.stopReason << "\n";
  return o;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The worse of two exit statuses: unusable data over a stopped run over success.
int Worse(int a, int b) {
  // Ranks are compared because the numbers are not in order of severity: 1 (unusable data) must
  // beat 3 (stopped early). On equal ranks `a` stays.
  auto rank = [](int s) { return s == sim::EXIT_DATA ? 2 : (s == 0 ? 0 : 1); };
  return rank(b) > rank(a) ? b : a;
}

// A campaign in a child process of its own (the game keeps per-process state, and a process per
// campaign uses the cores without sharing any of it). The child writes its report, problems and
// outcome to files in `dir`.
pid_t StartChild(const SimOptions& options, std::uint64_t seed, const std::filesystem::path& assetsDir,
                 const std::filesystem::path& dir) {
  // Text still buffered at the fork would be copied into the child and printed a second time by
  // its fflush.
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Holds until a campaign has returned and its outcome is written, so an exception on the way
  // ends the child with the data status.
  int status = sim::EXIT_DATA;
  try {
    std::ofstream out(dir / "out.txt"), err(dir / "err.txt");
    const Outcome o = PlayOne(options, seed, assetsDir, out, err);
    std::ofstream summary(dir / "outcome.txt");
    // ReadOutcome reads these fields back by position, so both lists must keep the same order.
    summary << o.status << ' ' << o.totals.levels << ' ' << o.totals.battles << ' ' << o.totals.wins << ' '
            << o.totals.losses << ' ' << o.totals.stuck << ' ' << o.totals.gameSeconds << ' ' << o.wallSeconds << ' '
            << o.timesRealTime << '\n';
    status = o.status;
  } catch (...) {
    status = sim::EXIT_DATA;
  }
  // _exit skips the exit handlers and static destructors inherited from the parent, and with them
  // the stdio flush, which is therefore done by hand. The file streams were already closed on
  // leaving the try block.
  std::fflush(nullptr);
  _exit(status);
}

std::optional<Outcome> ReadOutcome(const std::filesystem::path& dir) {
  std::ifstream in(dir / "outcome.txt");
  Outcome o;
  // A missing file or one short of a field gives no outcome, which is how the parent recognises a
  // child that died before finishing.
  if (!(in >> o.status >> o.totals.levels >> o.totals.battles >> o.totals.wins >> o.totals.losses >> o.totals.stuck >>
        o.totals.gameSeconds >> o.wallSeconds >> o.timesRealTime)) {
    return std::nullopt;
  }
  return o;
}

std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// Several campaigns, `jobs` at a time; each one's report in seed order, then a summary.
int RunSeeds(const SimOptions& options, const std::filesystem::path& assetsDir) {
  const auto wallStart = std::chrono::steady_clock::now();
  std::error_code ec;
  // The process id and clock reading keep simultaneous runs out of each other's folders.
  const auto root = std::filesystem::temp_directory_path(ec) /
                    ("caboose-sim-" + std::to_string(getpid()) + "-" +
                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (ec || !std::filesystem::create_directories(root, ec)) {
    std::cerr << "caboose-siege sim: cannot make a scratch folder for the campaigns: " << ec.message() << "\n";
    return sim::EXIT_DATA;
  }
  const std::size_t count = options.seeds.size();
  auto dirOf = [&](std::size_t i) { return root / std::to_string(i); };
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0;
  // Each pass fills the free places, then blocks until one child ends. With 5 seeds and 2 jobs,
  // seeds 0 and 1 start together and whichever ends first makes room for seed 2.
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < options.jobs) {
      std::filesystem::create_directories(dirOf(next), ec);
      const pid_t pid = StartChild(options, options.seeds[next], assetsDir, dirOf(next));
      // `next` has not moved, so the same seed is tried again once a running child has ended. With
      // no child left to wait for, the outer loop gives up.
      if (pid < 0) {
        std::cerr << "caboose-siege sim: cannot start a process for seed " << options.seeds[next] << "\n";
        break;
      }
      running.emplace(pid, next++);
    }
    if (running.empty()) break;
    int raw = 0;
    // The raw exit status is not examined, since the outcome file carries the campaign's status.
    const pid_t done = waitpid(-1, &raw, 0);
    if (done < 0) break;
    running.erase(done);
  }

  // Seeds that never started leave `next` below `count`, which makes the whole run a data failure
  // however the others ended.
  int status = next < count ? sim::EXIT_DATA : 0;
  nlohmann::json runs = nlohmann::json::array();
  std::vector<std::optional<Outcome>> outcomes;
  for (std::size_t i = 0; i < next; ++i) {
    const std::string out = ReadFile(dirOf(i) / "out.txt");
    const std::string err = ReadFile(dirOf(i) / "err.txt");
    outcomes.push_back(ReadOutcome(dirOf(i)));
    status = Worse(status, outcomes.back() ? outcomes.back()->status : sim::EXIT_DATA);
    if (options.format == SimFormat::Json) {
      // Parsing without exceptions turns empty or cut-off output into a discarded value, stored as
      // a null report, so one failed campaign does not lose the others.
      nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
      runs.push_back({{"seed", options.seeds[i]}, {"report", report.is_discarded() ? nlohmann::json() : report}});
    } else {
      std::cout << "seed " << options.seeds[i] << "\n" << out << "\n";
    }
    if (!err.empty()) std::cerr << "seed " << options.seeds[i] << ":\n" << err;
    if (!outcomes.back()) std::cerr << "caboose-siege sim: the campaign of seed " << options.seeds[i] << " ended early\n";
  }
  std::filesystem::remove_all(root, ec);
  // Elapsed time of the whole run, so with several jobs it can be shorter than the sum of the
  // campaigns' own wall times.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (options.format == SimFormat::Json) {
    std::cout << nlohmann::json{{"runs", runs}, {"timing", {{"wall_seconds", wall}, {"jobs", options.jobs}}}}.dump(2)
              << "\n";
    return status;
  }
  std::cout << "summary (" << count << " seeds, " << options.jobs << " at a time)\n";
  std::cout << "seed        levels  wins  losses  stuck  game time s  wall s  speed x\n";
  // Covers the started seeds only, while the heading above counts all those requested.
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    char line[160];
    if (!outcomes[i]) {
      std::snprintf(line, sizeof line, "%-10llu  did not finish\n", static_cast<unsigned long long>(options.seeds[i]));
    } else {
      const Outcome& o = *outcomes[i];
      std::snprintf(line, sizeof line, "%-10llu  %6d  %4d  %6d  %5d  %11s  %6s  %7s\n",
                    static_cast<unsigned long long>(options.seeds[i]), o.totals.levels, o.totals.wins, o.totals.losses,
                    o.totals.stuck, Fixed(o.totals.gameSeconds, 1).c_str(), Fixed(o.wallSeconds, 2).c_str(),
                    Fixed(o.timesRealTime, 0).c_str());
    }
    std::cout << line;
  }
  std::cout << "wall time: " << Fixed(wall, 2) << " s\n";
  std::cout.flush();
  return status;
}

}  // namespace

// A non-empty seed list takes precedence, and the single `seed` is then ignored.
int RunSimCommand(const SimOptions& options, const std::filesystem::path& assetsDir) {
  if (!options.seeds.empty()) return RunSeeds(options, assetsDir);
  const Outcome o = PlayOne(options, options.seed, assetsDir, std::cout, std::cerr);
  std::cout.flush();
  return o.status;
}

}  // namespace app

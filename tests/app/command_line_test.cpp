/*
 * Checks the command-line parser on its own, then the built game binary as a child process. The
 * parser's result has an empty exit code when the game should go on, and otherwise holds the exit
 * status along with the text to print. The binary tests go through RunBinary, which hands back the
 * exit status and the mixed output, and they keep their files in scratch directories named after
 * the process id, so that runs side by side don't share them.
 */
#include "app/command_line.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

using app::ParseCommandLine;

TEST(CommandLine, ParsesEveryOption) {
  auto r = ParseCommandLine({"--headless", "--seconds", "5", "--seed", "42", "--data-dir", "/tmp/d", "--config",
                             "/tmp/s.json"},
                            "1.0");
  ASSERT_FALSE(r.exitCode) << r.output;
  EXPECT_TRUE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.seconds, 5);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "/tmp/d");
  EXPECT_TRUE(r.options.configGiven);
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
  // The two bad --seconds values come with --headless, so only the value can be at fault; a good
  // value of 3 without --headless is an error of its own.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--seconds", "abc", "--headless"}, {"--seconds", "-1", "--headless"},
      {"--seconds", "3"}, {"--seed"}, {"stray"}};
  for (const auto& args : cases) {
    auto r = ParseCommandLine(args, "1.0");
    // Stops here when there is no exit code, because the next line dereferences it.
    ASSERT_TRUE(r.exitCode) << args.front();
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE) << args.front();
    EXPECT_NE(r.output.find("--help"), std::string::npos);
  }
}

TEST(CommandLine, HelpAndVersionExitZero) {
  auto help = ParseCommandLine({"--help"}, "1.2.3");
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  auto version = ParseCommandLine({"--version"}, "1.2.3");
  ASSERT_TRUE(version.exitCode);
  EXPECT_EQ(version.output, "caboose-siege 1.2.3\n");
}

namespace {
struct Run {
  int status;
  std::string out;
};
// The arguments are pasted into a shell line as they are, so a space inside a path would split it.
// Standard error is merged into the output, and a status of -1 means the command could not be
// started.
Run RunBinary(const std::string& args) {
  const std::string cmd = std::string(CABOOSE_BINARY) + " " + args + " 2>&1";
  Run r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int raw = pclose(p);
  // pclose returns a wait status, not the exit code, so the code has to be unpacked. A child ended
  // by a signal gives -1, which equals none of the expected statuses.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}
}  // namespace

TEST(GameBinary, HeadlessRunSavesIntoTheDataDirectory) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-bin-" + std::to_string(::getpid()));
  // A store left by an earlier process with the same id would satisfy the exists check below.
  std::filesystem::remove_all(dir);
  auto r = RunBinary("--headless --seconds 2 --seed 7 --data-dir " + dir.string());
  EXPECT_EQ(r.status, 0) << r.out;
  // 2 seconds at 60 frames a second make 120 frames.
  EXPECT_NE(r.out.find("Ran 120 frames"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
  std::filesystem::remove_all(dir);
}

TEST(GameBinary, WrongOptionIsExitStatusTwo) {
  auto r = RunBinary("--no-such-option");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("--no-such-option"), std::string::npos) << r.out;
}

TEST(GameBinary, MissingOrBrokenConfigFileIsAClearError) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-cfg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto missing = RunBinary("--headless --seconds 0.1 --data-dir " + dir.string() + " --config " + (dir / "none.json").string());
  // A bad configuration file exits with 1, apart from the 2 of a usage error.
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("does not exist"), std::string::npos) << missing.out;
  {
    std::FILE* f = std::fopen((dir / "bad.json").c_str(), "w");
    // The array is never closed, so the file exists but can't be parsed.
    std::fputs("[1, 2", f);
    std::fclose(f);
  }
  auto broken = RunBinary("--headless --seconds 0.1 --data-dir " + dir.string() + " --config " + (dir / "bad.json").string());
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("not valid JSON"), std::string::npos) << broken.out;
  std::filesystem::remove_all(dir);
}

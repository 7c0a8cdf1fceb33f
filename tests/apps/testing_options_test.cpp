// The testers' command-line options: the game speed and the script file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace {

using app::ParseCommandLine;

TEST(TestingOptions, SpeedAndScriptAreParsed) {
  auto r = ParseCommandLine({"--headless", "--speed", "4", "--script", "/tmp/play.txt"}, "1.0");
  // An empty exitCode means the options can be used; when it is set, output holds the text that
  // goes with that exit.
  ASSERT_FALSE(r.exitCode) << r.output;
  EXPECT_DOUBLE_EQ(r.options.speed, 4);
  EXPECT_EQ(r.options.script, "/tmp/play.txt");
  const auto plain = ParseCommandLine({}, "1.0");
  ASSERT_FALSE(plain.exitCode) << plain.output;
  EXPECT_DOUBLE_EQ(plain.options.speed, 1);
  EXPECT_TRUE(plain.options.script.empty());
}

TEST(TestingOptions, SpeedOutOfRangeIsAUsageError) {
  // "nan" is the subtle one: it parses as a floating-point number yet compares false with both
  // limits, so a test for too low or too high would let it through.
  for (const char* speed : {"0", "-1", "21", "fast", "nan"}) {
    auto r = ParseCommandLine({"--speed", speed}, "1.0");
    ASSERT_TRUE(r.exitCode) << speed << " was taken as " << r.options.speed;
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE) << speed;
    EXPECT_NE(r.output.find("--speed"), std::string::npos) << r.output;
  }
}

TEST(TestingOptions, NotANumberIsNoRunLength) {
  // Infinity is above any lower limit, so a check for a positive length alone would accept it.
  for (const char* seconds : {"nan", "inf"}) {
    auto r = ParseCommandLine({"--headless", "--seconds", seconds}, "1.0");
    ASSERT_TRUE(r.exitCode) << seconds << " was taken as " << r.options.seconds;
    EXPECT_EQ(*r.exitCode, app::EXIT_USAGE);
  }
}

TEST(TestingOptions, HelpShowsTheSpeedButNotTheScript) {
  auto r = ParseCommandLine({"--help"}, "1.0");
  ASSERT_TRUE(r.exitCode);
  EXPECT_NE(r.output.find("--speed"), std::string::npos);
  // npos means the text is absent: --script is parsed but left out of the help.
  EXPECT_EQ(r.output.find("--script"), std::string::npos);
}

}  // namespace

// The testers' script: its line format, with an error naming the line for every bad one, and its
// playing on a headless engine, where clicks reach a named button through the UI kit.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"
#include "ui/dev/play_script.h"
#include "ui/dev/play_script_runner.h"

namespace {

// The step length for the engine, 60 frames to a second. It also serves as the tolerance where a
// click may land a frame late.
constexpr float FRAME = 1.f / 60.f;

TEST(PlayScript, ParsesEveryActionWithItsTimeAndLine) {
  const PlayScript s = ParsePlayScript(
      "# level 1-1\n"
      "\n"
      "at 2.5 click ButtonBuyWagon\n"
      "  click Panel/Button With Spaces  \n"
      "wait 1.25\n"
      "wait-for ButtonContinue 120\n"
      "at 10 wait-for WinPanel\n"
      "screenshot out/win screen.png\n"
      "quit\n",
      "play.txt");
  ASSERT_TRUE(s.Ok()) << s.errors.front();
  ASSERT_EQ(s.steps.size(), 7u);
  const auto& c = s.steps[0];
  EXPECT_EQ(c.type, PlayStepType::Click);
  EXPECT_EQ(c.line, 3);
  EXPECT_DOUBLE_EQ(c.at, 2.5);
  EXPECT_EQ(c.target, "ButtonBuyWagon");
  // Blanks around the name are trimmed while those inside it are kept, so element names may
  // contain spaces.
  EXPECT_EQ(s.steps[1].target, "Panel/Button With Spaces");
  // A negative time marks a step written without 'at'.
  EXPECT_LT(s.steps[1].at, 0);
  EXPECT_EQ(s.steps[2].type, PlayStepType::Wait);
  EXPECT_DOUBLE_EQ(s.steps[2].seconds, 1.25);
  EXPECT_EQ(s.steps[3].type, PlayStepType::WaitFor);
  EXPECT_EQ(s.steps[3].target, "ButtonContinue");
  // A number at the end of a wait-for is its timeout and not part of the name. Without one, as in
  // the WinPanel step, the default timeout applies.
  EXPECT_DOUBLE_EQ(s.steps[3].seconds, 120);
  EXPECT_EQ(s.steps[4].target, "WinPanel");
  EXPECT_DOUBLE_EQ(s.steps[4].seconds, PlayStep::DEFAULT_WAIT_FOR_TIMEOUT);
  EXPECT_DOUBLE_EQ(s.steps[4].at, 10);
  EXPECT_EQ(s.steps[5].type, PlayStepType::Screenshot);
  EXPECT_EQ(s.steps[5].target, "out/win screen.png");
  EXPECT_EQ(s.steps[6].type, PlayStepType::Quit);
  EXPECT_EQ(s.steps[6].line, 9);
}

TEST(PlayScript, EachBadLineGetsAnErrorNamingIt) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // The time cases pin down what counts as a number: a unit suffix, infinity, hexadecimal and
  // negative values are refused. A line may also have just one 'at' prefix, since a second one is
  // read as an action.
  const Case cases[] = {
      {"clik Button", "unknown action 'clik'"},
      {"click", "click needs the name of a UI element"},
      {"screenshot", "screenshot needs a file name"},
      {"wait", "wait needs a time in seconds"},
      {"wait -1", "wait needs a time in seconds"},
      {"wait 2s", "got '2s'"},
      {"wait inf", "got 'inf'"},
      {"wait 0x10", "got '0x10'"},
      {"wait-for", "wait-for needs the name of a UI element"},
      {"at", "'at' needs a time in seconds"},
      {"at soon click B", "got 'soon'"},
      {"at 3", "'at 3' needs an action after the time"},
      {"at 3 at 4 quit", "unknown action 'at'"},
      {"quit now", "quit takes nothing after it"},
  };
  for (const Case& c : cases) {
    // The bad line is the third; the lines around it are fine and stay out of the errors.
    const PlayScript s = ParsePlayScript(std::string("wait 1\n# note\n") + c.line + "\nquit\n", "s.txt");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    // Calling rfind with position 0 tests for a prefix: it can match only at the very start, so
    // the result is 0 or npos.
    EXPECT_EQ(s.errors[0].rfind("s.txt:3: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.expected), std::string::npos) << c.line << " -> " << s.errors[0];
  }
}

TEST(PlayScript, ReportsAllErrorsAndTimesThatGoBack) {
  const PlayScript s = ParsePlayScript("at 5 click A\nat 4 click B\nbogus\nat 5 click C\n", "s.txt");
  ASSERT_EQ(s.errors.size(), 2u);
  EXPECT_EQ(s.errors[0], "s.txt:2: time 4 is earlier than the time of line 1");
  EXPECT_EQ(s.errors[1].rfind("s.txt:3: unknown action 'bogus'", 0), 0u) << s.errors[1];
  EXPECT_FALSE(s.Ok());
}

TEST(PlayScript, EmptyOrMissingScriptIsAnError) {
  // Comments and blank lines make no steps. As no single line is at fault, the message names the
  // file without a line number.
  const PlayScript empty = ParsePlayScript("# nothing\n\n", "e.txt");
  ASSERT_EQ(empty.errors.size(), 1u);
  EXPECT_EQ(empty.errors[0], "e.txt: the script has no steps");
  const PlayScript missing = LoadPlayScript("/nonexistent/dir/script.txt");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "/nonexistent/dir/script.txt: cannot be read");
}

TEST(PlayScript, LoadsAFileWithWindowsLineEnds) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "play_script_crlf.txt";
  {
    // Binary mode writes the \r\n pairs exactly as given on every platform. The inner scope closes
    // the stream, so the file is complete before it is loaded.
    std::ofstream out(file, std::ios::binary);
    out << "at 1 click A\r\nquit\r\n";
  }
  const PlayScript s = LoadPlayScript(file);
  ASSERT_TRUE(s.Ok()) << s.errors.front();
  ASSERT_EQ(s.steps.size(), 2u);
  // An exact match: a carriage return left at the end of the line would become part of the name.
  EXPECT_EQ(s.steps[0].target, "A");
  EXPECT_EQ(s.source, file.string());
  std::filesystem::remove(file);
}

// A canvas with a button that counts its clicks and the game time of each.
class PlayScriptRunnerTest : public ::testing::Test, public UiWorld {
 protected:
  void SetUp() override {
    engine::GameObject& go = Box("TestButton", Root(), {0, 0}, {300, 120});
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>()->OnClick().AddListener(
        [this] { clickTimes.push_back(eng.GetTime().TimeSinceStart()); });
    // Counts the requests to quit instead of ending anything. The screenshot hook stays unset,
    // which is how the runner knows that there is no window.
    hooks.quit = [this] { ++quits; };
  }

  PlayScript Script(const std::string& text) {
    PlayScript s = ParsePlayScript(text, "t.txt");
    // EXPECT rather than ASSERT, because the fatal kind can only be used in functions that return
    // void.
    EXPECT_TRUE(s.Ok()) << s.errors.front();
    return s;
  }

  void Advance(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product that falls just under a whole
    // number does not lose one. For example, 0.45 s gives 27 frames.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) eng.Step(FRAME);
  }

  std::size_t Logged(engine::LogLevel level, std::string_view text) { return eng.GetLog().Count(level, text); }

  std::vector<double> clickTimes;
  int quits = 0;
  PlayScriptRunner::Hooks hooks;
};

TEST_F(PlayScriptRunnerTest, ClicksReachTheNamedButtonAtTheirTimes) {
  PlayScriptRunner runner(eng, Script("at 0.5 click TestButton\nwait 1\nclick TestButton\nquit\n"), hooks);
  Advance(0.4);
  EXPECT_TRUE(clickTimes.empty());
  Advance(0.2);
  ASSERT_EQ(clickTimes.size(), 1u);
  // A step can run only on a frame, so the click may come up to one frame away from its time; the
  // small constant covers floating-point error.
  EXPECT_NEAR(clickTimes[0], 0.5, FRAME + 1e-6);
  Advance(3);
  ASSERT_EQ(clickTimes.size(), 2u);
  // Both clicks may be off by a frame, so the gap between them is allowed two.
  EXPECT_NEAR(clickTimes[1] - clickTimes[0], 1.0, 2 * FRAME + 1e-6);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(runner.Finished());
  EXPECT_EQ(runner.Failures(), 0);
  EXPECT_EQ(Logged(engine::LogLevel::Info, "t.txt:1: click: Clicked 'Canvas/TestButton'"), 1u);
}

TEST_F(PlayScriptRunnerTest, ScriptTimesFollowTheGameSpeed) {
  eng.GetTimeScale().SetTesterSpeed(4);
  PlayScriptRunner runner(eng, Script("at 2 click TestButton\n"), hooks);
  Advance(0.45);  // 1.8 s of game time
  EXPECT_TRUE(clickTimes.empty());
  // Brings the game time to about 2.2 s, past the 2 s in the script, although only 0.55 s of
  // unscaled time has gone by.
  Advance(0.1);
  ASSERT_EQ(clickTimes.size(), 1u);
  // A script without a quit step still finishes, but leaves the game running and does not call the
  // quit hook.
  EXPECT_EQ(Logged(engine::LogLevel::Info, "the script has ended; the game goes on"), 1u);
  EXPECT_EQ(quits, 0);
}

TEST_F(PlayScriptRunnerTest, WaitRealStepsThroughAFrozenGame) {
  EXPECT_EQ(ParsePlayScript("wait-real", "t.txt").errors.front().rfind("t.txt:1: wait-real needs a time in seconds", 0),
            0u);
  // The freeze lasts until Release is called on this object, so it has to be kept in a variable.
  auto freeze = eng.GetTimeScale().Freeze("test");  // a full-screen ad
  PlayScriptRunner runner(eng, Script("wait-real 1\nclick TestButton\nwait 1\nclick TestButton\n"), hooks);
  Advance(0.9);
  EXPECT_TRUE(clickTimes.empty());
  // At 1.1 s of real time the wait-real of 1 s is over, and the click goes through although game
  // time has not moved.
  Advance(0.2);
  EXPECT_EQ(clickTimes.size(), 1u);
  Advance(5);
  EXPECT_EQ(clickTimes.size(), 1u) << "game time stands still: a plain wait never ends";
  freeze.Release();
  // Only now does the plain wait of 1 s start to use up game time.
  Advance(1.1);
  EXPECT_EQ(clickTimes.size(), 2u);
}

TEST_F(PlayScriptRunnerTest, AMissedClickIsAnErrorAndTheScriptGoesOn) {
  PlayScriptRunner runner(eng, Script("click NoSuchButton\nclick TestButton\n"), hooks);
  Advance(0.1);
  EXPECT_EQ(runner.Failures(), 1);
  EXPECT_EQ(Logged(engine::LogLevel::Error, "t.txt:1: click: No UI object matches 'NoSuchButton'"), 1u);
  // The second click still happens within the same 0.1 s, so a missed click counts as a failure
  // but does not stop the script, unlike a wait-for that times out.
  EXPECT_EQ(clickTimes.size(), 1u);
  EXPECT_TRUE(runner.Finished());
}

TEST_F(PlayScriptRunnerTest, ACoveredButtonIsNotClicked) {
  // Sits at the button's position and is larger, 400 by 200 against 300 by 120, so no part of the
  // button is left to click.
  ImageBox("Cover", Root(), {0, 0}, {400, 200});
  PlayScriptRunner runner(eng, Script("click TestButton\n"), hooks);
  Advance(0.1);
  EXPECT_TRUE(clickTimes.empty());
  EXPECT_EQ(Logged(engine::LogLevel::Error, "was blocked by 'Canvas/Cover'"), 1u);
}

TEST_F(PlayScriptRunnerTest, ADisabledButtonIsAFailedClickAndOneThatDisablesItselfIsNot) {
  auto* button = Root().Find("TestButton")->GetGameObject().GetComponent<engine::Button>();
  button->SetInteractable(false);
  {
    // The inner scope destroys this runner before the next one is built, so that two runners never
    // act on the engine together.
    PlayScriptRunner runner(eng, Script("click TestButton\n"), hooks);
    Advance(0.1);
    EXPECT_TRUE(clickTimes.empty());
    EXPECT_EQ(runner.Failures(), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "is not interactable"), 1u);
  }
  // A button that switches itself off when pressed (a claim button) was still clicked.
  button->SetInteractable(true);
  // The listener captures a handle and tests it before use, so it does not depend on the button
  // still being there.
  engine::Handle<engine::Button> h(button);
  button->OnClick().AddListener([h] {
    if (h) h->SetInteractable(false);
  });
  PlayScriptRunner runner(eng, Script("click TestButton\n"), hooks);
  Advance(0.1);
  EXPECT_EQ(clickTimes.size(), 1u);
  // The click counts as made because the button was interactable when it was pressed; its state
  // afterwards does not matter.
  EXPECT_EQ(runner.Failures(), 0);
}

TEST_F(PlayScriptRunnerTest, WaitForGoesOnOnceTheElementShows) {
  engine::GameObject& later = Box("LaterButton", Root(), {0, 400}, {200, 100});
  later.AddComponent<engine::Image>();
  later.SetActive(false);
  PlayScriptRunner runner(eng, Script("wait-for LaterButton 5\nclick TestButton\n"), hooks);
  // Stays well inside the 5 s timeout, so what ends the wait is the element becoming active.
  Advance(1);
  EXPECT_TRUE(clickTimes.empty());
  later.SetActive(true);
  Advance(0.1);
  EXPECT_EQ(clickTimes.size(), 1u);
  EXPECT_EQ(runner.Failures(), 0);
}

TEST_F(PlayScriptRunnerTest, AWaitForThatTimesOutStopsTheScriptAndQuits) {
  PlayScriptRunner runner(eng, Script("wait-for Missing 2\nclick TestButton\nquit\n"), hooks);
  Advance(1.9);
  EXPECT_EQ(quits, 0);
  Advance(0.2);
  // This quit comes from the timeout and not from the script's quit step: the click before that
  // step never happens, and the count is one, not two.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(runner.Failures(), 1);
  EXPECT_TRUE(runner.Finished());
  EXPECT_EQ(Logged(engine::LogLevel::Error,
                   "t.txt:1: wait-for: 'Missing' did not become visible within 2 s (No UI object matches 'Missing'); "
                   "the script stops here"),
            1u);
  Advance(1);
  EXPECT_TRUE(clickTimes.empty());
}

TEST_F(PlayScriptRunnerTest, ScreenshotsGoToTheHookOrAreSkippedHeadless) {
  {
    PlayScriptRunner headless(eng, Script("screenshot a.png\nquit\n"), hooks);
    Advance(0.1);
    EXPECT_EQ(Logged(engine::LogLevel::Info, "t.txt:1: screenshot: skipped, there is no window to take a.png from"), 1u);
    // A skipped screenshot is not a failure: the script goes on to its quit step.
    EXPECT_EQ(headless.Failures(), 0);
    EXPECT_EQ(quits, 1);
  }
  std::vector<std::filesystem::path> taken;
  hooks.screenshot = [&taken](const std::filesystem::path& f) {
    taken.push_back(f);
    // The path is stored before the comparison, so the size is 1 on the first call, which
    // succeeds, and 2 on the second, which reports a failure.
    return taken.size() == 1;  // the second one cannot be taken
  };
  PlayScriptRunner window(eng, Script("screenshot b.png\nscreenshot c.png\nclick TestButton\n"), hooks);
  Advance(0.2);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], "b.png");
  EXPECT_EQ(window.Failures(), 1);
  // The headless run above already quit once. The failed screenshot adds the second quit and stops
  // the script, so the click after it is never made.
  EXPECT_EQ(quits, 2);
  EXPECT_TRUE(clickTimes.empty());
}

TEST_F(PlayScriptRunnerTest, AScriptWithErrorsIsNotPlayed) {
  // Parsed directly, because the Script helper would fail the test on a script with errors. The
  // valid first line must not be played either.
  PlayScriptRunner runner(eng, ParsePlayScript("click TestButton\nbad line\n", "t.txt"), hooks);
  Advance(0.2);
  EXPECT_TRUE(clickTimes.empty());
  EXPECT_EQ(runner.Failures(), 1);
  EXPECT_TRUE(runner.Finished());
}

}  // namespace

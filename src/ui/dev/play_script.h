#pragma once
// A testers' script of timed actions (`caboose-siege --script FILE`), one step a line:
//
//   # a comment (a line whose first non-blank character is #); blank lines are skipped
//   at 2.5 click ButtonBuyWagon     at 2.5 s of game time, click the UI element of that name
//   click Panel/ButtonClose         right after the step before; a UiTestDriver query
//   wait 1.5                        let 1.5 s of game time pass
//   wait-real 2                     let 2 s of real time pass (game time stands still under a
//                                   full-screen ad, so only real time steps through one)
//   wait-for ButtonContinue 120     until that element is visible (default 60 s, then the
//                                   script fails and the game quits)
//   screenshot shots/win.png        the frame as PNG (skipped, with a note, without a window)
//   quit                            end the game
//
// Any step may start with "at T": it waits until the game has run T seconds of game time (the
// engine's scaled time since start). Those times may not go backwards through the script. Names
// and file names are the rest of the line, so they may hold spaces.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class PlayStepType { Click, Wait, WaitFor, Screenshot, Quit, WaitReal };

struct PlayStep {
  static constexpr double DEFAULT_WAIT_FOR_TIMEOUT = 60.0;

  PlayStepType type = PlayStepType::Quit;
  int line = 0;                 // 1-based line in the script
  double at = -1;               // game time to wait for first; < 0: none
  std::string target;           // Click, WaitFor: the element; Screenshot: the file
  double seconds = 0;           // Wait, WaitReal: the pause; WaitFor: the time-out
};

struct PlayScript {
  std::string source;           // the file name, for messages
  std::vector<PlayStep> steps;
  std::vector<std::string> errors;  // "FILE:LINE: what is wrong"; a script with any is not run
  bool Ok() const { return errors.empty(); }
};

// Every line is checked; all problems are reported, each naming its line.
PlayScript ParsePlayScript(std::string_view text, std::string_view source);
PlayScript LoadPlayScript(const std::filesystem::path& file);

std::string_view PlayStepName(PlayStepType type);

/*
 * Turns the text of a play script into a list of steps, one per line, and collects an error with
 * source and line number for each line it cannot use. LoadPlayScript reads a file and hands its
 * text to ParsePlayScript, which splits off an optional "at SECONDS" and then reads the action and
 * its argument. A bad line is skipped and parsing goes on, so one pass reports the problems of the
 * whole script. Steps and errors can therefore both be filled, and a caller has to look at the
 * errors before using the steps.
 */
#include "ui/dev/play_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

// Has '\r' so that lines ending in CR LF parse alike; '\n' is missing because the parser has
// already split at it.
constexpr std::string_view BLANKS = " \t\r";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(BLANKS);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(BLANKS);
  return s.substr(first, last - first + 1);
}

// The first word and the trimmed rest.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
  // "at 2.5 click Play" gives "at" and "2.5 click Play"; "quit" gives an empty rest. Both views
  // point into the caller's text.
  s = Trim(s);
  const auto end = s.find_first_of(BLANKS);
  if (end == std::string_view::npos) return {s, {}};
  return {s.substr(0, end), Trim(s.substr(end))};
}

// A finite, non-negative decimal number and nothing else.
std::optional<double> Seconds(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // The end pointer must reach the end of the text: "1.5s" stops at the "s" and is refused.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  // strtod also takes hexadecimal and "inf"; a script's times are plain decimals.
  if (s.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  return v;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

std::string_view PlayStepName(PlayStepType type) {
  switch (type) {
    case PlayStepType::Click: return "click";
    case PlayStepType::Wait: return "wait";
    case PlayStepType::WaitFor: return "wait-for";
    case PlayStepType::WaitReal: return "wait-real";
    case PlayStepType::Screenshot: return "screenshot";
    case PlayStepType::Quit: return "quit";
  }
  return "?";
}

PlayScript ParsePlayScript(std::string_view text, std::string_view source) {
  PlayScript script;
  script.source = std::string(source);
  double lastAt = 0;
  int lastAtLine = 0;
  int lineNo = 0;
  for (std::size_t pos = 0; pos <= text.size();) {
    const auto nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Without a further newline, pos goes one past the size, which ends the loop. Text ending in a
    // newline gives one more, empty line, which is skipped.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    auto error = [&](const std::string& what) {
      script.errors.push_back(script.source + ":" + std::to_string(lineNo) + ": " + what);
    };
    PlayStep step;
    step.line = lineNo;
    auto [word, rest] = SplitWord(line);
    if (word == "at") {
      auto [time, action] = SplitWord(rest);
      const std::optional<double> at = Seconds(time);
      if (!at) {
        error("'at' needs a time in seconds (a number of 0 or more), got " + Quoted(time));
        continue;
      }
      // Equal times are allowed; after "at 5" another "at 5" passes and "at 3" is an error.
      if (*at < lastAt) {
        error("time " + std::string(time) + " is earlier than the time of line " + std::to_string(lastAtLine));
        continue;
      }
      // Stored before the action is read, so a line with a valid time but a bad action still sets
      // the lower limit for later lines.
      lastAt = *at;
      lastAtLine = lineNo;
      step.at = *at;
      // From here a timed line looks like an untimed one, and the same action code serves both.
      std::tie(word, rest) = SplitWord(action);
      if (word.empty()) {
        error("'at " + std::string(time) + "' needs an action after the time");
        continue;
      }
    }
    if (word == "click" || word == "screenshot") {
      step.type = word == "click" ? PlayStepType::Click : PlayStepType::Screenshot;
      if (rest.empty()) {
        error(std::string(word) + (word == "click" ? " needs the name of a UI element" : " needs a file name"));
        continue;
      }
      // Takes the whole rest of the line, so names may contain blanks.
      step.target = std::string(rest);
    } else if (word == "wait" || word == "wait-real") {
      step.type = word == "wait" ? PlayStepType::Wait : PlayStepType::WaitReal;
      const std::optional<double> s = Seconds(rest);
      if (!s) {
        error(std::string(word) + " needs a time in seconds (a number of 0 or more), got " + Quoted(rest));
        continue;
      }
      step.seconds = *s;
    } else if (word == "wait-for") {
      step.type = PlayStepType::WaitFor;
      step.seconds = PlayStep::DEFAULT_WAIT_FOR_TIMEOUT;
      std::string_view name = rest;
      // A last word that is a number is the time-out.
      const auto lastBlank = rest.find_last_of(BLANKS);
      // "wait-for Win Panel 20" waits for "Win Panel" with a time-out of 20 s. In "wait-for 20"
      // there is no blank, so 20 is the name. A name whose last word is a number needs the
      // time-out written out: "Level 2 10".
      if (lastBlank != std::string_view::npos) {
        if (const std::optional<double> s = Seconds(rest.substr(lastBlank + 1))) {
          step.seconds = *s;
          name = Trim(rest.substr(0, lastBlank));
        }
      }
      if (name.empty()) {
        error("wait-for needs the name of a UI element");
        continue;
      }
      step.target = std::string(name);
    } else if (word == "quit") {
      step.type = PlayStepType::Quit;
      if (!rest.empty()) {
        error("quit takes nothing after it, got " + Quoted(rest));
        continue;
      }
    } else {
      error("unknown action " + Quoted(word) + " (expected click, wait, wait-real, wait-for, screenshot or quit, each "
            "optionally after 'at SECONDS')");
      continue;
    }
    // Reached only by lines without an error, since each error above continues with the next line.
    script.steps.push_back(std::move(step));
  }
  // Catches text with nothing but blank lines and comments; if lines failed, their own errors
  // already say why.
  if (script.errors.empty() && script.steps.empty()) script.errors.push_back(script.source + ": the script has no steps");
  return script;
}

// An unreadable file comes back as a script with one error and no steps, so callers handle it like
// a parse error.
PlayScript LoadPlayScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    PlayScript script;
    script.source = file.string();
    script.errors.push_back(file.string() + ": cannot be read");
    return script;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, but str() still returns an empty string, which the
  // parser reports as having no steps.
  text << in.rdbuf();
  return ParsePlayScript(text.str(), file.string());
}

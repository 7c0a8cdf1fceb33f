#pragma once
// The engine log: one per Engine, with a severity filter, a console sink and an in-memory sink
// that tests read. The static helpers write to the current engine's log (or a process fallback
// when no engine exists, so code run outside an engine still reports its errors).
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace spdlog { class logger; }

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

const char* LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level;
  std::string category;
  std::string text;
};

class Log {
 public:
  static constexpr std::size_t MEMORY_CAPACITY = 20000;
  static constexpr std::string_view DEFAULT_CATEGORY = "game";

  explicit Log(bool console = true);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Records below the filter are dropped everywhere, in memory too.
  void SetMinLevel(LogLevel level);
  LogLevel MinLevel() const { return minLevel_; }
  void SetConsole(bool on);

  void Write(LogLevel level, std::string_view category, std::string_view text);

  // The in-memory sink keeps the newest MEMORY_CAPACITY records.
  const std::deque<LogRecord>& Records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  std::size_t Count(LogLevel level, std::string_view contains = {}) const;
  bool Contains(LogLevel level, std::string_view contains) const { return Count(level, contains) > 0; }

  // The current engine's log.
  static Log& Current();
  static void Debug(std::string_view text) { Current().Write(LogLevel::Debug, DEFAULT_CATEGORY, text); }
  static void Info(std::string_view text) { Current().Write(LogLevel::Info, DEFAULT_CATEGORY, text); }
  static void Warning(std::string_view text) { Current().Write(LogLevel::Warning, DEFAULT_CATEGORY, text); }
  static void Error(std::string_view text) { Current().Write(LogLevel::Error, DEFAULT_CATEGORY, text); }
  static void Debug(std::string_view category, std::string_view text) { Current().Write(LogLevel::Debug, category, text); }
  static void Info(std::string_view category, std::string_view text) { Current().Write(LogLevel::Info, category, text); }
  static void Warning(std::string_view category, std::string_view text) { Current().Write(LogLevel::Warning, category, text); }
  static void Error(std::string_view category, std::string_view text) { Current().Write(LogLevel::Error, category, text); }

 private:
  LogLevel minLevel_ = LogLevel::Debug;
  bool console_ = true;
  std::shared_ptr<spdlog::logger> logger_;
  std::deque<LogRecord> records_;
};

}  // namespace engine

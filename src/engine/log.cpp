/*
 * Drops records under the minimum level, then sends the rest to an optional stderr logger and to a
 * bounded queue in memory that Count searches. Current picks the log of the current engine, or one
 * shared fallback.
 */
#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/engine.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}
}  // namespace

Log::Log(bool console) : console_(console) {
  // Not registered in spdlog's global registry: every Engine owns its own logger.
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
  logger_ = std::make_shared<spdlog::logger>("caboose", sink);
  logger_->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  // Filtering by level belongs to Write, so the logger itself passes everything from debug up.
  logger_->set_level(spdlog::level::debug);
}

Log::~Log() = default;

void Log::SetMinLevel(LogLevel level) { minLevel_ = level; }
void Log::SetConsole(bool on) { console_ = on; }

// Neither the _st sink nor records_ takes a lock, so calls on one Log must not overlap between
// threads.
void Log::Write(LogLevel level, std::string_view category, std::string_view text) {
  // Off ranks above Error, so a minimum of Off silences every level.
  if (level < minLevel_ || level == LogLevel::Off) return;
  if (console_) logger_->log(ToSpd(level), "[{}] {}", category, text);
  if (records_.size() >= MEMORY_CAPACITY) records_.pop_front();
  records_.push_back(LogRecord{level, std::string(category), std::string(text)});
}

std::size_t Log::Count(LogLevel level, std::string_view contains) const {
  std::size_t n = 0;
  for (const auto& r : records_) {
    // Matches the text alone, not the category, and sees just the records still in memory.
    if (r.level == level && r.text.find(contains) != std::string::npos) ++n;
  }
  return n;
}

Log& Log::Current() {
  if (Engine* e = Engine::CurrentOrNull()) return e->GetLog();
  // Built on the first call made without an engine, then kept until the process ends.
  static Log fallback(true);
  return fallback;
}

}  // namespace engine

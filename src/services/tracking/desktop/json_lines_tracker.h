#pragma once
// The desktop's analytics record: every record of the trackers' services becomes one JSON object
// on one line of <dir>/events-YYYY-MM-DD.jsonl (the UTC day of its moment), attribution records
// go to <dir>/attribution.jsonl. A line holds
//   {"ts": UTC milliseconds, "seq": 1, 2, ... in this session, "session": this run's random id,
//    "install": the random install id kept in <dir>/install_id, "tracker": "firebase",
//    "type": "event", "name": "finish_level", "params": {"level": "1-1", "play_time": 42}}
// with each parameter as a JSON text, integer or floating-point number (5.0 stays 5.0); the
// parameters keep their order, and a repeated name keeps its last value. A double that is not
// finite becomes null.
//
// Lines are kept in memory and written at Flush (the game's save moments) and at the end. The
// folder and its files are created only when there is a line to write, so a player who does
// not consent finds nothing written. The event files are pruned to the newest MAX_FILES and
// MAX_BYTES in all (never the file being written); a day whose file alone has reached MAX_BYTES
// drops its further lines, with one error. attribution.jsonl is moved to attribution.old.jsonl
// (replacing it) once it reaches MAX_BYTES. A folder or file that cannot be written is logged,
// and its lines are kept for the next flush up to MAX_KEPT_LINES, the oldest dropped beyond.
//
// Each line is also handed, as written, to the HTTP batch sender when there is one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/clock.h"
#include "services/tracking/i_analytics_sink.h"

namespace Kestrel::Tracking {

class HttpBatchTracker;

struct JsonLinesOptions {
  static constexpr std::size_t MAX_FILES = 14;
  static constexpr std::uintmax_t MAX_BYTES = 20u << 20;
  static constexpr std::size_t MAX_KEPT_LINES = 10000;

  std::filesystem::path dir;
  // The moment each line is stamped with; the system clock when unset.
  std::function<engine::SystemTime()> now;
  std::size_t maxFiles = MAX_FILES;
  std::uintmax_t maxBytes = MAX_BYTES;
  std::size_t maxKeptLines = MAX_KEPT_LINES;
};

class JsonLinesTracker final : public IAnalyticsSink {
 public:
  static constexpr std::string_view ATTRIBUTION_FILE = "attribution.jsonl";
  static constexpr std::string_view OLD_ATTRIBUTION_FILE = "attribution.old.jsonl";
  static constexpr std::string_view INSTALL_ID_FILE = "install_id";

  explicit JsonLinesTracker(JsonLinesOptions options);
  ~JsonLinesTracker() override;
  JsonLinesTracker(const JsonLinesTracker&) = delete;
  JsonLinesTracker& operator=(const JsonLinesTracker&) = delete;

  void Record(std::string_view tracker, std::string_view type, std::string_view name, const Params& params) override;
  // An attribution record: "tracker" "adjust", "type" "attribution", `params` a JSON object.
  void RecordAttribution(std::string_view name, const nlohmann::ordered_json& params);
  void Flush() override;

  void ForwardTo(std::shared_ptr<HttpBatchTracker> http) { http_ = std::move(http); }

  const std::string& Session() const { return session_; }
  const std::string& Install() const { return install_; }
  const std::filesystem::path& Dir() const { return options_.dir; }
  // "events-2025-01-31.jsonl" for any moment of that UTC day.
  static std::string EventsFileFor(engine::SystemTime moment);

 private:
  struct Kept {
    std::string file;
    std::string line;
  };

  void Keep(std::string file, std::string_view tracker, std::string_view type, std::string_view name,
            const nlohmann::ordered_json& params, bool forward);
  bool WriteInstallId();
  // Appends the lines to `file`; false (logged) when it cannot, with nothing written.
  bool Append(const std::string& file, const std::vector<std::string>& lines);
  void Prune(const std::string& current);
  void ErrorOnce(const std::string& key, const std::string& text);

  JsonLinesOptions options_;
  std::string session_;
  std::string install_;
  bool installSaved_ = false;
  std::int64_t seq_ = 0;
  std::vector<Kept> kept_;
  std::vector<std::string> reported_;  // errors already logged, so a broken disk logs each once
  std::shared_ptr<HttpBatchTracker> http_;
};

}  // namespace Kestrel::Tracking

/*
 * Turns each record into a line of JSON, queues it in memory with the name of its target file, and
 * appends it to disk at a flush. Keep stamps and numbers the line and may hand a copy to the HTTP
 * sender; Flush empties the queue, puts back what could not be written, prunes old event files and
 * then asks the sender to send. Disk and network are independent: a line that cannot be written
 * has already been handed over. No lock is taken here, so calls must not overlap between threads.
 */
#include "services/tracking/desktop/json_lines_tracker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <system_error>

#include <date/date.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/tracking/desktop/http_batch_tracker.h"

namespace Kestrel::Tracking {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LOG = "tracking";
constexpr std::string_view EVENTS_PREFIX = "events-";
constexpr std::string_view EVENTS_SUFFIX = ".jsonl";
constexpr std::size_t INSTALL_ID_LENGTH = 32;

// Not the game's generator: ids must not move the seeded sequence the game's rules draw from.
std::string RandomHex(std::size_t digits) {
  std::random_device device;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(digits);
  while (out.size() < digits) {
    std::uint32_t bits = device();
    // One draw gives up to eight digits, lowest four bits first, so a 16-digit session id takes
    // two draws and a 32-digit install id four.
    for (int i = 0; i < 8 && out.size() < digits; ++i, bits >>= 4) out += HEX[bits & 0xF];
  }
  return out;
}

// Accepts exactly the form RandomHex makes. Upper-case digits or a trailing space fail, and the
// constructor then makes a new id.
bool IsInstallId(const std::string& text) {
  return text.size() == INSTALL_ID_LENGTH &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsEventsFile(const std::string& name) {
  // The 10 is the length of a date such as 2025-01-31. Only the length and both ends are compared;
  // the attribution files do not match, so Prune leaves them alone.
  return name.size() == EVENTS_PREFIX.size() + 10 + EVENTS_SUFFIX.size() && name.starts_with(EVENTS_PREFIX) &&
         name.ends_with(EVENTS_SUFFIX);
}

nlohmann::ordered_json ToJson(const Params& params) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
            out[key] = std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
          } else {
            // Assigning to a key that is already there replaces its value but keeps its first
            // position.
            out[key] = v;
          }
        },
        value.Get());
  }
  return out;
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // A missing file counts as empty, so the size limits let its first write through.
  return ec ? 0 : size;
}

// Whether a non-empty file's last byte is a line end; a crash may have cut its last line.
bool EndsWithNewline(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The seek fails on a missing or empty file, which has no cut line to close.
  if (!in.seekg(-1, std::ios::end)) return true;
  char last = 0;
  return !in.get(last) || last == '\n';
}

}  // namespace

JsonLinesTracker::JsonLinesTracker(JsonLinesOptions options) : options_(std::move(options)), session_(RandomHex(16)) {
  if (!options_.now) options_.now = [] { return std::chrono::system_clock::now(); };
  std::ifstream in(options_.dir / INSTALL_ID_FILE);
  std::string stored;
  if (in && std::getline(in, stored) && IsInstallId(stored)) {
    install_ = stored;
    installSaved_ = true;
  } else {
    // The stream is still good here only if a line was read and refused; a missing or empty file
    // gets a new id without a warning. The id reaches the disk at the first flush that has lines.
    if (in)
      engine::Log::Warning(LOG, "Analytics: the install id in " + (options_.dir / INSTALL_ID_FILE).string() +
                                    " is unreadable, a new one is made");
    install_ = RandomHex(INSTALL_ID_LENGTH);
  }
}

// Last chance for the queue: lines this flush cannot write are lost with the tracker.
JsonLinesTracker::~JsonLinesTracker() { Flush(); }

std::string JsonLinesTracker::EventsFileFor(engine::SystemTime moment) {
  // The date is written year first with fixed width, so sorting the names sorts the days; Prune
  // relies on it.
  return std::string(EVENTS_PREFIX) + date::format("%F", std::chrono::floor<date::days>(moment)) +
         std::string(EVENTS_SUFFIX);
}

void JsonLinesTracker::Record(std::string_view tracker, std::string_view type, std::string_view name,
                              const Params& params) {
  Keep("", tracker, type, name, ToJson(params), true);
}

void JsonLinesTracker::RecordAttribution(std::string_view name, const nlohmann::ordered_json& params) {
  // Kept from the HTTP sender but numbered in the same sequence: if record 2 of 3 is an
  // attribution, the sender gets "seq" 1 and 3.
  Keep(std::string(ATTRIBUTION_FILE), "adjust", "attribution", name, params, false);
}

void JsonLinesTracker::Keep(std::string file, std::string_view tracker, std::string_view type, std::string_view name,
                            const nlohmann::ordered_json& params, bool forward) {
  // Read once, so that "ts" and the day in the file name agree even around midnight UTC.
  const engine::SystemTime now = options_.now();
  nlohmann::ordered_json line;
  line["ts"] = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  line["seq"] = ++seq_;
  line["session"] = session_;
  line["install"] = install_;
  line["tracker"] = tracker;
  line["type"] = type;
  line["name"] = name;
  line["params"] = params;
  // Text that is not UTF-8 is written with replacement characters rather than refused.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Must come before the push below, which moves the text away.
  if (forward && http_) http_->Enqueue(text);
  kept_.push_back({file.empty() ? EventsFileFor(now) : std::move(file), std::move(text)});
  if (kept_.size() > options_.maxKeptLines) {
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(kept_.size() - options_.maxKeptLines));
    ErrorOnce("dropped", "Analytics: records that could not be written are dropped, the oldest first");
  }
}

void JsonLinesTracker::Flush() {
  if (!kept_.empty()) {
    std::error_code ec;
    fs::create_directories(options_.dir, ec);
    if (ec) {
      ErrorOnce("dir", "Analytics: cannot create " + options_.dir.string() + " (" + ec.message() +
                           "); the records are kept for the next save");
    } else {
      // A failure here does not hold back the lines; the id is tried again at the next flush that
      // has any.
      if (!installSaved_) installSaved_ = WriteInstallId();
      std::vector<Kept> unwritten;
      std::string lastEvents;
      for (std::size_t i = 0; i < kept_.size();) {
        const std::string file = kept_[i].file;
        std::vector<std::string> lines;
        std::size_t end = i;
        // Takes the run of neighbouring lines bound for the same file. Two lines of a day, one
        // attribution and another line of that day make three appends, and each file keeps its
        // order.
        for (; end < kept_.size() && kept_[end].file == file; ++end) lines.push_back(std::move(kept_[end].line));
        // Moved on before the `continue` below, which would otherwise repeat the same run forever.
        i = end;
        const fs::path path = options_.dir / file;
        const bool events = file != ATTRIBUTION_FILE;
        // Checked before the append, so a run that starts under the limit is written whole and may
        // take the file past it.
        if (events && SizeOf(path) >= options_.maxBytes) {
          ErrorOnce("full " + file, "Analytics: " + path.string() + " has reached " +
                                        std::to_string(options_.maxBytes) +
                                        " bytes; further records of that day are dropped");
          continue;
        }
        if (!events && SizeOf(path) >= options_.maxBytes) {
          // The result is not looked at: if the move fails, the lines still go to the current file
          // and the next flush with attributions tries again.
          fs::rename(path, options_.dir / OLD_ATTRIBUTION_FILE, ec);
        }
        if (!Append(file, lines)) {
          // Append only reads the lines, so they are still whole and can be queued again.
          for (std::string& line : lines) unwritten.push_back({file, std::move(line)});
        } else if (events) {
          lastEvents = file;
        }
      }
      kept_ = std::move(unwritten);
      if (!lastEvents.empty()) Prune(lastEvents);
    }
  }
  // Outside the check for kept lines, so the sender is asked even when nothing is queued or the
  // folder cannot be created.
  if (http_) http_->SendNow();
}

bool JsonLinesTracker::WriteInstallId() {
  const fs::path file = options_.dir / INSTALL_ID_FILE;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << install_ << '\n';
  // Without the flush, a failed write could stay hidden in the buffer and the test below would
  // pass.
  out.flush();
  if (out) return true;
  ErrorOnce("install", "Analytics: cannot write " + file.string());
  return false;
}

bool JsonLinesTracker::Append(const std::string& file, const std::vector<std::string>& lines) {
  const fs::path path = options_.dir / file;
  const bool cut = SizeOf(path) > 0 && !EndsWithNewline(path);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  // A line cut by a crash stays alone on its line instead of swallowing the next one.
  if (cut) out << '\n';
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  if (out) return true;
  ErrorOnce("write " + file, "Analytics: cannot write " + path.string() + "; its records are kept for the next save");
  return false;
}

void JsonLinesTracker::Prune(const std::string& current) {
  struct File {
    std::string name;
    std::uintmax_t size;
  };
  std::vector<File> files;
  std::error_code ec;
  for (fs::directory_iterator it(options_.dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsEventsFile(name)) files.push_back({std::move(name), SizeOf(it->path())});
  }
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.name < b.name; });
  std::uintmax_t total = 0;
  for (const File& f : files) total += f.size;
  std::size_t count = files.size();
  for (const File& f : files) {
    // Both limits must hold before it stops. With a 20 MiB limit, files of 10, 8 and 6 MiB total
    // 24; removing the oldest leaves 14, which ends the loop.
    if (count <= options_.maxFiles && total <= options_.maxBytes) break;
    // Skipped but still counted, so a large current file can cost older ones their place.
    if (f.name == current) continue;
    // A file that cannot be removed stays in the totals, and the next oldest is tried instead.
    if (fs::remove(options_.dir / f.name, ec)) {
      engine::Log::Info(LOG, "Analytics: removed the old record file " + f.name);
      --count;
      total -= f.size;
    }
  }
}

void JsonLinesTracker::ErrorOnce(const std::string& key, const std::string& text) {
  // Keys last as long as the tracker, so an error that clears up and returns is not logged again.
  // Keys that include the file name let another day's file report its own.
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  engine::Log::Error(LOG, text);
}

}  // namespace Kestrel::Tracking

#include "services/tracking/desktop/http_batch_tracker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "services/remote_config/desktop/http_get.h"
#include "services/tracking/desktop/analytics_outbox.h"
#include "services/tracking/desktop/http_post.h"

namespace Kestrel::Tracking {

namespace {

constexpr std::string_view LOG = "tracking";
constexpr std::size_t MAX_REPORTS = 100;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

bool ShouldRetry(const HttpPostResult& r) {
  if (!r.transportError.empty()) return true;
  if (r.status >= 200 && r.status < 300) return false;
  if (r.status == 408 || r.status == 429) return true;
  return r.status < 400 || r.status >= 500;
}

std::string Seconds(milliseconds ms) { return std::to_string((ms.count() + 999) / 1000) + " s"; }

}  // namespace

struct HttpBatchTracker::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::vector<std::string> pending;
  std::size_t droppedPending = 0;
  bool sendNow = false;
  bool quit = false;
  bool done = false;
  std::atomic<bool> cancel{false};
  std::vector<std::pair<engine::LogLevel, std::string>> reports;

  void Report(engine::LogLevel level, std::string text) {
    std::lock_guard lock(mutex);
    if (reports.size() < MAX_REPORTS) reports.emplace_back(level, std::move(text));
  }
};

namespace {

// The worker: everything it touches is its own or in the shared state, never the engine.
class Sender {
 public:
  Sender(std::shared_ptr<HttpBatchTracker::State> state, HttpBatchOptions options, std::string where)
      : state_(std::move(state)),
        options_(std::move(options)),
        where_(std::move(where)),
        outbox_(options_.outboxDir, options_.outboxMaxBytes) {}

  void Run() {
    // What an earlier run left is sent at once; after that on the interval.
    Clock::time_point nextSend = outbox_.Empty() ? Clock::now() + options_.interval : Clock::now();
    for (;;) {
      std::vector<std::string> lines;
      bool quitting = false;
      bool asked = false;
      {
        std::unique_lock lock(state_->mutex);
        state_->wake.wait_until(lock, nextSend, [this] { return state_->quit || state_->sendNow; });
        lines.swap(state_->pending);
        quitting = state_->quit;
        asked = state_->sendNow;
        state_->sendNow = false;
      }
      Store(lines);
      const Clock::time_point now = Clock::now();
      if (asked || quitting || now >= nextSend) {
        if (now >= retryAt_) SendAll();
        nextSend = std::max(retryAt_, Clock::now() + options_.interval);
      }
      if (quitting) break;
    }
    std::lock_guard lock(state_->mutex);
    state_->done = true;
    state_->finished.notify_all();
  }

 private:
  void Store(std::vector<std::string>& lines) {
    unstored_.insert(unstored_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    if (unstored_.empty()) return;
    std::string error;
    if (outbox_.Add(unstored_, options_.batchLines, error)) {
      unstored_.clear();
    } else if (!storeFailed_) {
      storeFailed_ = true;
      state_->Report(engine::LogLevel::Error, "Analytics: the outbox " + error + "; the records wait in memory");
    }
    if (unstored_.size() > options_.maxPendingLines) {
      const std::size_t excess = unstored_.size() - options_.maxPendingLines;
      unstored_.erase(unstored_.begin(), unstored_.begin() + static_cast<std::ptrdiff_t>(excess));
      state_->Report(engine::LogLevel::Error, "Analytics: " + std::to_string(excess) + " records for " + where_ +
                                                  " were dropped, the outbox cannot be written");
    }
    if (const std::size_t dropped = outbox_.TakeDroppedLines()) {
      state_->Report(engine::LogLevel::Error,
                     "Analytics: the outbox is full; its " + std::to_string(dropped) + " oldest records were dropped");
    }
  }

  void SendAll() {
    while (auto batch = outbox_.Oldest()) {
      if (state_->cancel.load()) return;
      const HttpPostResult r =
          HttpPost({options_.url, batch->body, "application/x-ndjson", options_.timeout}, state_->cancel);
      if (r.cancelled) return;
      const std::string count = std::to_string(batch->lines) + " records";
      if (ShouldRetry(r)) {
        backoff_ = backoff_.count() == 0 ? options_.firstBackoff : std::min(options_.maxBackoff, backoff_ * 2);
        milliseconds wait = backoff_;
        if (r.retryAfterSeconds > 0) {
          // Clamped: a hostile Retry-After must not stop sending for good.
          const auto asked = std::chrono::seconds(std::min<long long>(r.retryAfterSeconds, 24 * 60 * 60));
          wait = std::min(options_.maxBackoff, std::max(wait, std::chrono::duration_cast<milliseconds>(asked)));
        }
        retryAt_ = Clock::now() + wait;
        const std::string why = r.transportError.empty() ? "HTTP " + std::to_string(r.status) : r.transportError;
        state_->Report(engine::LogLevel::Warning, "Analytics: sending " + count + " to " + where_ + " failed (" + why +
                                                      "); they stay in the outbox, next try in " + Seconds(wait));
        return;
      }
      outbox_.Remove(*batch);
      if (r.status >= 400) {
        state_->Report(engine::LogLevel::Error, "Analytics: " + where_ + " refused " + count + " with HTTP " +
                                                    std::to_string(r.status) + "; they are dropped");
      } else {
        backoff_ = milliseconds{0};
        state_->Report(engine::LogLevel::Debug, "Analytics: sent " + count + " to " + where_);
      }
    }
  }

  std::shared_ptr<HttpBatchTracker::State> state_;
  HttpBatchOptions options_;
  std::string where_;
  AnalyticsOutbox outbox_;
  std::vector<std::string> unstored_;
  bool storeFailed_ = false;
  milliseconds backoff_{0};
  Clock::time_point retryAt_{};
};

}  // namespace

HttpBatchTracker::HttpBatchTracker(HttpBatchOptions options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {
  try {
    worker_ = std::thread([state = state_, options = options_, where = RemoteConfig::UrlForLog(options_.url)] {
      Sender(state, options, where).Run();
    });
  } catch (const std::system_error& ex) {
    engine::Log::Error(LOG, std::string("Analytics: cannot start the sender, nothing is sent over HTTP: ") + ex.what());
  }
}

HttpBatchTracker::~HttpBatchTracker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->quit = true;
  }
  state_->wake.notify_all();
  std::unique_lock lock(state_->mutex);
  bool done = state_->finished.wait_for(lock, options_.quitWait, [this] { return state_->done; });
  if (!done) {
    state_->cancel.store(true);
    done = state_->finished.wait_for(lock, QUIT_CANCEL_WAIT, [this] { return state_->done; });
  }
  lock.unlock();
  if (done) {
    worker_.join();
  } else {
    worker_.detach();
    engine::Log::Warning(LOG, "Analytics: the sender did not stop in time; what it still holds is sent by a later run");
  }
  LogReports();
}

void HttpBatchTracker::Enqueue(std::string line) {
  if (!worker_.joinable()) return;
  bool reports = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->pending.push_back(std::move(line));
    if (state_->pending.size() > options_.maxPendingLines) {
      state_->pending.erase(state_->pending.begin());
      ++state_->droppedPending;
    }
    reports = !state_->reports.empty();
  }
  if (reports) LogReports();
}

void HttpBatchTracker::SendNow() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->sendNow = true;
  }
  state_->wake.notify_all();
  LogReports();
}

void HttpBatchTracker::LogReports() {
  std::vector<std::pair<engine::LogLevel, std::string>> reports;
  std::size_t dropped = 0;
  {
    std::lock_guard lock(state_->mutex);
    reports.swap(state_->reports);
    dropped = std::exchange(state_->droppedPending, 0);
  }
  for (const auto& [level, text] : reports) engine::Log::Current().Write(level, LOG, text);
  if (dropped > 0) {
    engine::Log::Error(LOG,
                       "Analytics: " + std::to_string(dropped) + " records were dropped before the sender took them");
  }
}

}  // namespace Kestrel::Tracking

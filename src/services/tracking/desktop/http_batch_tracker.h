#pragma once
// Sends the analytics lines to a collector over HTTP(S) as NDJSON batches of up to BATCH_LINES
// lines, from a worker thread: every `interval`, at SendNow (the game's save moments and pause)
// and once more at the end. Lines go to the outbox on disk before any send, so what was not
// delivered is sent by a later run.
//
// Answers: 2xx removes the batch. 5xx, 408, 429, any other non-4xx status, a time-out or a failed
// connection keep it and back off (`firstBackoff`, doubling up to `maxBackoff`, longer when the
// server asks for it with Retry-After); no batch is tried while backing off, SendNow included.
// Any other 4xx drops the batch with an error: resending what the collector refuses cannot help.
//
// The main thread only hands lines over (a lock and a push, whatever the network does) and logs,
// on its next call, what the worker reported. The end waits at most `quitWait` for the last send,
// then cancels it and waits up to QUIT_CANCEL_WAIT more; a worker stuck beyond that (a name
// lookup cannot be interrupted) is left to finish alone with its own state.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace Kestrel::Tracking {

struct HttpBatchOptions {
  static constexpr std::size_t BATCH_LINES = 100;
  static constexpr std::uintmax_t OUTBOX_MAX_BYTES = 20u << 20;
  static constexpr std::size_t MAX_PENDING_LINES = 10000;

  std::string url;  // http or https; checked by the caller
  std::filesystem::path outboxDir;
  std::chrono::milliseconds interval{30000};
  std::chrono::milliseconds timeout{10000};
  std::chrono::milliseconds firstBackoff{30000};
  std::chrono::milliseconds maxBackoff{15 * 60 * 1000};
  std::chrono::milliseconds quitWait{1000};
  std::size_t batchLines = BATCH_LINES;
  std::uintmax_t outboxMaxBytes = OUTBOX_MAX_BYTES;
  // Lines handed over but not yet in the outbox; the oldest are dropped beyond.
  std::size_t maxPendingLines = MAX_PENDING_LINES;
};

class HttpBatchTracker {
 public:
  static constexpr std::chrono::milliseconds QUIT_CANCEL_WAIT{1500};

  explicit HttpBatchTracker(HttpBatchOptions options);
  ~HttpBatchTracker();
  HttpBatchTracker(const HttpBatchTracker&) = delete;
  HttpBatchTracker& operator=(const HttpBatchTracker&) = delete;

  // One line, without its line end.
  void Enqueue(std::string line);
  void SendNow();

  // Shared with the worker, which outlives the tracker when it must be left behind.
  struct State;

 private:
  void LogReports();

  HttpBatchOptions options_;
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace Kestrel::Tracking

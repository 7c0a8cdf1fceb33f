// The preference store's writer thread: flushes hand their changes over and return, the thread
// commits them in order. Only the writer uses the database while it runs.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/prefs_store.h"

namespace engine {

struct PrefsStore::Writer {
  std::mutex mutex;
  std::condition_variable wake;  // a flush handed changes over, or the writer is to stop
  std::condition_variable idle;  // a commit ended
  Batch queued;                  // handed over and not yet taken (after a failure: taken back)
  bool busy = false;             // a batch is being committed
  bool stopping = false;
  std::uint64_t requested = 0;   // flushes with something to commit
  std::uint64_t served = 0;      // the last of them whose changes the writer took
  bool failed = false;           // the last commit failed: `failure` is not reported yet
  std::string failure;
  std::thread thread;
};

// Here, where the writer is a complete type.
PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  if (writer_) StopBackgroundWrites();
  Close();
}

void PrefsStore::StartBackgroundWrites() {
  if (writer_ || !db_) return;
  writer_ = std::make_unique<Writer>();
  writer_->thread = std::thread([this] { RunWriter(); });
}

void PrefsStore::RunWriter() {
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  for (;;) {
    // A failed batch waits for the next flush to be retried with it, as a failed Flush would.
    auto work = [&w] { return w.requested != w.served && !w.queued.Empty(); };
    w.wake.wait(lock, [&] { return w.stopping || work(); });
    if (!work()) break;
    Batch batch = std::move(w.queued);
    w.queued = Batch{};
    w.served = w.requested;
    w.busy = true;
    lock.unlock();
    std::string failure;
    const bool ok = Commit(batch, failure);
    lock.lock();
    w.busy = false;
    if (!ok) {
      // Later flushes are committed together with it, so the file still only ever holds the
      // state of one whole flush.
      batch.Absorb(std::move(w.queued));
      w.queued = std::move(batch);
      w.failed = true;
      w.failure = std::move(failure);
    }
    w.idle.notify_all();
  }
}

bool PrefsStore::HandOver() {
  Writer& w = *writer_;
  Batch batch = TakeChanges();
  bool ok = true;
  std::string failure;
  {
    std::lock_guard lock(w.mutex);
    if (w.failed) {
      ok = false;
      failure = std::move(w.failure);
      w.failed = false;
    }
    w.queued.Absorb(std::move(batch));
    if (!w.queued.Empty()) ++w.requested;
  }
  w.wake.notify_one();
  if (!ok) ReportFailedSave(failure);
  return ok;
}

bool PrefsStore::HasUnflushedChanges() const {
  if (!dirty_.empty() || clearAll_) return true;
  if (!writer_) return false;
  std::lock_guard lock(writer_->mutex);
  return writer_->busy || !writer_->queued.Empty();
}

bool PrefsStore::WaitForBackgroundWrites() const {
  if (!writer_) return true;
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  w.idle.wait(lock, [&w] { return !w.busy && (w.requested == w.served || w.queued.Empty()); });
  return !w.failed;
}

bool PrefsStore::StopBackgroundWrites() {
  if (!writer_) return true;
  Writer& w = *writer_;
  {
    std::lock_guard lock(w.mutex);
    w.stopping = true;
  }
  w.wake.notify_one();
  w.thread.join();
  // The writer left only after committing every flush it was asked for; what is left failed.
  const bool ok = !w.failed;
  Batch left = std::move(w.queued);
  const std::string failure = std::move(w.failure);
  writer_.reset();
  PutBack(std::move(left));
  if (!ok) ReportFailedSave(failure);
  return ok;
}

}  // namespace engine

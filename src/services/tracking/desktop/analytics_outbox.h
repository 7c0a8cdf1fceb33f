#pragma once
// The analytics batches waiting to be sent, one NDJSON file each in a folder of their own, kept
// across runs: "batch-0000000000000001.ndjson", numbered in the order they were made. A batch is
// written whole to a temporary file first and then renamed, so a crash leaves either the whole
// batch or none of it (a temporary file left behind is removed at the next start).
//
// The folder is created with the first batch. Beyond `maxBytes` in all the oldest batches are
// dropped (never the last one). Used by one thread only, the sender's worker.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Kestrel::Tracking {

class AnalyticsOutbox {
 public:
  struct Batch {
    std::filesystem::path file;
    std::string body;  // the lines, each ending with "\n"
    std::size_t lines = 0;
  };

  AnalyticsOutbox(std::filesystem::path dir, std::uintmax_t maxBytes);

  // Writes `lines` as batches of at most `batchLines`. False, with `error` set, when the folder or
  // a file cannot be written; the batches written before that stay.
  bool Add(const std::vector<std::string>& lines, std::size_t batchLines, std::string& error);
  bool Empty() const { return files_.empty(); }
  std::size_t Count() const { return files_.size(); }
  // The oldest batch; none when the outbox is empty. An empty or unreadable file is removed.
  std::optional<Batch> Oldest();
  void Remove(const Batch& batch);
  // Lines of the batches dropped for space since the last call.
  std::size_t TakeDroppedLines();

 private:
  struct Entry {
    std::filesystem::path file;
    std::uintmax_t bytes;
  };
  void DropOldestBeyondLimit();

  std::filesystem::path dir_;
  std::uintmax_t maxBytes_;
  std::deque<Entry> files_;
  std::uintmax_t bytes_ = 0;
  std::uint64_t next_ = 1;
  std::size_t dropped_ = 0;
};

}  // namespace Kestrel::Tracking

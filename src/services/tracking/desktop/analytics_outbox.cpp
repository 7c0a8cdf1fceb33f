#include "services/tracking/desktop/analytics_outbox.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace Kestrel::Tracking {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PREFIX = "batch-";
constexpr std::string_view SUFFIX = ".ndjson";
constexpr std::size_t DIGITS = 16;

std::optional<std::uint64_t> BatchNumber(const std::string& name) {
  if (name.size() != PREFIX.size() + DIGITS + SUFFIX.size() || !name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) {
    return std::nullopt;
  }
  std::uint64_t n = 0;
  for (std::size_t i = PREFIX.size(); i < PREFIX.size() + DIGITS; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return n;
}

std::string BatchName(std::uint64_t n) {
  char digits[DIGITS + 1];
  std::snprintf(digits, sizeof digits, "%016llu", static_cast<unsigned long long>(n));
  return std::string(PREFIX) + digits + std::string(SUFFIX);
}

std::size_t CountLines(const std::string& body) {
  return static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(fs::path dir, std::uintmax_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {
  std::vector<std::pair<std::uint64_t, Entry>> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(".tmp")) {
      fs::remove(it->path(), ec);
      continue;
    }
    if (auto n = BatchNumber(name)) {
      std::error_code sizeError;
      const auto bytes = fs::file_size(it->path(), sizeError);
      found.push_back({*n, {it->path(), sizeError ? 0 : bytes}});
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [n, entry] : found) {
    bytes_ += entry.bytes;
    files_.push_back(std::move(entry));
    next_ = n + 1;
  }
}

bool AnalyticsOutbox::Add(const std::vector<std::string>& lines, std::size_t batchLines, std::string& error) {
  if (lines.empty()) return true;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    error = "cannot create " + dir_.string() + " (" + ec.message() + ")";
    return false;
  }
  batchLines = std::max<std::size_t>(1, batchLines);
  for (std::size_t start = 0; start < lines.size(); start += batchLines) {
    const fs::path file = dir_ / BatchName(next_);
    fs::path temporary = file;
    temporary += ".tmp";
    std::uintmax_t bytes = 0;
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      for (std::size_t i = start; i < std::min(lines.size(), start + batchLines); ++i) {
        out << lines[i] << '\n';
        bytes += lines[i].size() + 1;
      }
      out.flush();
      if (!out) {
        out.close();
        fs::remove(temporary, ec);
        error = "cannot write " + file.string();
        return false;
      }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
      fs::remove(temporary, ec);
      error = "cannot write " + file.string();
      return false;
    }
    ++next_;
    files_.push_back({file, bytes});
    bytes_ += bytes;
  }
  DropOldestBeyondLimit();
  return true;
}

std::optional<AnalyticsOutbox::Batch> AnalyticsOutbox::Oldest() {
  while (!files_.empty()) {
    const Entry& entry = files_.front();
    std::ifstream in(entry.file, std::ios::binary);
    std::ostringstream body;
    if (in && body << in.rdbuf()) {
      Batch batch{entry.file, body.str(), 0};
      batch.lines = CountLines(batch.body);
      if (batch.lines > 0) return batch;
    }
    // Empty or unreadable: nothing to send, and it would stand in front of every later batch.
    std::error_code ec;
    fs::remove(entry.file, ec);
    bytes_ -= std::min(bytes_, entry.bytes);
    files_.pop_front();
  }
  return std::nullopt;
}

void AnalyticsOutbox::Remove(const Batch& batch) {
  auto it = std::find_if(files_.begin(), files_.end(), [&](const Entry& e) { return e.file == batch.file; });
  if (it == files_.end()) return;
  std::error_code ec;
  fs::remove(it->file, ec);
  bytes_ -= std::min(bytes_, it->bytes);
  files_.erase(it);
}

std::size_t AnalyticsOutbox::TakeDroppedLines() { return std::exchange(dropped_, 0); }

void AnalyticsOutbox::DropOldestBeyondLimit() {
  while (bytes_ > maxBytes_ && files_.size() > 1) {
    const Entry entry = files_.front();
    std::ifstream in(entry.file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    dropped_ += CountLines(body.str());
    std::error_code ec;
    fs::remove(entry.file, ec);
    bytes_ -= std::min(bytes_, entry.bytes);
    files_.pop_front();
  }
}

}  // namespace Kestrel::Tracking

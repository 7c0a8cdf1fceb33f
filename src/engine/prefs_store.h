#pragma once
// The game's preference store: entries of a key and a 32-bit integer, 64-bit integer or text,
// kept in SQLite (WAL journal). Reads come from memory; writes are kept until Flush, which
// commits everything changed since the previous flush in one transaction, so the file always
// holds exactly the state of one complete flush.
//
// An entry whose kind and value do not agree (or a 32-bit entry out of range) is left out with an
// error; its raw value is kept as text under "<key>.unreadable" and written with the next flush.
// Opening a file that cannot be read as a store (not a database, damaged, wrong schema, no schema
// at all, as an empty file has) moves it aside as "<name>.corrupt-<stamp>" (with its -wal, -shm
// and -journal files) with an error naming both paths and starts a fresh store; nothing is
// overwritten in place. A store written by a newer version of the game (a higher schema version)
// is not damage: Open refuses it and leaves it as it is.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

enum class PrefKind : int { Int32 = 0, Int64 = 1, Text = 2 };

class PrefsStore {
 public:
  static constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";
  using Value = std::variant<std::int32_t, std::int64_t, std::string>;

  // Opens or creates the store at `file` (its folder is created). Returns null, with the reason
  // logged, when no store can be opened there: the file belongs to a newer version of the game,
  // it cannot be read for a reason other than damage (permissions, locked, I/O), or not even a
  // fresh store can be created.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, Log& log);
  // A store that lives in memory only (tests, tools); Flush succeeds and writes nothing.
  static std::unique_ptr<PrefsStore> InMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool HasKey(std::string_view key) const;
  std::optional<PrefKind> KindOf(std::string_view key) const;
  // A missing entry, or one of another kind, gives the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every change since the last flush in one transaction. False (with the error logged)
  // when the write failed; the changes are kept and retried by the next flush.
  //
  // With background writes on, Flush only hands the changes over (a copy of the changed entries)
  // and a writer thread commits them, still one transaction per flush and with the same
  // durability, so that a save never waits for the disk in the middle of a frame. Changes handed
  // over while a commit is under way are committed together next. A commit that failed is
  // reported (logged, and Flush returns false) by the next Flush, and its changes go into that
  // flush's commit.
  bool Flush();
  bool HasUnflushedChanges() const;

  // Starts the writer thread (nothing for an in-memory store). Until it is stopped, only the
  // writer touches the database.
  void StartBackgroundWrites();
  // Waits for the commits of every Flush so far, then stops the writer thread; later flushes
  // commit at once again. False (with the error logged) when the last commit failed: its changes
  // are kept for the next Flush. Destroying the store stops the writer the same way.
  bool StopBackgroundWrites();
  // Waits until the writer has committed every flush so far, or failed to; false when the last
  // commit failed (the next Flush reports it and retries its changes). True without a writer.
  bool WaitForBackgroundWrites() const;
  bool BackgroundWrites() const { return writer_ != nullptr; }

  const std::filesystem::path& File() const { return file_; }
  // Where a damaged file was moved when this store was opened, if it was.
  const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }
  std::size_t Size() const { return values_.size(); }
  const std::map<std::string, Value, std::less<>>& Entries() const { return values_; }

  // Schema version written by this build.
  static constexpr int SCHEMA_VERSION = 1;

 private:
  enum class OpenStatus { Ok, Damaged, Failed };

  PrefsStore();
  OpenStatus OpenDatabase(std::string& reason);
  // Builds a store with the current schema beside file_ and renames it to file_.
  bool CreateFresh(std::string& reason);
  OpenStatus LoadAll(std::string& reason);
  bool PrepareStatements(std::string& reason);
  void Close();
  void MarkDirty(std::string_view key, bool deleted);
  Log& Logger() const;

  // The changes of one flush, with copies of the values written (none: the entry is deleted).
  struct Batch {
    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> entries;
    bool Empty() const { return !clearAll && entries.empty(); }
    // Adds the changes of a later flush; they win over this one's.
    void Absorb(Batch&& later);
  };
  // Moves the changes since the last flush into a batch.
  Batch TakeChanges();
  // Writes a batch in one transaction; false with the reason when it failed (rolled back).
  // Touches only the database and what was fixed at opening, so the writer thread may call it.
  bool Commit(const Batch& batch, std::string& failure);
  // Marks a batch that did not reach the disk as changed again, for the next flush.
  void PutBack(Batch&& batch);
  void ReportFailedSave(const std::string& failure);

  struct Writer;
  void RunWriter();
  bool HandOver();
  std::unique_ptr<Writer> writer_;

  bool FileIsStillOurs() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  Log* log_ = nullptr;
  std::filesystem::path file_;
  std::optional<std::filesystem::path> movedAside_;
  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, bool, std::less<>> dirty_;  // key -> deleted
  std::vector<std::string> rowProblems_;  // the entries left out by the last load, for the log
  bool clearAll_ = false;
  // Identity of the file when it was opened: writes into a file that was since deleted or
  // replaced would be lost without an error from SQLite.
  std::uint64_t fileDevice_ = 0;
  std::uint64_t fileInode_ = 0;
};

}  // namespace engine

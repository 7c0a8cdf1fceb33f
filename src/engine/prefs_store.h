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
  bool Flush();
  bool HasUnflushedChanges() const { return !dirty_.empty() || clearAll_; }

  const std::filesystem::path& File() const { return file_; }
  // Where a damaged file was moved when this store was opened, if it was.
  const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }
  std::size_t Size() const { return values_.size(); }
  const std::map<std::string, Value, std::less<>>& Entries() const { return values_; }

  // Schema version written by this build.
  static constexpr int SCHEMA_VERSION = 1;

 private:
  enum class OpenStatus { Ok, Damaged, Failed };

  PrefsStore() = default;
  OpenStatus OpenDatabase(std::string& reason);
  // Builds a store with the current schema beside file_ and renames it to file_.
  bool CreateFresh(std::string& reason);
  OpenStatus LoadAll(std::string& reason);
  bool PrepareStatements(std::string& reason);
  void Close();
  void MarkDirty(std::string_view key, bool deleted);
  Log& Logger() const;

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

/*
 * Keeps the preferences in an in-memory map and brings an SQLite file in line with it on request.
 * Opening checks an existing file or builds a new one, applies pending migrations and loads every
 * readable row; a file judged damaged is renamed and the opening is tried once more. After that
 * reads use the map alone, while setters and deletions change the map and mark keys dirty. A flush
 * turns the marks into a batch with its own copies of the values, and the batch is written in one
 * transaction. When that fails, the marks are put back so that the next flush retries them.
 */
#include "engine/prefs_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cassert>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {

constexpr std::string_view LOG_CATEGORY = "prefs";
constexpr int BUSY_TIMEOUT_MS = 2000;

// Schema history. Version N is reached by applying entries 0..N-1 in order; a new version appends
// one entry and never edits an old one, so a store written by any earlier build can be upgraded.
struct Migration {
  std::string_view name;
  std::string_view sql;
};
// An entry's index is the version it upgrades from, so a file at version 1 starts at entry 1. The
// value column has no declared type, so SQLite stores what is bound without converting it, and
// LoadAll can compare the storage class with the kind.
constexpr std::array MIGRATIONS = {
    Migration{"create_prefs_table",
              "CREATE TABLE prefs ("
              "key TEXT PRIMARY KEY NOT NULL, "
              "kind INTEGER NOT NULL, "
              "value NOT NULL)"},
};
// Both CreateFresh and the upgrade in OpenDatabase stamp SCHEMA_VERSION after running the whole
// list, so a mismatch would label files with a schema they do not have.
static_assert(MIGRATIONS.size() == PrefsStore::SCHEMA_VERSION,
              "every schema version needs its migration, and the other way round");

// LoadAll compares these by position with the table's real layout. A migration that adds, renames
// or reorders columns must change this list too, or upgraded stores would be taken for damaged.
constexpr std::array<std::string_view, 3> PREFS_COLUMNS = {"key", "kind", "value"};
// The files SQLite keeps next to a database.
constexpr std::array<std::string_view, 3> SIDE_FILES = {"-wal", "-shm", "-journal"};

std::string Quoted(const std::filesystem::path& p) {
  std::string out(1, '"');
  out += p.native();
  out += '"';
  return out;
}

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT. Without the mask such codes would not count as damage.
bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One prepared statement for the duration of a scope.
class Statement {
 public:
  // Compiles the first statement in the text and ignores the rest, so scripts of several
  // statements go through sqlite3_exec instead. If compiling fails, stmt_ is null, which
  // sqlite3_finalize accepts.
  Statement(sqlite3* db, std::string_view sql) {
    rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int PrepareResult() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// The text is fetched before its length because fetching may convert the value, and the length
// must be that of the converted form. Using the length keeps embedded zero bytes; an SQL NULL
// gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Call this before anything else runs on the connection, since sqlite3_errmsg describes the most
// recent call. Without a connection the generic text for the code is used.
std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (SQLite code " + std::to_string(rc) + ")";
}

// Runs a statement that returns at most a single value of interest (pragmas, DDL).
int ExecSingle(sqlite3* db, std::string_view sql, std::string* firstText = nullptr, std::int64_t* firstInt = nullptr) {
  Statement st(db, sql);
  if (st.PrepareResult() != SQLITE_OK) return st.PrepareResult();
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW) {
    if (firstText) *firstText = ColumnText(st.Get(), 0);
    if (firstInt) *firstInt = sqlite3_column_int64(st.Get(), 0);
    // Runs the statement to its end, because an error may come only after the first row. Later
    // rows are dropped.
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
    }
  }
  // A finished statement is reported as SQLITE_OK, so callers need a single comparison for
  // success.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Local time to the second. Two calls within one second give the same stamp, which is why
// MoveAside also counts.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Appends to the file name itself, where operator/= would add a path component: "prefs.db" and
// "-wal" give "prefs.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

// A name counts as taken even if just a side file bears it, since a database moved there would be
// paired with that leftover.
bool AnyExists(const std::filesystem::path& p) {
  std::error_code ec;
  if (std::filesystem::exists(p, ec)) return true;
  for (std::string_view side : SIDE_FILES) {
    if (std::filesystem::exists(WithSuffix(p, side), ec)) return true;
  }
  return false;
}

// Renames the file and its SQLite side files to an unused "<file>.corrupt-<stamp>[-n]". The side
// files must go too: a stale -wal or -journal left next to a fresh database would be replayed
// into it.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  const std::string stamp = TimeStamp();
  std::filesystem::path aside = WithSuffix(file, ".corrupt-" + stamp);
  // The first name has no number, so the second try ends in "-2", the next in "-3".
  for (int counter = 2; AnyExists(aside); ++counter) {
    aside = WithSuffix(file, ".corrupt-" + stamp + "-" + std::to_string(counter));
  }
  std::error_code ec;
  // The database goes first: if this rename fails, its side files are still beside it under their
  // old names.
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = "renaming it to " + Quoted(aside) + " failed: " + ec.message();
    return std::nullopt;
  }
  for (std::string_view side : SIDE_FILES) {
    const auto from = WithSuffix(file, side);
    if (!std::filesystem::exists(from, ec)) continue;
    const auto to = WithSuffix(aside, side);
    std::filesystem::rename(from, to, ec);
    if (ec) {
      error = "it was moved to " + Quoted(aside) + " but renaming " + Quoted(from) + " to " + Quoted(to) +
              " failed: " + ec.message();
      return std::nullopt;
    }
  }
  return aside;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file, Log& log) {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<PrefsStore> store(new PrefsStore());
  store->log_ = &log;
  store->file_ = file;

  std::error_code ec;
  // A bare file name has no parent path, and there is then no folder to create. A folder that
  // exists already leaves ec clear.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    log.Write(LogLevel::Error, LOG_CATEGORY,
              "Cannot create the folder of the preference store " + Quoted(file) + ": " + ec.message());
    return nullptr;
  }

  std::string reason;
  OpenStatus status = store->OpenDatabase(reason);
  if (status == OpenStatus::Failed) {
    log.Write(LogLevel::Error, LOG_CATEGORY, "Cannot open the preference store " + Quoted(file) + ": " + reason);
    return nullptr;
  }
  // The move and the second opening happen at most once; any result but Ok from the second one
  // ends in null.
  if (status == OpenStatus::Damaged) {
    std::string moveError;
    auto aside = MoveAside(file, moveError);
    if (!aside) {
      log.Write(LogLevel::Error, LOG_CATEGORY,
                "The preference store " + Quoted(file) + " is damaged (" + reason + ") and could not be moved aside: " +
                    moveError + "; it was left as it is and no store was opened");
      return nullptr;
    }
    const std::string moved = "The preference store " + Quoted(file) + " is damaged (" + reason +
                              "); it was moved to " + Quoted(*aside);
    store->movedAside_ = aside;
    // LoadAll may have filled the map and marked ".unreadable" entries before it met the damage.
    // Left in place, those marks would carry entries of the damaged file into the new store at the
    // next flush.
    store->values_.clear();
    store->dirty_.clear();
    reason.clear();
    if (store->OpenDatabase(reason) != OpenStatus::Ok) {
      log.Write(LogLevel::Error, LOG_CATEGORY, moved + ", but no new store could be created there: " + reason);
      return nullptr;
    }
    log.Write(LogLevel::Error, LOG_CATEGORY, moved + " and a new, empty store was created in its place");
  }
  // Logged here rather than in LoadAll, so these messages appear only for a store that did open.
  for (const std::string& p : store->rowProblems_) {
    log.Write(LogLevel::Error, LOG_CATEGORY, "The preference store " + Quoted(file) + ": " + p);
  }
  return store;
}

// A null db_ is what marks a store as memory-only for Flush and StartBackgroundWrites. No log is
// set either, so Logger falls back to Log::Current().
std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

// The statements are finalized before the connection they belong to. Resetting the pointers makes
// a second call harmless, which matters because OpenDatabase starts with Close and the destructor
// ends with it.
void PrefsStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  upsert_ = nullptr;
  delete_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Log& PrefsStore::Logger() const { return log_ ? *log_ : Log::Current(); }

bool PrefsStore::CreateFresh(std::string& reason) {
  const std::filesystem::path fresh = WithSuffix(file_, ".new");
  std::error_code ec;
  // What a creation cut short left behind holds nothing yet.
  std::filesystem::remove(fresh, ec);
  for (std::string_view side : SIDE_FILES) std::filesystem::remove(WithSuffix(fresh, side), ec);

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Tables and version number go into one transaction, as user_version is part of the database
  // file. sqlite3_exec stops at the first error, and closing the connection then rolls back.
  std::string sql = "BEGIN IMMEDIATE;";
  for (const Migration& m : MIGRATIONS) sql += std::string(m.sql) + ";";
  sql += "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION) + "; COMMIT;";
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) reason = "creating a new store in " + Quoted(fresh) + " failed: " + ErrorText(db, rc);
  // The handle has to be closed after a failed open too. Closing comes before the rename so that
  // no connection still uses the old name, and its result counts as part of the creation.
  const int closed = sqlite3_close(db);
  if (rc == SQLITE_OK && closed != SQLITE_OK) {
    rc = closed;
    reason = "closing the new store " + Quoted(fresh) + " failed: " + ErrorText(nullptr, closed);
  }
  if (rc == SQLITE_OK) {
    std::filesystem::rename(fresh, file_, ec);
    if (!ec) return true;
    reason = "renaming the new store " + Quoted(fresh) + " to the store's name failed: " + ec.message();
  }
  std::filesystem::remove(fresh, ec);
  return false;
}

// Damaged makes Open move the file aside, Failed makes it leave the file alone, so errors such as
// a lock or missing permission must come back as Failed. After any result but Ok the connection is
// closed and db_ is null.
PrefsStore::OpenStatus PrefsStore::OpenDatabase(std::string& reason) {
  Close();
  std::error_code ec;
  // A missing file gives false with ec clear. With ec set the answer is unknown, and creating a
  // store could then replace one that exists.
  if (!std::filesystem::exists(file_, ec)) {
    if (ec) {
      reason = "looking for the file failed: " + ec.message();
      return OpenStatus::Failed;
    }
    if (!CreateFresh(reason)) return OpenStatus::Failed;
  }
  // SQLITE_OPEN_CREATE is left out, so a file that vanishes at this point gives an error and not a
  // new empty database.
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    reason = ErrorText(db_, rc);
    Close();
    return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Statements wait up to 2000 ms for another connection's lock before they fail with SQLITE_BUSY.
  sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  // Closing checkpoints and deletes the -wal file; until the file is known to be sound, closing
  // must leave everything as found so that a damaged store is moved aside complete.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Everything up to the migrations only reads, so a damaged file is moved aside exactly as found.
  auto fail = [&](int code, std::string what) {
    // The message is built before Close because ErrorText reads it from the connection.
    reason = std::move(what) + ": " + ErrorText(db_, code);
    Close();
    return IsDamageCode(code) ? OpenStatus::Damaged : OpenStatus::Failed;
  };

  std::string check;
  // Opening does not read the file yet, so one that is no database typically shows up here as
  // SQLITE_NOTADB. A sound file gives the single row "ok"; otherwise the first problem found
  // becomes the reason.
  rc = ExecSingle(db_, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
  if (check != "ok") {
    reason = "integrity check reports: " + check;
    Close();
    return OpenStatus::Damaged;
  }

  std::int64_t version = 0;
  rc = ExecSingle(db_, "PRAGMA user_version", nullptr, &version);
  if (rc != SQLITE_OK) return fail(rc, "reading the schema version failed");
  if (version > SCHEMA_VERSION) {
    reason = "it was written by a newer version of the game (schema version " + std::to_string(version) +
             ", this version reads up to " + std::to_string(SCHEMA_VERSION) +
             "); it is left untouched so that its data is kept";
    Close();
    return OpenStatus::Failed;
  }
  if (version < 0) {
    reason = "invalid schema version " + std::to_string(version);
    Close();
    return OpenStatus::Damaged;
  }
  if (version == 0) {
    std::int64_t objects = 0;
    rc = ExecSingle(db_, "SELECT count(*) FROM sqlite_schema", nullptr, &objects);
    if (rc != SQLITE_OK) return fail(rc, "reading the schema failed");
    // A new store gets its schema before it takes the store's name, so an empty database there
    // (SQLite reads an empty file as one) was cut short or emptied.
    reason = objects != 0 ? "it is a database with tables but no schema version, not a preference store"
                          : "it holds no schema, as an empty or cut-short file does";
    Close();
    return OpenStatus::Damaged;
  }

  // Migrations and the check of what they produced form one transaction: either the file is
  // upgraded and readable, or it is left as it was.
  const bool migrate = version < SCHEMA_VERSION;
  if (migrate) {
    // Takes the write lock at once, so that waiting for another writer happens here and not
    // halfway through the upgrade.
    rc = ExecSingle(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc, "starting the schema upgrade failed");
    for (auto v = static_cast<std::size_t>(version); v < MIGRATIONS.size(); ++v) {
      rc = sqlite3_exec(db_, std::string(MIGRATIONS[v].sql).c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        const std::string what = "schema upgrade \"" + std::string(MIGRATIONS[v].name) + "\" failed";
        // The text is taken before ROLLBACK, which would replace the connection's last error.
        reason = what + ": " + ErrorText(db_, rc);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Close();
        return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
      }
    }
    rc = ExecSingle(db_, "PRAGMA user_version = " + std::to_string(SCHEMA_VERSION));
    if (rc != SQLITE_OK) {
      reason = "writing the schema version failed: " + ErrorText(db_, rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      Close();
      return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
  }

  // During an upgrade this runs inside the open transaction, so it sees the migrated tables while
  // they can still be rolled back.
  const OpenStatus loaded = LoadAll(reason);
  if (loaded != OpenStatus::Ok) {
    if (migrate) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    values_.clear();
    Close();
    return loaded;
  }
  if (migrate) {
    rc = ExecSingle(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      values_.clear();
      return fail(rc, "committing the schema upgrade failed");
    }
  }

  std::string mode;
  rc = ExecSingle(db_, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, "switching to the WAL journal failed");
  if (mode != "wal") {
    reason = "the WAL journal is not available (journal mode stays \"" + mode + "\")";
    Close();
    return OpenStatus::Failed;
  }
  // With FULL, SQLite syncs the WAL at each commit, so a finished flush survives a power loss;
  // NORMAL could lose the latest ones.
  rc = ExecSingle(db_, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return fail(rc, "setting synchronous=FULL failed");
  if (!PrepareStatements(reason)) {
    Close();
    return OpenStatus::Failed;
  }
  struct stat st {};
  // Records which file the name stands for now; FileIsStillOurs compares against it before each
  // commit.
  if (::stat(file_.c_str(), &st) != 0) {
    reason = "the file disappeared while it was being opened";
    Close();
    return OpenStatus::Failed;
  }
  fileDevice_ = static_cast<std::uint64_t>(st.st_dev);
  fileInode_ = static_cast<std::uint64_t>(st.st_ino);
  // The file has proved readable, so closing may again checkpoint and remove the -wal file.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenStatus::Ok;
}

// An inode number is unique only within its device, so both must match. A file that cannot be
// examined counts as not ours.
bool PrefsStore::FileIsStillOurs() const {
  struct stat st {};
  return ::stat(file_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == fileDevice_ &&
         static_cast<std::uint64_t>(st.st_ino) == fileInode_;
}

PrefsStore::OpenStatus PrefsStore::LoadAll(std::string& reason) {
  values_.clear();
  auto damaged = [&](std::string what) {
    reason = std::move(what);
    return OpenStatus::Damaged;
  };

  {
    Statement info(db_, "PRAGMA table_info(prefs)");
    if (info.PrepareResult() != SQLITE_OK) {
      reason = "reading the table layout failed: " + ErrorText(db_, info.PrepareResult());
      return IsDamageCode(info.PrepareResult()) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    std::size_t column = 0;
    int rc;
    while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) {
      const std::string name = ColumnText(info.Get(), 1);
      // The bound is tested before the index is used, so a fourth column is reported as
      // unexpected.
      if (column >= PREFS_COLUMNS.size() || name != PREFS_COLUMNS[column]) {
        return damaged("the table \"prefs\" has an unexpected column \"" + name + "\"");
      }
      ++column;
    }
    if (rc != SQLITE_DONE) {
      reason = "reading the table layout failed: " + ErrorText(db_, rc);
      return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    if (column != PREFS_COLUMNS.size()) return damaged("the table \"prefs\" is missing or incomplete");
  }

  struct UnreadableEntry {
    std::string key;
    std::string raw;
    std::string problem;
  };
  std::vector<UnreadableEntry> unreadable;
  rowProblems_.clear();
  Statement rows(db_, "SELECT key, kind, value FROM prefs");
  if (rows.PrepareResult() != SQLITE_OK) {
    reason = "reading the entries failed: " + ErrorText(db_, rows.PrepareResult());
    return IsDamageCode(rows.PrepareResult()) ? OpenStatus::Damaged : OpenStatus::Failed;
  }
  int rc;
  while ((rc = sqlite3_step(rows.Get())) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.Get();
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return damaged("an entry has a key that is not text");
    std::string key = ColumnText(s, 0);
    // The storage class is read before any ColumnText call on this column, since a conversion
    // would make it unreliable.
    const int valueType = sqlite3_column_type(s, 2);
    // A kind that is not an integer becomes -1, which matches no PrefKind, so the row ends up
    // among the unreadable ones.
    const std::int64_t kind = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : -1;
    Value value;
    std::string problem;
    if (kind == static_cast<int>(PrefKind::Int32) && valueType == SQLITE_INTEGER) {
      const std::int64_t v = sqlite3_column_int64(s, 2);
      // For example 2147483648 is one above the 32-bit maximum. The narrowed value assigned below
      // is then discarded, because a non-empty problem keeps it out of the map.
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        problem = "is a 32-bit entry holding " + std::to_string(v);
      }
      value = static_cast<std::int32_t>(v);
    } else if (kind == static_cast<int>(PrefKind::Int64) && valueType == SQLITE_INTEGER) {
      value = static_cast<std::int64_t>(sqlite3_column_int64(s, 2));
    } else if (kind == static_cast<int>(PrefKind::Text) && valueType == SQLITE_TEXT) {
      value = ColumnText(s, 2);
    } else {
      problem = "has a kind and value that do not match";
    }
    if (problem.empty()) {
      values_.insert_or_assign(std::move(key), std::move(value));
    } else {
      // One bad entry costs that entry only: the rest of the player's data stays, and the raw
      // value is kept as text beside it.
      unreadable.push_back({std::move(key), ColumnText(s, 2), std::move(problem)});
    }
  }
  // Done after all rows are read, so that a stored row which already has the side key cannot
  // overwrite the fresh copy. An entry "score" of kind 0 holding the text "abc" becomes the text
  // entry "score.unreadable" with "abc", marked for the next flush.
  for (UnreadableEntry& u : unreadable) {
    const std::string sideKey = u.key + std::string(UNREADABLE_SUFFIX);
    rowProblems_.push_back("the entry \"" + u.key + "\" " + u.problem + "; it is left out and its value \"" +
                           u.raw + "\" kept under \"" + sideKey + "\"");
    values_.insert_or_assign(sideKey, std::move(u.raw));
    MarkDirty(sideKey, false);
  }
  if (rc != SQLITE_DONE) {
    reason = "reading the entries failed: " + ErrorText(db_, rc);
    return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
  }
  return OpenStatus::Ok;
}

// Prepares the two statements that Commit reuses for each entry; the persistent flag tells SQLite
// they will be kept for long. If the second fails, the caller's Close finalizes the first.
bool PrefsStore::PrepareStatements(std::string& reason) {
  constexpr std::string_view upsert =
      "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  constexpr std::string_view remove = "DELETE FROM prefs WHERE key = ?1";
  int rc = sqlite3_prepare_v3(db_, upsert.data(), static_cast<int>(upsert.size()), SQLITE_PREPARE_PERSISTENT, &upsert_,
                              nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, remove.data(), static_cast<int>(remove.size()), SQLITE_PREPARE_PERSISTENT, &delete_,
                            nullptr);
  }
  if (rc != SQLITE_OK) {
    reason = "preparing the statements failed: " + ErrorText(db_, rc);
    return false;
  }
  return true;
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefKind> PrefsStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The variant's index serves as the kind, so the alternatives of Value must stay in the order of
  // PrefKind: 0, 1, 2. Commit stores the same index in the file, so reordering would also misread
  // existing stores.
  return static_cast<PrefKind>(it->second.index());
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // The kind must match exactly and nothing is converted: after SetLong("n", 5), GetInt("n", -1)
  // gives -1.
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::int64_t PrefsStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int64_t>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  // Replaces an entry of any kind, so setting a key can change its kind.
  values_.insert_or_assign(std::string(key), Value(value));
  MarkDirty(key, false);
}

void PrefsStore::SetLong(std::string_view key, std::int64_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
  MarkDirty(key, false);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  MarkDirty(key, false);
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // A key that is not in memory gets no mark, so deleting it does not cause a write.
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key, true);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  // Earlier marks are moot once every row is deleted. Keys set afterwards are marked anew:
  // SetInt("a", 1), DeleteAll, SetInt("b", 2) leaves clearAll_ set and just "b" dirty.
  dirty_.clear();
  clearAll_ = true;
}

// There is one mark per key and the latest wins, so a key set and then deleted costs a single
// deletion.
void PrefsStore::MarkDirty(std::string_view key, bool deleted) { dirty_.insert_or_assign(std::string(key), deleted); }

void PrefsStore::Batch::Absorb(Batch&& later) {
  // A later batch that clears everything makes the earlier entries pointless, so it replaces this
  // one whole. Otherwise this batch keeps its own clearAll and entries merge by key: {a=1, b=2}
  // absorbing {b deleted} gives {a=1, b deleted}.
  if (later.clearAll) {
    *this = std::move(later);
    return;
  }
  for (auto& [key, value] : later.entries) entries.insert_or_assign(key, std::move(value));
}

// The values are copied, so later setters cannot alter the batch and the writer thread can commit
// it without reading values_. The caller must hand the batch on or put it back, because the marks
// are cleared here.
PrefsStore::Batch PrefsStore::TakeChanges() {
  Batch batch;
  batch.clearAll = clearAll_;
  for (const auto& [key, deleted] : dirty_) {
    auto found = values_.find(key);
    assert((deleted || found != values_.end()) && "a dirty, not deleted key is in memory");
    // Where assert is compiled out, a marked key that is missing from memory is treated as
    // deleted.
    if (deleted || found == values_.end()) {
      batch.entries.emplace(key, std::nullopt);
    } else {
      batch.entries.emplace(key, found->second);
    }
  }
  dirty_.clear();
  clearAll_ = false;
  return batch;
}

void PrefsStore::PutBack(Batch&& batch) {
  clearAll_ = clearAll_ || batch.clearAll;
  // A key changed since is dirty already; the others still hold in memory what the batch had.
  for (auto& [key, value] : batch.entries) {
    // Whether the key counts as deleted is decided from memory as it is now. If DeleteAll ran
    // since the batch was taken, its keys are gone from the map and are marked deleted.
    if (!dirty_.contains(key)) dirty_.emplace(key, !values_.contains(key));
  }
}

void PrefsStore::ReportFailedSave(const std::string& failure) {
  Logger().Write(LogLevel::Error, LOG_CATEGORY,
                 "Saving the preference store " + Quoted(file_) + " failed (" + failure +
                     "); the changes are kept for the next save");
}

bool PrefsStore::Commit(const Batch& batch, std::string& failure) {
  // On POSIX the open connection would go on writing to the old, unlinked file and report success,
  // so the check comes before the transaction starts.
  if (!FileIsStillOurs()) {
    failure = "the file was deleted or replaced since the store was opened";
    return false;
  }
  auto step = [&](sqlite3_stmt* stmt, std::string_view what, const std::string& key) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) failure = std::string(what) + " \"" + key + "\": " + ErrorText(db_, rc);
    // Both statements are reused for the next entry, so each must be reset, and clearing the
    // bindings drops the pointers into the batch.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
  };
  auto exec = [&](const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      failure = std::string(sql) + ": " + ErrorText(db_, rc);
      return false;
    }
    return true;
  };

  bool ok = exec("BEGIN IMMEDIATE");
  // Must come before the entries, or it would delete the ones this batch has just written.
  if (ok && batch.clearAll) ok = exec("DELETE FROM prefs");
  for (auto it = batch.entries.begin(); ok && it != batch.entries.end(); ++it) {
    const std::string& key = it->first;
    if (!it->second) {
      // SQLITE_STATIC makes SQLite use the caller's bytes without copying them. The batch outlives
      // the step, and the step clears the binding.
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = step(delete_, "deleting the entry", key);
      continue;
    }
    const Value& value = *it->second;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* l = std::get_if<std::int64_t>(&value)) {
      sqlite3_bind_int64(upsert_, 3, *l);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    ok = step(upsert_, "writing the entry", key);
  }
  if (ok) ok = exec("COMMIT");
  // SQLite ends the transaction itself after some errors, such as a full disk, and a failed BEGIN
  // opens none. Autocommit is off only while a transaction is still open, so ROLLBACK runs just
  // then.
  if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

bool PrefsStore::Flush() {
  // Must come before any use of db_, which belongs to the writer thread while it runs. The result
  // then tells about an earlier commit, not about the changes handed over now.
  if (writer_) return HandOver();
  if (!HasUnflushedChanges()) return true;
  if (!db_) {  // an in-memory store: nothing to write
    // The marks are dropped so that HasUnflushedChanges turns false here as it does after a real
    // commit.
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  Batch batch = TakeChanges();
  std::string failure;
  if (!Commit(batch, failure)) {
    // The marks return before the failure is logged. Nothing of the batch reached the file, so the
    // next Flush writes all of it together with newer changes.
    PutBack(std::move(batch));
    ReportFailedSave(failure);
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Checks the preference store mostly against real SQLite files in scratch folders. Many tests set
 * entries, flush, drop the store and open the file again, so the values they check come from disk
 * and not from memory. Raw helpers work on the same file beside the store: they show what was
 * committed, plant damage and inject failures. The fixture's log collects the store's messages,
 * and tests that count errors after a noisy setup clear it first. Once background writes are
 * started, Flush only hands its changes over, and WaitForBackgroundWrites tells whether the
 * commits succeeded.
 */
#include "engine/prefs_store.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log.h"
#include "prefs_test_support.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture object for each test, so no file, log record or store carries
// over from one test to the next.
class PrefsStoreTest : public ::testing::Test {
 protected:
  // A fatal assertion is only allowed in a function returning void, so a failed open is recorded
  // here and the null pointer still goes back. Callers that would crash on it need their own
  // ASSERT_TRUE.
  std::unique_ptr<PrefsStore> OpenStore() {
    auto store = PrefsStore::Open(file, log);
    EXPECT_NE(store, nullptr) << "open failed";
    return store;
  }
  // The log messages put paths in double quotes. Matching the closing quote as well keeps
  // "prefs.sqlite3" from also being found inside a longer name such as
  // "prefs.sqlite3.corrupt-...".
  std::string Quoted(const std::filesystem::path& p) const { return "\"" + p.string() + "\""; }
  // Makes SQLite fail any transaction that writes the entry "poison" ("injected failure").
  void RefusePoison() {
    // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open. Rows
    // written earlier in the same flush therefore vanish only if the store rolls back. The trigger
    // is part of the file's schema, so it also acts on the store's own connection.
    RawExec(file,
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
            "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
  }

  // Must stay above file, whose initializer uses it: members are initialized in the order of their
  // declaration.
  ScratchDir dir;
  std::filesystem::path file = dir / "data" / "prefs.sqlite3";  // the folder does not exist yet
  // Flush reports its failures here long after Open has returned, so the log has to outlive the
  // stores. Those are locals of the test bodies and go before the fixture does.
  Log log{false};
};

TEST_F(PrefsStoreTest, RoundTripsEveryKindAcrossReopen) {
  // The length is given because the constructor from a plain C string would stop at the NUL and
  // leave just "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->MovedAside().has_value());
    store->SetInt("i.min", std::numeric_limits<std::int32_t>::min());
    store->SetInt("i.max", std::numeric_limits<std::int32_t>::max());
    store->SetLong("l.min", std::numeric_limits<std::int64_t>::min());
    store->SetLong("l.max", std::numeric_limits<std::int64_t>::max());
    store->SetString("s.empty", "");
    store->SetString("s.utf8", "Zürich ✓");
    store->SetString("s.nul", withNul);
    store->SetString("s.long", std::string(100000, 'x'));
    // The empty string is an ordinary key: it counts towards the size of 9 below and must come
    // back like the others.
    store->SetString("", "empty key");
    EXPECT_TRUE(store->HasUnflushedChanges());
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasUnflushedChanges());
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Size(), 9u);
  EXPECT_EQ(store->GetInt("i.min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->GetInt("i.max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store->GetLong("l.min"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(store->GetLong("l.max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(store->HasKey("s.empty"));
  // The default differs from the stored empty text, so an entry lost on the way would show up as
  // "default".
  EXPECT_EQ(store->GetString("s.empty", "default"), "");
  EXPECT_EQ(store->GetString("s.utf8"), "Zürich ✓");
  EXPECT_EQ(store->GetString("s.nul"), withNul);
  EXPECT_EQ(store->GetString("s.long"), std::string(100000, 'x'));
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->KindOf("i.max"), PrefKind::Int32);
  EXPECT_EQ(store->KindOf("l.max"), PrefKind::Int64);
  EXPECT_EQ(store->KindOf("s.empty"), PrefKind::Text);
  EXPECT_EQ(store->KindOf("absent"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreTest, FileIsAVersionedWalDatabase) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(RawQueryText(file, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(RawQueryText(file, "PRAGMA user_version"), std::to_string(PrefsStore::SCHEMA_VERSION));
  // Kind 0 marks a 32-bit entry, so SetInt("a", 1) must give the row 0:1.
  EXPECT_EQ(RawQueryText(file, "SELECT kind || ':' || value FROM prefs WHERE key = 'a'"), "0:1");
}

TEST_F(PrefsStoreTest, AnotherKindGivesTheDefaultAndSetReplacesTheKind) {
  auto store = PrefsStore::InMemory();
  store->SetString("k", "12");
  store->SetInt("n", 5);
  store->SetLong("l", 5);
  // The defaults differ from the stored values, so a conversion would be noticed: parsing the text
  // "12" would give 12, not 7.
  EXPECT_EQ(store->GetInt("k", 7), 7);
  EXPECT_EQ(store->GetLong("k", 8), 8);
  EXPECT_EQ(store->GetString("n", "d"), "d");
  EXPECT_EQ(store->GetLong("n", 9), 9);  // a 32-bit entry is not read as 64-bit either
  EXPECT_EQ(store->GetInt("l", 3), 3);
  EXPECT_EQ(store->GetInt("absent", -1), -1);

  store->SetInt("k", 4);
  EXPECT_EQ(store->KindOf("k"), PrefKind::Int32);
  EXPECT_EQ(store->GetInt("k"), 4);
  EXPECT_EQ(store->GetString("k", "gone"), "gone");
}

TEST_F(PrefsStoreTest, KindChangeIsWrittenToDisk) {
  {
    auto store = OpenStore();
    store->SetString("k", "text");
    ASSERT_TRUE(store->Flush());
    // The value is far above 2147483647, the 32-bit maximum, and the row already exists as text.
    // The flush has to replace both its kind and its value.
    store->SetLong("k", 1234567890123);
    ASSERT_TRUE(store->Flush());
  }
  auto store = OpenStore();
  EXPECT_EQ(store->KindOf("k"), PrefKind::Int64);
  EXPECT_EQ(store->GetLong("k"), 1234567890123);
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllSurviveAFlush) {
  {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("a");
    // Deleting a key that was not there must not make the next flush fail.
    store->DeleteKey("never there");
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(store->GetString("c"), "3");
    // Set, then delete everything, then set again before one flush: only the last set remains.
    store->SetInt("x", 1);
    // Has to remove two sorts of entry: "b" and "c", which are in the file, and "x", which so far
    // exists only in memory.
    store->DeleteAll();
    EXPECT_EQ(store->Size(), 0u);
    store->SetInt("d", 4);
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = OpenStore();
    EXPECT_EQ(store->Size(), 1u);
    EXPECT_EQ(store->GetInt("d"), 4);
    // Here nothing is set after the clear, so the clear alone must be enough for the flush to
    // write something.
    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(OpenStore()->Size(), 0u);
}

TEST_F(PrefsStoreTest, UnflushedChangesAreNotOnDisk) {
  {
    auto store = OpenStore();
    store->SetInt("kept", 1);
    store->SetString("doomed", "still here");
    ASSERT_TRUE(store->Flush());
    // An overwrite, an insert and a deletion, all left pending. The block ends without a flush,
    // and destroying the store must not write them.
    store->SetInt("kept", 2);
    store->SetInt("new", 3);
    store->DeleteKey("doomed");
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("kept"), 1);
  EXPECT_FALSE(store->HasKey("new"));
  EXPECT_EQ(store->GetString("doomed"), "still here");
}

// A new store takes its name only once its schema is in: what a creation cut short left beside
// the name is replaced, and nothing at the name itself is empty.
TEST_F(PrefsStoreTest, ANewStoreIsBuiltBesideItsNameAndRenamedIntoPlace) {
  // Open would create this folder itself, but the leftovers have to be in place before it runs.
  std::filesystem::create_directories(file.parent_path());
  WriteBytes(file.string() + ".new", "half a store");
  WriteBytes(file.string() + ".new-journal", "its journal");
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->MovedAside().has_value());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(RawQueryText(file, "PRAGMA user_version"), std::to_string(PrefsStore::SCHEMA_VERSION));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new-journal"));
}

// Each case makes the file at the store's path unreadable as a store in one way.
struct DamageCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. Each one
  // gets a path in an existing folder where no file has been made yet.
  void (*make)(const std::filesystem::path& file);
};

// Uses its own log so that the setup leaves no records in the test's log. The store is closed on
// return, which lets callers cut or edit the file. A failed assertion leaves only this function,
// not the calling test.
void WriteGoodStore(const std::filesystem::path& file, int rows) {
  Log quiet(false);
  auto store = PrefsStore::Open(file, quiet);
  ASSERT_TRUE(store);
  // The value tells which row it belongs to: key0 holds 200 times 'a', key2 200 times 'c', and
  // after 26 rows the letters start again.
  for (int i = 0; i < rows; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store->Flush());
}

const DamageCase DAMAGE_CASES[] = {
    // SQLite reads it as an empty database; it can only be a store cut to nothing.
    {"empty", [](const std::filesystem::path& f) { WriteBytes(f, ""); }},
    {"garbage",
     [](const std::filesystem::path& f) {
       std::string text;
       for (int i = 0; i < 400; ++i) text += "this is not a database. ";
       WriteBytes(f, text);
     }},
    {"truncated",
     [](const std::filesystem::path& f) {
       WriteGoodStore(f, 2000);
       const auto size = std::filesystem::file_size(f);
       // The values alone come to 2000 * 200 = 400,000 characters. A main file of 100,000 bytes or
       // less would mean that the rows are not in it, and halving it would not cut into them.
       ASSERT_GT(size, 100000u);
       std::filesystem::resize_file(f, size / 2);
     }},
    {"header only",
     [](const std::filesystem::path& f) {
       WriteGoodStore(f, 10);
       // 100 bytes is exactly the SQLite database header, so the file still identifies itself as a
       // database but its first page is incomplete.
       std::filesystem::resize_file(f, 100);
     }},
    {"foreign database",
     [](const std::filesystem::path& f) { RawExec(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"missing table",
     [](const std::filesystem::path& f) {
       // The schema version stays in the file after the drop, so the version number alone cannot
       // reveal this damage.
       WriteGoodStore(f, 1);
       RawExec(f, "DROP TABLE prefs");
     }},
    {"wrong columns",
     [](const std::filesystem::path& f) {
       // The table name is right and a version is set; what gives this file away is the lack of
       // the kind column.
       RawExec(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
     }},
};

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
  for (const DamageCase& c : DAMAGE_CASES) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    const auto caseFile = caseDir / "prefs.sqlite3";
    c.make(caseFile);
    // Read before Open, which renames the damaged file and puts a new store in its place.
    const std::string damagedBytes = ReadBytes(caseFile);
    log.ClearRecords();

    auto store = PrefsStore::Open(caseFile, log);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->MovedAside().has_value());
    const auto aside = *store->MovedAside();
    EXPECT_EQ(aside.parent_path(), caseFile.parent_path());
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite3.corrupt-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), damagedBytes) << "the damaged file must be kept exactly as found";
    EXPECT_EQ(log.Count(LogLevel::Error, Quoted(caseFile)), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, Quoted(aside)), 1u);

    EXPECT_EQ(store->Size(), 0u);
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Flush());
    // Closes the file before it is opened again. The second Open must accept the replacement as a
    // sound store and not move it aside in turn.
    store.reset();
    auto again = PrefsStore::Open(caseFile, log);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->MovedAside().has_value());
    EXPECT_EQ(again->GetInt("fresh"), 1);
  }
}

// One entry whose kind and value disagree costs that entry only.
TEST_F(PrefsStoreTest, ABadEntryIsLeftOutAndKeptAsideWhileTheRestLoads) {
  // The inserted columns are key, kind and value, with kind 0 for 32-bit and 2 for text.
  // 4294967296 is 2^32, whose low 32 bits are all zero: a read that merely cut it down would
  // quietly give 0. The raw member is the text expected under "bad.unreadable".
  const struct {
    const char* name;
    const char* insert;
    const char* raw;
  } cases[] = {
      {"text under the 32-bit kind", "INSERT INTO prefs VALUES ('bad', 0, 'twelve')", "twelve"},
      {"32-bit entry out of range", "INSERT INTO prefs VALUES ('bad', 0, 4294967296)", "4294967296"},
      {"unknown kind", "INSERT INTO prefs VALUES ('bad', 7, 1)", "1"},
      {"integer under the text kind", "INSERT INTO prefs VALUES ('bad', 2, 5)", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    const auto caseFile = caseDir / "prefs.sqlite3";
    WriteGoodStore(caseFile, 3);
    RawExec(caseFile, c.insert);
    log.ClearRecords();

    auto store = PrefsStore::Open(caseFile, log);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->MovedAside().has_value()) << "the file is not thrown away for one entry";
    EXPECT_EQ(store->GetString("key2"), std::string(200, 'c')) << "the other entries load";
    EXPECT_FALSE(store->HasKey("bad"));
    EXPECT_EQ(store->GetString("bad.unreadable"), c.raw);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"bad\""), 1u);
    // The kept value reaches the file with the next flush.
    ASSERT_TRUE(store->Flush());
    store.reset();
    Log quiet(false);
    auto again = PrefsStore::Open(caseFile, quiet);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetString("bad.unreadable"), c.raw);
    EXPECT_EQ(again->GetString("key0"), std::string(200, 'a'));
  }
}

TEST_F(PrefsStoreTest, MovingAsideTakesTheSideFilesAndNeverOverwrites) {
  std::filesystem::create_directories(file.parent_path());
  // A block of one letter lacks the SQLite header and so counts as damage. The letters G here and
  // H later show which of the two files ended up under which name.
  WriteBytes(file, std::string(4096, 'G'));
  WriteBytes(file.string() + "-wal", "old wal");
  WriteBytes(file.string() + "-shm", "old shm");
  auto first = OpenStore();
  ASSERT_TRUE(first && first->MovedAside());
  const auto firstAside = *first->MovedAside();
  EXPECT_EQ(ReadBytes(firstAside.string() + "-wal"), "old wal");
  // The -shm is only an index that SQLite rebuilds on open; it has to move, its bytes may change.
  EXPECT_TRUE(std::filesystem::exists(firstAside.string() + "-shm"));
  // The fresh store must be closed before its files are removed and overwritten below.
  first.reset();

  // Damaged again within the same second: a second, distinct name.
  std::filesystem::remove(file.string() + "-wal");
  // Closing the store may already have removed the side files; remove then just returns false and
  // does not throw.
  std::filesystem::remove(file.string() + "-shm");
  WriteBytes(file, std::string(4096, 'H'));
  auto second = OpenStore();
  ASSERT_TRUE(second && second->MovedAside());
  EXPECT_NE(*second->MovedAside(), firstAside);
  EXPECT_EQ(ReadBytes(firstAside), std::string(4096, 'G'));
  EXPECT_EQ(ReadBytes(*second->MovedAside()), std::string(4096, 'H'));
}

TEST_F(PrefsStoreTest, NewerSchemaIsRefusedAndLeftUntouched) {
  {
    auto store = OpenStore();
    store->SetString("gold", "100");
    ASSERT_TRUE(store->Flush());
  }
  RawExec(file, "PRAGMA user_version = " + std::to_string(PrefsStore::SCHEMA_VERSION + 1));
  // Taken after the version was raised, so the comparison below covers only what Open does to the
  // file.
  const std::string before = ReadBytes(file);
  log.ClearRecords();

  // A newer schema is not damage. Open gives null, and neither moves the file aside nor puts a
  // fresh store in its place, so the newer version can still use it.
  EXPECT_EQ(PrefsStore::Open(file, log), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "newer version of the game"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, Quoted(file)), 1u);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(dir.FilesContaining("corrupt").empty());
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PrefsStoreTest, FolderThatCannotBeCreatedGivesNull) {
  // A regular file takes the place of the parent folder, so creating that folder has to fail.
  WriteBytes(dir / "blocker", "a file where the folder should be");
  EXPECT_EQ(PrefsStore::Open(dir / "blocker" / "prefs.sqlite3", log), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Cannot create the folder"), 1u);
}

TEST_F(PrefsStoreTest, FailedFlushRollsBackAndKeepsTheChanges) {
  auto store = OpenStore();
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Flush());

  // Make SQLite fail in the middle of the transaction: "a" and "b" are written before "poison".
  RefusePoison();
  // The pending changes include "level" set to 2, deleted and set to 3. Both the values in memory
  // and the later retry must end at 3, the last of these steps.
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetInt("level", 2);
  store->SetString("poison", "x");
  store->DeleteKey("level");
  store->SetInt("level", 3);
  log.ClearRecords();
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->HasUnflushedChanges());
  EXPECT_EQ(log.Count(LogLevel::Error, "Saving the preference store " + Quoted(file) + " failed"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "injected failure"), 1u);
  EXPECT_EQ(store->GetInt("level"), 3);
  // The single row is "level" from the first flush. A count of 3 would mean that "a" and "b" had
  // been committed without the rest.
  EXPECT_EQ(RawQueryText(file, "SELECT count(*) FROM prefs"), "1") << "the failed flush must be rolled back";
  EXPECT_EQ(RawQueryText(file, "SELECT value FROM prefs WHERE key = 'level'"), "1");

  RawExec(file, "DROP TRIGGER refuse");
  // Nothing is set again before this retry, so the four entries found after reopening come from
  // the changes that the failed flush kept.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasUnflushedChanges());
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->Size(), 4u);
  EXPECT_EQ(reopened->GetInt("a"), 1);
  EXPECT_EQ(reopened->GetInt("b"), 2);
  EXPECT_EQ(reopened->GetInt("level"), 3);
  EXPECT_EQ(reopened->GetString("poison"), "x");
}

TEST_F(PrefsStoreTest, FlushRefusesAFileReplacedSinceOpening) {
  auto store = OpenStore();
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Flush());

  // Writes would go into the old, unlinked file and be lost without an error from SQLite.
  const auto away = dir / "away.sqlite3";
  // Renaming does not disturb a file that is already open: the store's connection goes on pointing
  // at the moved file, while the store's path now leads nowhere.
  std::filesystem::rename(file, away);
  store->SetInt("level", 2);
  log.ClearRecords();
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->HasUnflushedChanges());
  EXPECT_EQ(log.Count(LogLevel::Error, "deleted or replaced"), 1u);
  WriteBytes(file, "");  // another file under the same name is not ours either
  EXPECT_FALSE(store->Flush());

  // The rename replaces the empty file, so the path leads to the store's own file again. The same
  // store can then flush without being reopened, and the pending level 2 is still there to be
  // written.
  std::filesystem::rename(away, file);
  EXPECT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(OpenStore()->GetInt("level"), 2);
}

// Flushes handed to the writer thread reach the file in order, deletions and a clear included.
TEST_F(PrefsStoreTest, BackgroundWritesCommitEveryFlushInOrder) {
  auto store = OpenStore();
  // Committed before the writer thread starts, so the DeleteAll below has a row in the file to
  // remove.
  store->SetInt("old", 1);
  ASSERT_TRUE(store->Flush());
  store->StartBackgroundWrites();
  ASSERT_TRUE(store->BackgroundWrites());
  store->DeleteAll();
  store->SetInt("level", 1);
  store->SetString("name", "first");
  ASSERT_TRUE(store->Flush());
  for (int i = 2; i <= 20; ++i) {
    store->SetInt("level", i);
    ASSERT_TRUE(store->Flush());
  }
  store->DeleteKey("name");
  store->SetLong("gold", std::int64_t{1} << 40);
  ASSERT_TRUE(store->Flush());
  // A true result from Flush only means that the changes were handed over, so the file must not be
  // read before this wait returns.
  EXPECT_TRUE(store->WaitForBackgroundWrites());
  EXPECT_FALSE(store->HasUnflushedChanges());
  // The subquery sorts by key to fix the order of the joined text. "old" and "name" must be
  // missing, and 1099511627776 is 2^40, a value that needs 64 bits.
  EXPECT_EQ(RawQueryText(file, "SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM prefs ORDER BY key)"),
            "gold=1099511627776,level=20");

  store->SetInt("level", 21);  // not flushed: the stop writes nothing of it
  EXPECT_TRUE(store->StopBackgroundWrites());
  EXPECT_FALSE(store->BackgroundWrites());
  EXPECT_TRUE(store->HasUnflushedChanges());
  EXPECT_EQ(RawQueryText(file, "SELECT value FROM prefs WHERE key = 'level'"), "20");
  // With the writer thread stopped, Flush commits on the calling thread again, so the file can be
  // read straight afterwards without a wait.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(RawQueryText(file, "SELECT value FROM prefs WHERE key = 'level'"), "21");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A commit that fails on the writer thread keeps its changes: the next flush reports it and
// retries them together with its own, so the file never holds the later flush without the earlier.
TEST_F(PrefsStoreTest, FailedBackgroundCommitIsReportedAndRetriedWithTheNextFlush) {
  auto store = OpenStore();
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Flush());
  RefusePoison();
  store->StartBackgroundWrites();
  store->SetInt("level", 2);
  store->SetString("poison", "x");
  // Succeeds although the commit is going to fail, because the trigger is met only later, on the
  // writer thread.
  ASSERT_TRUE(store->Flush());
  EXPECT_FALSE(store->WaitForBackgroundWrites());
  EXPECT_TRUE(store->HasUnflushedChanges());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "reported by the next flush, on the game's thread";

  store->SetInt("later", 3);
  log.ClearRecords();
  // Returns false because of the earlier commit, but still hands over the retry together with
  // "later". The trigger is still there, so that retry fails too and the wait below returns false.
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(log.Count(LogLevel::Error, "Saving the preference store " + Quoted(file) + " failed"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "injected failure"), 1u);
  EXPECT_FALSE(store->WaitForBackgroundWrites());
  // Neither level 2 nor "later" may be in the file: the two flushes were retried as one
  // transaction and rolled back as one.
  EXPECT_EQ(RawQueryText(file, "SELECT group_concat(key || '=' || value) FROM prefs"), "level=1");

  RawExec(file, "DROP TRIGGER refuse");
  log.ClearRecords();
  // Dropping the trigger does not repair the retry that has already failed. Stopping reports that
  // failure and leaves the changes pending, and the plain Flush after it writes them.
  EXPECT_FALSE(store->StopBackgroundWrites()) << "the last commit failed";
  EXPECT_EQ(log.Count(LogLevel::Error, "injected failure"), 1u);
  EXPECT_TRUE(store->HasUnflushedChanges());
  EXPECT_TRUE(store->Flush());
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->Size(), 3u);
  EXPECT_EQ(reopened->GetInt("level"), 2);
  EXPECT_EQ(reopened->GetInt("later"), 3);
  EXPECT_EQ(reopened->GetString("poison"), "x");
}

// Destroying the store (the quit) waits for the commits of the flushes made before.
TEST_F(PrefsStoreTest, DestroyingTheStoreWaitsForTheLastBackgroundCommit) {
  {
    auto store = OpenStore();
    store->StartBackgroundWrites();
    for (int i = 0; i < 200; ++i) store->SetString("key." + std::to_string(i), std::string(100, 'v'));
    // There is deliberately no wait after this flush. The end of the block destroys the store, and
    // the destructor has to let the handed-over commit finish, or fewer than 200 rows would be
    // found.
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(OpenStore()->Size(), 200u);
}

TEST_F(PrefsStoreTest, InMemoryStoreFlushesNothing) {
  auto store = PrefsStore::InMemory();
  store->SetInt("a", 1);
  // With no file behind it there is nothing to write. Flush still reports success and clears the
  // pending state, so callers need no special case for such a store.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasUnflushedChanges());
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_TRUE(store->File().empty());
}

}  // namespace
}  // namespace engine

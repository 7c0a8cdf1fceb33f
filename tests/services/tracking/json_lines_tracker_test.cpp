// The JSON-lines record: what a line holds and how its values keep their types, texts that need
// escaping, daily files and their pruning, the install id, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "services/tracking/desktop/json_lines_tracker.h"
#include "services/tracking/tracking_fixture.h"

namespace {

using namespace tracking_test;
using engine::LogLevel;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 2025-01-31 23:59:59 UTC.
const engine::SystemTime LAST_SECOND_OF_JANUARY = engine::SystemTime(1738367999s);

// A missing file gives an empty vector rather than an error, so a wrong path shows up as a size of
// 0. A last line without its newline still counts as a line.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The parse throws on a line that is not a whole JSON value, which fails the calling test. Files
// with blank padding or a cut line must therefore be read with Lines instead.
std::vector<nlohmann::json> Objects(const fs::path& file) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : Lines(file)) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Replaces whatever the file held and adds no newline of its own, which the test of a cut line
// relies on. The temporary stream closes at the end of the statement, so the text is on disk
// before a tracker looks at it.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class JsonLinesTest : public TrackingTest {
 protected:
  // The clock is a lambda over the fixture, not a copied time: assigning to now moves the time for
  // trackers already built. The options, and the trackers holding them, must not outlive the
  // fixture.
  JsonLinesOptions Options() {
    JsonLinesOptions o;
    o.dir = scratch.Path() / "analytics";
    o.now = [this] { return now; };
    return o;
  }
  fs::path Dir() const { return scratch.Path() / "analytics"; }

  ScratchDir scratch{"jsonl"};
  // 22:59:59 UTC on 31 January: 1738367999 - 3600 = 1738364399 seconds. The hour's distance keeps
  // a test in January until it moves the clock itself.
  engine::SystemTime now = LAST_SECOND_OF_JANUARY - 1h;
};

TEST_F(JsonLinesTest, ALineHoldsItsStampAndTypedParametersThatRoundTrip) {
  // A quote, a newline, a tab, a backslash, and UTF-8 characters of two and four bytes. A raw
  // newline would split the record over two lines and break the count of three below.
  const std::string awkward = "say \"hi\"\nnext line\t\\ back\\slash, caf\xC3\xA9 \xF0\x9F\x9A\x82";
  JsonLinesTracker lines(Options());
  // The whole double 5.0 sits beside the integer 5 to show that the two stay apart in the text,
  // and -5'000'000'000 does not fit 32 bits.
  lines.Record("firebase", "event", "finish_level",
               {{"level", "1-1"},
                {"text", awkward},
                {"count", 5},
                {"big", std::int64_t{-5'000'000'000}},
                {"value", 5.0},
                {"tiny", 1.25e-7}});
  lines.Record("facebook", "event", "enter_game", {});
  lines.Record("firebase", "user_property", "is_developer", {{"value", "False"}});
  EXPECT_FALSE(fs::exists(Dir())) << "nothing is written before the save";
  lines.Flush();

  // The day in the name comes from the fixture's clock, not from the machine's.
  const fs::path file = Dir() / "events-2025-01-31.jsonl";
  const std::vector<std::string> text = Lines(file);
  ASSERT_EQ(text.size(), 3u);
  const nlohmann::json first = nlohmann::json::parse(text[0]);
  // The fields in a fixed order, each of its type.
  const auto ordered = nlohmann::ordered_json::parse(text[0]);
  // The order has to be read from ordered_json, because the plain json type sorts its keys and
  // would hide a change of order.
  std::vector<std::string> keys;
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"ts", "seq", "session", "install", "tracker", "type", "name", "params"}));
  // The stamp is in milliseconds: 1738364399 seconds times 1000.
  EXPECT_EQ(first["ts"], 1738364399000);
  EXPECT_EQ(first["seq"], 1);
  EXPECT_EQ(first["session"], lines.Session());
  EXPECT_EQ(first["session"].get<std::string>().size(), 16u);
  EXPECT_EQ(first["install"].get<std::string>().size(), 32u);
  EXPECT_EQ(first["tracker"], "firebase");
  EXPECT_EQ(first["type"], "event");
  EXPECT_EQ(first["name"], "finish_level");

  const nlohmann::json& p = first["params"];
  EXPECT_EQ(p["text"], awkward);
  // The type is checked apart from the value because the library compares numbers across types: 5
  // and 5.0 are equal to it, so the next line alone would accept a float.
  EXPECT_TRUE(p["count"].is_number_integer());
  EXPECT_EQ(p["count"], 5);
  EXPECT_EQ(p["big"].get<std::int64_t>(), -5'000'000'000);
  EXPECT_TRUE(p["value"].is_number_float()) << "a double stays a double even when whole: " << text[0];
  // Six fixed decimals would turn this value into 0.000000, so the writer has to keep the
  // significant digits.
  EXPECT_DOUBLE_EQ(p["tiny"].get<double>(), 1.25e-7);
  // The parameters in the caller's order.
  std::vector<std::string> names;
  for (auto it = ordered["params"].begin(); it != ordered["params"].end(); ++it) names.push_back(it.key());
  EXPECT_EQ(names, (std::vector<std::string>{"level", "text", "count", "big", "value", "tiny"}));

  const nlohmann::json second = nlohmann::json::parse(text[1]);
  EXPECT_EQ(second["seq"], 2);
  // An event without parameters still carries an empty object, so a reader can rely on the field
  // being there.
  EXPECT_TRUE(second["params"].is_object() && second["params"].empty());
  EXPECT_EQ(nlohmann::json::parse(text[2])["type"], "user_property");
}

TEST_F(JsonLinesTest, TextThatIsNotUtf8AndNonFiniteNumbersStillMakeValidLines) {
  JsonLinesTracker lines(Options());
  // The bad text is split into two literals because a hex escape takes every hex digit that
  // follows, and the letter b would become part of it.
  lines.Record("firebase", "event", "e",
               {{"bad", std::string("a\xFF"
                                    "b")},
                {"nan", std::nan("")},
                {"inf", 1.0 / 0.0}});
  lines.Flush();
  const auto objects = Objects(Dir() / "events-2025-01-31.jsonl");
  ASSERT_EQ(objects.size(), 1u);
  // The single byte 0xFF turns into U+FFFD, three bytes in UTF-8, while the letters around it
  // stay.
  EXPECT_EQ(objects[0]["params"]["bad"],
            "a\xEF\xBF\xBD"
            "b");
  // JSON has no notation for NaN or infinity, so both keep their name in the record with null as
  // the value.
  EXPECT_TRUE(objects[0]["params"]["nan"].is_null());
  EXPECT_TRUE(objects[0]["params"]["inf"].is_null());
}

TEST_F(JsonLinesTest, EachUtcDayHasItsFileAndTheInstallIdOutlivesTheSession) {
  std::string install, session;
  {
    JsonLinesTracker lines(Options());
    // Copied out now, because the tracker is gone by the time the next session is compared with
    // it.
    install = lines.Install();
    session = lines.Session();
    lines.Record("firebase", "event", "a", {});
    // Moves the clock to 2025-02-01 00:00:00 while the same tracker lives on. The first record
    // still belongs in January's file, although it is already February when the block ends.
    now = LAST_SECOND_OF_JANUARY + 1s;
    lines.Record("firebase", "event", "b", {});
  }  // the end flushes
  EXPECT_EQ(Objects(Dir() / "events-2025-01-31.jsonl").size(), 1u);
  const auto february = Objects(Dir() / "events-2025-02-01.jsonl");
  ASSERT_EQ(february.size(), 1u);
  EXPECT_EQ(february[0]["name"], "b");
  // The sequence runs on over midnight within a session; the second session below starts again at
  // 1 in the same file.
  EXPECT_EQ(february[0]["seq"], 2);

  JsonLinesTracker next(Options());
  EXPECT_EQ(next.Install(), install) << "the install id is kept in " << JsonLinesTracker::INSTALL_ID_FILE;
  EXPECT_NE(next.Session(), session);
  next.Record("firebase", "event", "c", {});
  next.Flush();
  const auto appended = Objects(Dir() / "events-2025-02-01.jsonl");
  ASSERT_EQ(appended.size(), 2u) << "a later run appends";
  EXPECT_EQ(appended[1]["seq"], 1);
}

// Twenty old days and the one written now make 21 files. Keeping 14 leaves 31 January and the
// thirteen days from the 8th to the 20th.
TEST_F(JsonLinesTest, OldFilesArePrunedToTheNewestFourteenAndToTheByteLimit) {
  for (int day = 1; day <= 20; ++day) {
    char name[32];
    std::snprintf(name, sizeof name, "events-2025-01-%02d.jsonl", day);
    WriteFile(Dir() / name, "{}\n");
  }
  WriteFile(Dir() / "notes.txt", "kept");
  {
    JsonLinesTracker lines(Options());
    lines.Record("firebase", "event", "e", {});
    lines.Flush();
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(Dir())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("events-")) left.push_back(name);
  }
  // A directory iterator promises no order. The dates are zero-padded, so sorting by name is
  // sorting by day.
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), JsonLinesOptions::MAX_FILES);
  EXPECT_EQ(left.front(), "events-2025-01-08.jsonl");
  EXPECT_EQ(left.back(), "events-2025-01-31.jsonl");
  EXPECT_TRUE(fs::exists(Dir() / "notes.txt")) << "only the event files are pruned";

  // By size: the old files go first, the day being written stays even alone over the limit.
  JsonLinesOptions small = Options();
  small.maxBytes = 200;
  // This file has 151 bytes and the record below carries 100 letters, which together pass the
  // limit of 200. Even the newest of the old files has to go.
  WriteFile(Dir() / "events-2025-01-29.jsonl", std::string(150, ' ') + "\n");
  JsonLinesTracker lines(small);
  lines.Record("firebase", "event", "e", {{"pad", std::string(100, 'x')}});
  lines.Flush();
  EXPECT_FALSE(fs::exists(Dir() / "events-2025-01-08.jsonl"));
  EXPECT_FALSE(fs::exists(Dir() / "events-2025-01-29.jsonl"));
  EXPECT_TRUE(fs::exists(Dir() / "events-2025-01-31.jsonl"));
}

TEST_F(JsonLinesTest, ADayThatReachedTheLimitDropsItsFurtherRecordsWithOneError) {
  JsonLinesOptions small = Options();
  small.maxBytes = 100;
  // The current day's file starts with 121 bytes against a limit of 100, so not even the first
  // record may be added.
  WriteFile(Dir() / "events-2025-01-31.jsonl", std::string(120, ' ') + "\n");
  JsonLinesTracker lines(small);
  // Each round saves on its own, so an error per save would be counted as three.
  for (int i = 0; i < 3; ++i) {
    lines.Record("firebase", "event", "e", {});
    lines.Flush();
  }
  EXPECT_EQ(Lines(Dir() / "events-2025-01-31.jsonl").size(), 1u);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "has reached 100 bytes"), 1u);
}

TEST_F(JsonLinesTest, ALineCutByACrashStaysAloneOnItsLine) {
  // The half record has no newline at its end. Appending directly would glue the new record to it
  // and make both unreadable, so a line break has to come first.
  WriteFile(Dir() / "events-2025-01-31.jsonl", "{\"ts\":1,\"seq\"");
  JsonLinesTracker lines(Options());
  lines.Record("firebase", "event", "after_crash", {});
  lines.Flush();
  const auto text = Lines(Dir() / "events-2025-01-31.jsonl");
  ASSERT_EQ(text.size(), 2u);
  // Only the second line is parsed, since the first is still the broken half.
  EXPECT_EQ(nlohmann::json::parse(text[1])["name"], "after_crash");
}

TEST_F(JsonLinesTest, AnUnreadableInstallIdIsReplaced) {
  WriteFile(Dir() / "install_id", "not an id\n");
  JsonLinesTracker lines(Options());
  // Checked before anything is recorded: the stored id is already read and rejected in the
  // constructor.
  EXPECT_TRUE(Logged(LogLevel::Warning, "install id"));
  lines.Record("firebase", "event", "e", {});
  lines.Flush();
  EXPECT_EQ(Lines(Dir() / "install_id"), std::vector<std::string>{lines.Install()});
}

TEST_F(JsonLinesTest, AFolderThatCannotBeWrittenKeepsTheRecordsForTheNextSave) {
  // A plain file at the folder's path makes creating the folder fail for every user, whereas
  // missing permissions would not stop root.
  WriteFile(Dir(), "a file where the folder should be");
  JsonLinesTracker lines(Options());
  lines.Record("firebase", "event", "kept", {});
  lines.Flush();
  lines.Flush();
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "cannot create"), 1u) << "one error, not one per save";

  // With the obstacle gone the next save creates the folder and writes both records, the older one
  // first.
  fs::remove(Dir());
  lines.Record("firebase", "event", "later", {});
  lines.Flush();
  const auto objects = Objects(Dir() / "events-2025-01-31.jsonl");
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]["name"], "kept");
  EXPECT_EQ(objects[1]["name"], "later");
}

TEST_F(JsonLinesTest, AttributionRecordsHaveTheirOwnFile) {
  JsonLinesTracker lines(Options());
  lines.Record("firebase", "event", "e", {});
  // The caller gives only the name and the parameters; the tracker and type fields checked below
  // are filled in by the call itself.
  lines.RecordAttribution("start", {{"app_token", "t"}, {"send_in_background", true}});
  lines.Flush();
  const auto attribution = Objects(Dir() / JsonLinesTracker::ATTRIBUTION_FILE);
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0]["tracker"], "adjust");
  EXPECT_EQ(attribution[0]["type"], "attribution");
  EXPECT_EQ(attribution[0]["seq"], 2) << "one sequence for the session";
  EXPECT_EQ(attribution[0]["params"]["send_in_background"], true);
  // The attribution record is not repeated in the day's file, although it took its number from the
  // same counter.
  EXPECT_EQ(Objects(Dir() / "events-2025-01-31.jsonl").size(), 1u);
}

}  // namespace

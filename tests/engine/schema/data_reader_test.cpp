/*
 * Pins how JSON text becomes typed values and how problems in it are reported. ParseDataDocument
 * turns text into a document and leaves its complaints in a DataReader; a spec's read then checks
 * a parsed value, writes it to a target and reports to a reader in the same way, with a JSON
 * pointer as the path. Row and RowSchema() supply the small object that the list test reads. Where
 * a test counts errors it uses a fresh reader, so that reports of an earlier read cannot add to
 * the count.
 */
#include "engine/schema/data_reader.h"

#include <gtest/gtest.h>

#include "engine/schema/list_rules.h"
#include "engine/schema/object_schema.h"

namespace {

struct Row {
  int id = 0;
  float weight = 0;
};

const ObjectSchema<Row>& RowSchema() {
  static const ObjectSchema<Row> schema = [] {
    ObjectSchema<Row> s("Row", "A test row.");
    // Declares also files each id that was read, as text, under "row id" in the reader, where the
    // list test finds it through Declared().
    s.Field("id", &Row::id, Declares(IntIn(1, 9), "row id"), "id");
    s.Optional("weight", &Row::weight, FloatIn(0, 1), 0.5f, "weight");
    return s;
  }();
  return schema;
}

}  // namespace

TEST(ParseDataDocument, AFieldWrittenTwiceIsReportedAtItsPathInsideLists) {
  DataReader reader("x.json");
  // The key x appears in three different objects, which is fine; only the second entry of a holds
  // it twice, hence index 1 in the path. The document is still returned.
  const auto document = ParseDataDocument(R"({"a": [{"x": 1}, {"y": [1, 2], "x": 1, "x": 2}], "b": {"x": 1}})", reader);
  ASSERT_TRUE(document.has_value());
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0].path, "/a/1/x");
}

TEST(ParseDataDocument, MalformedTextGivesItsLineAndColumn) {
  DataReader reader("x.json");
  EXPECT_FALSE(ParseDataDocument("{\n \"a\": tru\n}", reader).has_value());
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0].path, "");
  EXPECT_NE(reader.Errors()[0].message.find("line 2, column"), std::string::npos) << reader.Errors()[0].message;
  EXPECT_EQ(reader.Errors()[0].ToString().rfind("x.json /: expected valid JSON", 0), 0u);
}

TEST(DataReader, PathsEscapeAsJsonPointersAndValuesDescribeThemselves) {
  // JSON pointers write "~" as ~0 and "/" as ~1, so a key that contains a slash cannot be mistaken
  // for two path steps.
  EXPECT_EQ(DataReader::ChildPath("/a", "b/c~d"), "/a/b~1c~0d");
  EXPECT_EQ(DataReader::ChildPath("", 3), "/3");
  EXPECT_EQ(DataReader::Found(nlohmann::json(-5)), "found -5");
  EXPECT_EQ(DataReader::Found(nlohmann::json("x")), "found the text \"x\"");
  EXPECT_EQ(DataReader::Found(nlohmann::json::array()), "found a list");
  EXPECT_EQ(DataReader::Found(nlohmann::json()), "found null");
  EXPECT_EQ(DataReader::FormatNumber(2.5), "2.5");
  EXPECT_EQ(DataReader::FormatNumber(1e9), "1000000000");
}

TEST(ObjectSchema, ReadsAListOfRowsAndChecksEachAgainstItsSpec) {
  DataReader reader("rows.json");
  const auto spec = AscendingBy(ListOf(RowSchema().Spec(), 1, 3), &Row::id, "id", true);
  std::vector<Row> rows;
  EXPECT_TRUE(spec.read(reader, nlohmann::json::parse(R"([{"id": 1}, {"id": 4, "weight": 0.25}])"), "", rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].weight, 0.5f) << "default";
  EXPECT_EQ(rows[1].weight, 0.25f);
  EXPECT_TRUE(reader.Declared().at("row id").contains("4"));

  DataReader bad("rows.json");
  std::vector<Row> untouched = {Row{7, 0}};
  // Both the count (4 of at most 3) and the order (2 after 4) are wrong here, yet a single error
  // is expected.
  EXPECT_FALSE(spec.read(bad, nlohmann::json::parse(R"([{"id": 4}, {"id": 2}, {"id": 3}, {"id": 5}])"), "", untouched));
  ASSERT_EQ(bad.Errors().size(), 1u) << "the count is wrong; order is not judged on a list that failed";
  EXPECT_EQ(bad.Errors()[0].message, "expected 1 to 3 entries, found 4");
  EXPECT_EQ(untouched.size(), 1u) << "a failed read leaves the target alone";

  DataReader unordered("rows.json");
  // The error belongs to the later entry of the pair: 2 at index 1 fails against 4 at index 0.
  EXPECT_FALSE(spec.read(unordered, nlohmann::json::parse(R"([{"id": 4}, {"id": 2}])"), "", rows));
  ASSERT_EQ(unordered.Errors().size(), 1u);
  EXPECT_EQ(unordered.Errors()[0].path, "/1/id");
  EXPECT_EQ(unordered.Errors()[0].message, "expected a value above 4 (the entry before it, at /0), found 2");
}

TEST(ObjectSchema, AFloatRangeIsCheckedOnTheSinglePrecisionValue) {
  DataReader reader("f.json");
  float out = -1;
  const auto spec = FloatIn(0, 1);
  EXPECT_TRUE(spec.read(reader, nlohmann::json(1), "", out));
  EXPECT_EQ(out, 1.0f);
  EXPECT_FALSE(spec.read(reader, nlohmann::json(1.5), "/w", out));
  EXPECT_EQ(reader.Errors().back().message, "expected a number from 0 to 1, found 1.5");
  // A boolean must be refused, not converted to the number 1, which would lie inside the range.
  EXPECT_FALSE(spec.read(reader, nlohmann::json(true), "/w", out));
  EXPECT_EQ(reader.Errors().back().message, "expected a number from 0 to 1, found true");
}

// The field tables of assets/data/README.md are generated from the schemas; this keeps them in
// step. On a mismatch the fresh tables are written next to the build for pasting.
#include "data/data_docs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/data_files.h"
#include "data_test_support.h"

namespace {

// Must match the README character for character, including the line break, since the generated
// tables start right after it.
constexpr std::string_view BEGIN = "<!-- fields:begin (generated from the schemas; see tests/data/data_docs_test.cpp) -->\n";
constexpr std::string_view END = "<!-- fields:end -->";

std::string ReadReadme() {
  // A file that can't be opened yields empty text, which then fails the marker checks with their
  // own messages.
  std::ifstream in(data_test::ShippedAssets() / "data" / "README.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void CollectFields(const SchemaDoc& doc, std::set<std::string>& out, std::set<const SchemaDoc*>& seen) {
  // Remembering visited schemas by address avoids repeated work on shared ones and ends the
  // recursion if a schema contains itself.
  if (!seen.insert(&doc).second) return;
  for (const auto& field : doc.fields) {
    out.insert(field.name);
    if (field.nested) CollectFields(*field.nested, out, seen);
  }
}

}  // namespace

TEST(DataDocs, ReadmeListsTheGeneratedFieldTables) {
  const std::string readme = ReadReadme();
  const std::string tables = DataFieldTables();
  const auto begin = readme.find(BEGIN);
  const auto end = readme.find(END);
  ASSERT_NE(begin, std::string::npos) << "README lacks the fields:begin marker";
  ASSERT_NE(end, std::string::npos) << "README lacks the fields:end marker";
  // Both markers are known to exist by now. Without those assertions npos would enter the
  // arithmetic and substr could throw.
  const std::string current = readme.substr(begin + BEGIN.size(), end - begin - BEGIN.size());
  // The file is written before the comparison fails, so the failure message can point to it.
  if (current != tables) {
    std::ofstream(std::filesystem::path(CABOOSE_BINARY_DIR) / "data_field_tables.md") << tables;
  }
  EXPECT_EQ(current, tables) << "regenerate the README section from " << CABOOSE_BINARY_DIR
                             << "/data_field_tables.md";
}

TEST(DataDocs, TablesNameEveryFileAndEveryFieldOfEverySchema) {
  const std::string tables = DataFieldTables();
  for (const DataFileSpec& spec : DataFiles()) {
    EXPECT_NE(tables.find("`" + std::string(spec.path)), std::string::npos) << spec.path;
    std::set<std::string> fields;
    std::set<const SchemaDoc*> seen;
    CollectFields(spec.doc(), fields, seen);
    for (const auto& field : fields) {
      // A field shows up either alone in backticks or as the last part of a dotted path, as in
      // `parent.field`, so both endings are accepted.
      EXPECT_TRUE(tables.find("`" + field + "`") != std::string::npos ||
                  tables.find("." + field + "`") != std::string::npos)
          << spec.typeName << "." << field;
    }
  }
}

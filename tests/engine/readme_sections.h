#pragma once
// Checks a README whose field tables are generated: every table between its markers must be the
// fresh one. On a mismatch the whole README, regenerated, is written beside the build for pasting.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/schema/schema_doc.h"

namespace readme_test {

inline void ExpectGeneratedSections(const std::filesystem::path& readme, const std::vector<GeneratedSection>& sections,
                                    const std::string& freshName) {
  std::ifstream in(readme);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> missing;
  const std::string fresh = WithGeneratedSections(text.str(), sections, missing);
  for (const std::string& name : missing)
    ADD_FAILURE() << readme << " lacks the markers <!-- " << name << ":begin/end -->";
  const std::filesystem::path out = std::filesystem::path(CABOOSE_BINARY_DIR) / freshName;
  if (fresh != text.str()) std::ofstream(out) << fresh;
  EXPECT_EQ(text.str(), fresh) << "the field tables are out of date: paste them from " << out;
}

// Every field of `doc` and of the objects below it, each named in the tables.
inline void ExpectEveryField(const SchemaDoc& doc, const std::string& tables) {
  for (const FieldDoc& field : doc.fields) {
    EXPECT_TRUE(tables.find("`" + field.name + "`") != std::string::npos ||
                tables.find("." + field.name + "`") != std::string::npos)
        << doc.typeName << "." << field.name;
    if (field.nested != nullptr && field.nested != &doc) ExpectEveryField(*field.nested, tables);
  }
}

}  // namespace readme_test

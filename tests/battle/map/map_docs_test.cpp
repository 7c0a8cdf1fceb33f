// The field tables of assets/maps/README.md are generated from the map schema; this keeps them in
// step.
#include "battle/map/map_docs.h"

#include <gtest/gtest.h>

#include "battle/map/map_schema.h"
#include "engine/readme_sections.h"

TEST(MapDocs, ReadmeListsTheGeneratedFieldTables) {
  readme_test::ExpectGeneratedSections(std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets/maps/README.md",
                                       MapFieldTables(), "maps_README.md");
}

TEST(MapDocs, TablesNameEveryFieldOfEverySection) {
  std::string tables;
  for (const GeneratedSection& s : MapFieldTables()) tables += s.content;
  readme_test::ExpectEveryField(MapAssetSchema().Doc(), tables);
}

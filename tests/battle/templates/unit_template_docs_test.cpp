// The field tables of assets/units/README.md are generated from the template schemas; this keeps
// them in step.
#include "battle/templates/unit_template_docs.h"

#include <gtest/gtest.h>

#include "battle/templates/unit_template_schema.h"
#include "engine/readme_sections.h"

namespace {

// Joins the content of the generated sections into one text, so the tests below pass when a field
// or phrase appears in some table, whichever one it is.
std::string AllTables() {
  std::string out;
  for (const GeneratedSection& s : UnitTemplateFieldTables()) out += s.content;
  return out;
}

}  // namespace

TEST(UnitTemplateDocs, ReadmeListsTheGeneratedFieldTables) {
  readme_test::ExpectGeneratedSections(std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets/units/README.md",
                                       UnitTemplateFieldTables(), "units_README.md");
}

TEST(UnitTemplateDocs, TablesNameEveryFieldOfEveryKindShapeAndClip) {
  const std::string tables = AllTables();
  // The kinds come from the enum's own member list, so a kind added there is checked without
  // touching this test. The collider shapes below are written out by hand and have to be extended
  // here. The trace names the kind when a field is missing.
  for (const auto& [kind, name] : EnumMembers<UnitTemplateKind>::ALL) {
    SCOPED_TRACE(std::string(name));
    readme_test::ExpectEveryField(UnitTemplateDoc(kind), tables);
  }
  for (engine::ShapeType shape : {engine::ShapeType::Sphere, engine::ShapeType::Box, engine::ShapeType::Capsule}) {
    readme_test::ExpectEveryField(ColliderDoc(shape), tables);
  }
  readme_test::ExpectEveryField(ClipDoc(), tables);
}

TEST(UnitTemplateDocs, AFieldOfSomeKindsSaysWhichOnes) {
  const std::string tables = AllTables();
  EXPECT_NE(tables.find("| `moveStraightTime` |"), std::string::npos);
  // The checks compare literal phrases, so rewording a field's description in its schema means
  // changing it here too. The whole text is printed on a miss.
  EXPECT_NE(tables.find("missile only: straight flight"), std::string::npos) << tables;
  EXPECT_NE(tables.find("not for fly_text and hp_bar: its look"), std::string::npos) << tables;
  EXPECT_NE(tables.find("multi_shoot_robot only: where shots leave"), std::string::npos) << tables;
}

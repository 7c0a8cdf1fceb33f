// The parts of the kit that the asset formats other than the data files lean on: report styles,
// the irregular entries of an object schema and the generated README sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/schema/data_reader.h"
#include "engine/schema/object_schema.h"
#include "engine/schema/vector_rules.h"

namespace {

using nlohmann::json;

// Round decides which other fields make sense: radius goes with a round shape, size with a square
// one. The schema's conditions look at it, so its entry has to come before theirs. checks counts
// the runs of the check entry.
struct Shape {
  std::string kind;  // read by the caller
  bool round = false;
  float radius = 0.5f;
  glm::vec3 size{1.f};
  std::vector<int> marks;
  int checks = 0;
};

ValueSpec<float> Positive() {
  return NumberWhere<float>("a number above 0", "number > 0", [](double v) { return v > 0; });
}

const ObjectSchema<Shape>& ShapeSchema() {
  static const ObjectSchema<Shape> schema = [] {
    ObjectSchema<Shape> s("Shape", "A test shape.");
    // Makes kind an accepted key without reading it: it is listed among the expected keys, and its
    // presence is no error, but Shape::kind stays as it was.
    s.Known(FieldDoc{"kind", "text", "read before"});
    s.Optional("round", &Shape::round, Flag(), false, "round or square");
    // OrNull lets null stand for no value, so the field ends up with the default 0.5 and
    // Positive() does not reject it.
    s.Optional("radius", &Shape::radius, OrNull(Positive()), 0.5f, "round only");
    // Qualifies the entry just before it, radius. If round is present but could not be read,
    // nobody knows which shape was meant, so radius is ignored: {"round": "yes", "radius": 2}
    // reports round alone. With round false or absent, radius is refused with the text below.
    s.When(
        [](const RuleScope& scope, const Shape& sh) {
          if (scope.Value("round") && !scope.Read("round")) return Presence::Ignored;
          return sh.round ? Presence::Allowed : Presence::Refused;
        },
        "unknown key (a square has a size)");
    // A further rule on the radius already read: 11 passes Positive() but fails here, while
    // exactly 10 is accepted.
    s.Then([](RuleScope& scope, Shape& sh) {
      if (sh.radius > 10) scope.ErrorAt("radius", "expected a radius up to 10");
    });
    s.Optional("size", &Shape::size, VecWhere<3>("three numbers above 0", "[x, y, z]", [](double v) { return v > 0; }),
               glm::vec3(1.f), "square only");
    // Applies to size: when a component is bad, the ones read before it stay in the target instead
    // of being dropped.
    s.Partial();
    s.Optional("marks", &Shape::marks, ArrayOf(IntIn(0, 9), "a list of marks", "list", 0, 3), {}, "marks");
    // Makes marks compulsory for a round shape only; a square without marks reads without error.
    // The condition sees the Shape as filled so far, so round must already have been read.
    s.RequiredWhen([](const Shape& sh) { return sh.round; });
    // Runs even when an earlier entry failed, which the count in checks makes visible.
    s.Check([](RuleScope&, Shape& sh) { ++sh.checks; });
    return s;
  }();
  return schema;
}

// Gives the report lines in the chosen style; an empty result means the text was accepted. If
// parsing fails, the schema is skipped and out is left alone, so the lines then hold only parse
// errors. After a schema error, out may still have changed.
std::vector<std::string> Read(const std::string& text, Shape& out, const ReportStyle& style) {
  DataReader reader("s.json", style);
  if (auto doc = ParseDataDocument(text, reader)) ShapeSchema().Read(reader, *doc, reader.Root(), out);
  return reader.Lines();
}

const ReportStyle& Asset() {
  static const ReportStyle style = AssetStyle();
  return style;
}

TEST(ObjectSchemaEntries, EachEntryIsReadAsDeclaredAndWordedInTheReadersStyle) {
  // errors is the complete list expected, so a case also fails when an additional problem is
  // reported.
  struct Case {
    const char* json;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {R"({"kind": "disc", "round": true, "radius": 2, "marks": [1]})", {}},
      {R"({"kind": "disc", "round": true, "radius": null, "marks": []})", {}},
      {R"({"kind": "disc", "colour": 1})",
       {"s.json: /colour: unknown key (expected one of kind, round, radius, size, marks)"}},
      {R"({"radius": 2})", {"s.json: /radius: unknown key (a square has a size)"}},
      {R"({"round": "yes", "radius": 2})", {"s.json: /round: expected true or false"}},
      {R"({"round": true, "radius": 11, "marks": [1]})", {"s.json: /radius: expected a radius up to 10"}},
      {R"({"round": true, "radius": -1, "marks": [1]})", {"s.json: /radius: expected a number above 0"}},
      {R"({"round": true})", {"s.json: /marks: missing (expected a list of marks)"}},
      {R"({"marks": [1, 2, 3, 4]})", {"s.json: /marks: expected a list of marks"}},
      {R"({"marks": [1, 10]})", {"s.json: /marks/1: expected an integer from 0 to 9"}},
      {R"([])", {"s.json: (root): expected an object (Shape)"}},
      {R"({"round": true, "round": false, "marks": []})", {"s.json: /round: repeated key (each key may appear once)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new Shape for each case keeps values read from one text out of the next.
    Shape shape;
    EXPECT_EQ(Read(c.json, shape, Asset()), c.errors);
  }
}

TEST(ObjectSchemaEntries, DefaultsHoldWhereAValueIsNullOrAbsentAndPartialFieldsKeepTheirGoodParts) {
  Shape shape;
  // marks is given because a round shape requires it; without it the result would not be empty.
  EXPECT_TRUE(Read(R"({"round": true, "radius": null, "marks": [1]})", shape, Asset()).empty());
  EXPECT_FLOAT_EQ(shape.radius, 0.5f) << "a null taken as nothing keeps the default, not a zero";
  EXPECT_EQ(shape.checks, 1);

  Shape partial;
  EXPECT_EQ(Read(R"({"size": [2, 3, -1]})", partial, Asset()),
            std::vector<std::string>{"s.json: /size: expected three numbers above 0"});
  // The third component is the default 1, since -1 was refused after 2 and 3 had been stored.
  EXPECT_EQ(partial.size, glm::vec3(2, 3, 1)) << "the components read before the bad one are kept";
  EXPECT_EQ(partial.checks, 1) << "a check entry runs whatever came before it";
}

TEST(ObjectSchemaEntries, StylesFrameTheSameProblemsTheirOwnWay) {
  // Members not set here keep the defaults of ReportStyle, under which repeated keys are not
  // looked for. That is why zz, written twice, gives just one line below.
  ReportStyle dotted;
  dotted.paths = PathStyle::Dotted;
  dotted.afterFile = ": ";
  dotted.missingBefore = "expected ";
  dotted.unknownField = [](const UnknownField& u) { return "expected no such field (" + JoinNames(u.fields) + ")"; };
  // This hook makes its own report through the reader; the parser's text and the exception are
  // deliberately left unused, so the line carries no position.
  dotted.invalidJson = [](DataReader& reader, const std::string&, const json::exception&) {
    reader.Error(reader.Root(), "expected valid JSON");
  };
  Shape shape;
  EXPECT_EQ(Read(R"({"round": true, "zz": 1, "zz": 2})", shape, dotted),
            (std::vector<std::string>{"s.json: $.zz: expected no such field (kind, round, radius, size, marks)",
                                      "s.json: $.marks: expected a list of marks"}))
      << "repeated keys pass in a style that does not look for them";
  EXPECT_EQ(Read("{", shape, dotted), std::vector<std::string>{"s.json: $: expected valid JSON"});

  // Data style: what was found ends each expectation; a missing value says so first.
  EXPECT_EQ(Read(R"({"round": true, "radius": "big"})", shape, DataStyle()),
            (std::vector<std::string>{"s.json /radius: expected a number above 0, found the text \"big\"",
                                      "s.json /marks: missing; expected a list of marks"}));
}

TEST(ObjectSchemaEntries, RepeatedKeysBeforeASyntaxErrorAreToldOnlyWhereTheStyleSaysSo) {
  // The text repeats a and then breaks off after a comma, so it holds one repeated key and one
  // syntax error. The default style tells both, the asset style only the syntax error.
  const std::string text = R"({"a": 1, "a": 2, )";
  DataReader data("x.json");
  EXPECT_FALSE(ParseDataDocument(text, data));
  EXPECT_EQ(data.ErrorCount(), 2u);
  DataReader asset("x.json", Asset());
  EXPECT_FALSE(ParseDataDocument(text, asset));
  ASSERT_EQ(asset.ErrorCount(), 1u);
  EXPECT_EQ(asset.Lines()[0].rfind("x.json: invalid JSON: ", 0), 0u) << asset.Lines()[0];
}

TEST(ObjectSchemaEntries, ANoteEndsTheMessageOfABadAndOfAMissingValue) {
  struct Timed {
    float life = 0;
  };
  ObjectSchema<Timed> s("Timed", "A test.");
  // The note follows the whole message, after the closing bracket in the missing case, so it reads
  // the same whether life is 0 or absent.
  s.Field("life", &Timed::life, WithNote(Positive(), "or it never ends"), "lifetime");
  for (const auto& [text, line] : std::vector<std::pair<std::string, std::string>>{
           {R"({"life": 0})", "t.json: /life: expected a number above 0; or it never ends"},
           {R"({})", "t.json: /life: missing (expected a number above 0); or it never ends"}}) {
    DataReader reader("t.json", Asset());
    Timed t;
    EXPECT_FALSE(s.Read(reader, json::parse(text), "", t));
    EXPECT_EQ(reader.Lines(), std::vector<std::string>{line});
  }
}

TEST(GeneratedSections, ReplaceWhatIsBetweenTheirMarkersAndNameTheMissingOnes) {
  const std::string readme = "intro\n<!-- fields:a:begin (generated) -->\nold\nrows\n<!-- fields:a:end -->\nmore\n";
  std::vector<std::string> missing;
  // The marker lines themselves stay, including the words after "begin"; only the text between
  // them is swapped. A section without markers changes nothing in the text and has its name added
  // to missing, while the other sections are still filled.
  EXPECT_EQ(WithGeneratedSections(readme, {{"fields:a", "| new |\n"}, {"fields:b", "x\n"}}, missing),
            "intro\n<!-- fields:a:begin (generated) -->\n| new |\n<!-- fields:a:end -->\nmore\n");
  EXPECT_EQ(missing, std::vector<std::string>{"fields:b"});
}

}  // namespace

/*
 * Feeds model JSON to a ModelLibrary and checks the two results a caller sees: the returned error
 * count and what Find gives back by name. The messages themselves go to the engine's log, so the
 * tests build a quiet engine first, pass its log to the load call and then read the Error records
 * out of it. Text in memory, a single file and a whole folder are covered. A load can report
 * errors and still keep the sound models, so the count and the lookups are checked separately.
 */
#include "engine/render/model_asset.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Silences the console alone: records still collect in the engine's log, where Errors reads them.
engine::EngineOptions Quiet() {
  engine::EngineOptions o;
  o.consoleLog = false;
  return o;
}

// Joins the Error records, one per line, so a test can search for a message without knowing which
// record holds it. With no errors the result is empty, which also makes it harmless as extra
// failure text.
std::string Errors(const engine::Log& log) {
  std::string out;
  for (const auto& r : log.Records()) {
    if (r.level == engine::LogLevel::Error) out += r.text + "\n";
  }
  return out;
}

TEST(ModelLibrary, ReadsEveryFieldOfAPart) {
  engine::Engine eng(Quiet());
  engine::ModelLibrary lib;
  const int errors = lib.LoadJson(R"({"models": {"crate": [
      {"primitive": "box", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 0.5], "color": "#FF8000"},
      {"primitive": "capsule", "scale": [1, 1, 1], "color": [0.1, 0.2, 0.3, 0.5]}]}})",
                                  "crate.json", eng.GetLog());
  EXPECT_EQ(errors, 0) << Errors(eng.GetLog());
  const engine::ModelAsset* m = lib.Find("crate");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->parts.size(), 2u);
  EXPECT_EQ(m->parts[0].primitive, engine::PrimitiveType::Box);
  EXPECT_EQ(m->parts[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(m->parts[0].rotation, glm::vec3(0, 90, 0));
  EXPECT_EQ(m->parts[0].scale, glm::vec3(2, 1, 0.5f));
  // The hex byte 80 is 128, so green becomes 128 / 255, about 0.502. It has no exact float value,
  // hence the tolerance.
  EXPECT_NEAR(m->parts[0].color.g, 128 / 255.f, 1e-6);
  EXPECT_EQ(m->parts[1].primitive, engine::PrimitiveType::Capsule);
  EXPECT_EQ(m->parts[1].position, glm::vec3(0));  // optional fields default
  // A colour given as a list may carry alpha as its fourth number, here 0.5.
  EXPECT_FLOAT_EQ(m->parts[1].color.a, 0.5f);
  EXPECT_EQ(lib.Find("barrel"), nullptr);
}

TEST(ModelLibrary, ErrorsNameTheFileThePathAndTheExpectation) {
  struct Case {
    const char* json;
    const char* expected;  // a part of the error text
  };
  // Each row pairs an input with a piece of the message it must cause. Paths start at $ and count
  // parts from zero, so $.models.a[0].scale is the scale of the first part of model "a". A zero in
  // the scale is refused like a missing number, because the scale must be three positive values.
  const Case cases[] = {
      {"{", "m.json: $: expected valid JSON"},
      {"[]", "$.models: expected an object"},
      {R"({"models": {"a": []}})", "$.models.a: expected a non-empty list"},
      {R"({"models": {"a": [{"primitive": "torus", "scale": [1,1,1], "color": "#FFFFFF"}]}})",
       "$.models.a[0].primitive: expected one of box"},
      {R"({"models": {"a": [{"primitive": "box", "color": "#FFFFFF"}]}})", "$.models.a[0].scale: expected three positive"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1, 0, 1], "color": "#FFFFFF"}]}})", "$.models.a[0].scale"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1, 1], "color": "#FFFFFF"}]}})", "$.models.a[0].scale"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1,1,1], "color": "red"}]}})", "$.models.a[0].color: expected"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1,1,1], "color": [1, 2, 0]}]}})", "$.models.a[0].color"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1,1,1], "color": "#FFF", "position": "up"}]}})",
       "$.models.a[0].position: expected three numbers"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1,1,1], "color": "#FFF", "rotation": [0, "x", 0]}]}})",
       "$.models.a[0].rotation"},
      {R"({"models": {"a": [{"primitive": "box", "scale": [1,1,1], "color": "#FFF", "colour": "#000"}]}})",
       "$.models.a[0].colour: expected no such field"},
      {R"({"models": {"a": [7]}})", "$.models.a[0]: expected an object"},
  };
  // A new engine and library for each row keep the errors of one input from satisfying the search
  // of the next.
  for (const auto& c : cases) {
    engine::Engine eng(Quiet());
    engine::ModelLibrary lib;
    // Only "more than none" is asked for, since one bad input may break several rules at once.
    EXPECT_GT(lib.LoadJson(c.json, "m.json", eng.GetLog()), 0) << c.json;
    EXPECT_NE(Errors(eng.GetLog()).find(c.expected), std::string::npos) << c.json << "\n" << Errors(eng.GetLog());
    // A model with a faulty part must not be stored, not even with defaults in place of the bad
    // field.
    EXPECT_EQ(lib.Find("a"), nullptr) << c.json;
  }
}

TEST(ModelLibrary, ABadModelIsDroppedAndTheOthersStay) {
  engine::Engine eng(Quiet());
  engine::ModelLibrary lib;
  // The first part of "bad" is valid and only the second is wrong, so this shows that the whole
  // model goes, rather than being kept with one part.
  const int errors = lib.LoadJson(R"({"models": {
      "good": [{"primitive": "sphere", "scale": [1,1,1], "color": "#00FF00"}],
      "bad": [{"primitive": "sphere", "scale": [1,1,1], "color": "#00FF00"}, {"primitive": "blob"}]}})",
                                  "mixed.json", eng.GetLog());
  // The second part has an unknown primitive and also lacks a scale and a colour, so the count may
  // be higher than one.
  EXPECT_GE(errors, 1);
  EXPECT_NE(lib.Find("good"), nullptr);
  EXPECT_EQ(lib.Find("bad"), nullptr);
}

TEST(ModelLibrary, MissingFileIsAnError) {
  engine::Engine eng(Quiet());
  engine::ModelLibrary lib;
  EXPECT_EQ(lib.LoadFile("/no/such/models.json", eng.GetLog()), 1);
  EXPECT_NE(Errors(eng.GetLog()).find("/no/such/models.json: cannot be read"), std::string::npos);
}

TEST(ModelLibrary, TheShippedModelsLoadCleanly) {
  engine::Engine eng(Quiet());
  engine::ModelLibrary lib;
  // The folder load returns a total for its files; on failure the log text shows which file and
  // field to mend.
  EXPECT_EQ(lib.LoadFolder(std::string(CABOOSE_SOURCE_DIR) + "/assets/models", eng.GetLog()), 0) << Errors(eng.GetLog());
  // Models are looked up by these exact names, so renaming one in the assets means changing it
  // here too.
  for (const char* name : {"ground_tile", "track_segment", "barrier", "train_head", "wagon_1", "wagon_2", "wagon_3",
                           "wagon_4", "gun", "gun_cannon", "zombie", "zombie_runner", "zombie_brute", "zombie_toxic",
                           "boss", "pet_robot", "projectile", "tree_pine", "tree_round", "rock", "rock_small", "shadow"}) {
    EXPECT_NE(lib.Find(name), nullptr) << name;
  }
}

}  // namespace

/*
 * Feeds hand-written JSON to the unit template library and checks which templates it accepts,
 * which it refuses and the exact error text it returns. The string helpers wrap one template under
 * test behind three good ones, so its errors carry the path /templates/3 and the good ones show
 * that a refusal stays local. The fixture owns a model library that knows one model and a template
 * library that keeps what earlier loads put in it, so a test that loads the same names twice must
 * start from a new library. Later tests cover references between templates and files, then loading
 * a folder, where one error withholds the whole library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/templates/unit_template_data.h"
#include "engine/engine_fixture.h"
#include "engine/render/model_asset.h"

namespace {

// Templates every file of these tests starts with, at /templates/0 to /templates/2.
constexpr const char* GOOD = R"(
  {"name": "fx_good", "kind": "vfx", "model": "ball", "selfStop": true, "waitToStopTime": 0.2},
  {"name": "text_good", "kind": "fly_text", "selfStop": true, "originFontSize": 40, "defaultColor": "#FFFFFF"},
  {"name": "shot_good", "kind": "projectile", "model": "ball",
   "collider": {"shape": "sphere", "radius": 0.2, "trigger": true},
   "speed": 20, "liveTimeMax": 1.5, "waitDestroyTime": 0.05, "hitEffect": "fx_good"})";

// Fragment without braces or a trailing comma, spliced in by Projectile(). It leaves out speed,
// liveTimeMax and waitDestroyTime so that a case can omit or spoil them, and its collider is
// already a valid trigger so that it adds no error of its own.
constexpr const char* SHOT_FIELDS = R"("model": "ball", "collider": {"shape": "sphere", "radius": 0.2, "trigger": true})";

// Tail shared by the errors for a missing and an out-of-range liveTimeMax. It starts with the
// semicolon because it is appended directly to the expected range or to the value found.
constexpr const char* LIFETIME_NOTE =
    "; every projectile needs a finite lifetime, or one that never hits never returns to its pool";

// Puts GOOD first, so the first template passed in lands at index 3 and a second one at index 4.
// Several templates may be passed, separated by commas; an empty string would leave a trailing
// comma and make the JSON invalid.
std::string File(const std::string& templates) { return std::string(R"({"templates": [)") + GOOD + "," + templates + "]}"; }

// The fields are joined after a comma, so they must be non-empty and must not begin or end with
// one. Missiles and instant projectiles are built here too, since they take the same model and
// collider.
std::string Projectile(const std::string& kind, const std::string& fields) {
  return R"({"name": "bad", "kind": ")" + kind + "\", " + SHOT_FIELDS + ", " + fields + "}";
}

// Only the attack events vary; everything else is valid, so an error can come only from them. The
// attack clip is 0.4 s long, which is the upper limit for an event's time. The references to
// shot_good and fx_good resolve only when the result goes through File().
std::string Robot(const std::string& attackEvents) {
  return R"({"name": "bad", "kind": "robot", "model": "ball", "shadow": {"model": "ball"}, "moveSpeed": 4,
    "rotateSpeed": 10, "shootPoints": [[0, 0.5, 0.3]], "projectile": "shot_good", "projectileMove": "Straight",
    "muzzle": "fx_good", "animations": {"idle": {"name": "bot_idle", "length": 1, "loop": true},
    "move": {"name": "bot_run", "length": 0.5, "loop": true},
    "attack": {"name": "bot_attack", "length": 0.4, "events": )" +
         attackEvents + "}}}";
}

// Each test gets a new fixture object, so neither library carries anything over from one test to
// the next.
class UnitTemplateLoaderTest : public EngineTest {
 protected:
  // Registers "ball" with a single default part. Any other model name is therefore unknown, which
  // the tests use to get a template refused without breaking its syntax.
  UnitTemplateLoaderTest() {
    engine::ModelPart part;
    models.Add({"ball", {part}});
  }

  // Adds to the fixture's library instead of replacing it. Two calls with File() in one test would
  // report the names of GOOD as duplicates unless the library is reset in between. The source is
  // the prefix the returned errors carry.
  std::vector<std::string> Load(const std::string& text, const std::string& source = "units/bad.json") {
    return library.AddJson(text, source, models);
  }

  // Passed to every load so that model names can be checked; the tests never add to it after the
  // constructor.
  engine::ModelLibrary models;
  UnitTemplateLibrary library;
};

// One template with a single mistake. The label appears only in the failure trace, so it can be
// worded freely.
struct MalformedCase {
  const char* label;
  std::string templateJson;
  std::string error;  // the one error expected, after "units/bad.json: /templates/3"
};

// Every case must break exactly one rule, because the whole error list is compared. A template
// with two mistakes would fail here even if both were reported correctly.
TEST_F(UnitTemplateLoaderTest, EachMalformedTemplateIsRefusedWithItsErrorAndTheOthersStay) {
  // The order matters: the error for an unknown kind lists the kinds in this sequence, so adding
  // or moving a kind changes the expected text.
  const std::string kinds =
      "projectile, missile, instant_projectile, vfx, fly_text, hp_bar, zombie, boss, gun, flame_gun, robot, "
      "laser_robot, multi_shoot_robot, skill";
  // Several cases sit on a limit. A liveTimeMax of 0 is refused, so the lower bound is exclusive.
  // A moveStraightTime of 1 with a liveTimeMax of 1 is refused too, so it must be strictly less.
  // The late hit frame at 0.5 s lies beyond the 0.4 s clip built by Robot(). The two vfx key cases
  // expect the same list of allowed keys, whether the key is unknown everywhere or belongs to
  // another kind.
  const std::vector<MalformedCase> cases = {
      {"missing liveTimeMax", Projectile("projectile", R"("speed": 10, "waitDestroyTime": 0)"),
       "/liveTimeMax: missing (expected a number of seconds above 0 and at most 60)" + std::string(LIFETIME_NOTE)},
      {"negative liveTimeMax",
       Projectile("missile", R"("speed": 10, "liveTimeMax": -1, "waitDestroyTime": 0, "moveStraightTime": 0.2,
                  "autoFindTarget": true)"),
       "/liveTimeMax: expected a number of seconds above 0 and at most 60, found -1" + std::string(LIFETIME_NOTE)},
      {"zero liveTimeMax", Projectile("instant_projectile", R"("speed": 1, "liveTimeMax": 0, "waitDestroyTime": 0)"),
       "/liveTimeMax: expected a number of seconds above 0 and at most 60, found 0" + std::string(LIFETIME_NOTE)},
      {"unknown key", R"({"name": "bad", "kind": "vfx", "model": "ball", "selfStop": true, "colour": "#FFFFFF"})",
       "/colour: unknown key for a vfx template (expected one of name, kind, scale, model, tint, selfStop, "
       "waitToStopTime, waitToDestroyTime)"},
      {"key of another kind", R"({"name": "bad", "kind": "vfx", "model": "ball", "selfStop": true, "speed": 3})",
       "/speed: unknown key for a vfx template (expected one of name, kind, scale, model, tint, selfStop, "
       "waitToStopTime, waitToDestroyTime)"},
      {"unknown model", R"({"name": "bad", "kind": "vfx", "model": "no_such_model", "selfStop": true})",
       "/model: unknown model \"no_such_model\" (not in assets/models)"},
      {"unknown effect", Projectile("projectile", R"("speed": 10, "liveTimeMax": 1, "waitDestroyTime": 0,
                                                     "hitEffect": "fx_missing")"),
       "/hitEffect: no unit template named \"fx_missing\""},
      {"effect of the wrong kind", Projectile("projectile", R"("speed": 10, "liveTimeMax": 1, "waitDestroyTime": 0,
                                                               "hitEffect": "text_good")"),
       "/hitEffect: \"text_good\" is a fly_text template, expected a vfx template"},
      {"wrong type", R"({"name": "bad", "kind": "vfx", "model": "ball", "selfStop": "yes"})",
       "/selfStop: expected true or false, found \"yes\""},
      {"number as text", Projectile("projectile", R"("speed": "fast", "liveTimeMax": 1, "waitDestroyTime": 0)"),
       "/speed: expected a number of world units per second above 0 and at most 200, found \"fast\""},
      {"duplicate name", R"({"name": "fx_good", "kind": "vfx", "model": "ball", "selfStop": false})",
       "/name: duplicate template name \"fx_good\" (first in units/bad.json at /templates/0)"},
      {"repeated key", R"({"name": "bad", "kind": "vfx", "model": "ball", "selfStop": true, "selfStop": false})",
       "/selfStop: repeated key (each key may appear once)"},
      {"unknown kind", R"({"name": "bad", "kind": "turret", "model": "ball"})",
       "/kind: expected one of " + kinds + ", found \"turret\""},
      {"solid projectile",
       R"({"name": "bad", "kind": "projectile", "model": "ball", "collider": {"shape": "sphere", "radius": 0.2},
           "speed": 10, "liveTimeMax": 1, "waitDestroyTime": 0})",
       "/collider/trigger: expected true (a projectile hits through its trigger)"},
      {"missile that never homes",
       Projectile("missile", R"("speed": 10, "liveTimeMax": 1, "waitDestroyTime": 0, "moveStraightTime": 1,
                  "autoFindTarget": true)"),
       "/moveStraightTime: expected less than liveTimeMax (the missile would never home)"},
      {"floating text that never returns",
       R"({"name": "bad", "kind": "fly_text", "selfStop": false, "originFontSize": 40, "defaultColor": "#FFFFFF"})",
       "/selfStop: expected true (a floating text returns itself once its flight is over)"},
      {"attack clip without its hit frame", Robot(R"([{"time": 0.1, "name": "Step"}])"),
       "/animations/attack/events: expected exactly one \"DealDamage\" event (the hit frame), found 0"},
      {"hit frame after the clip's end", Robot(R"([{"time": 0.5, "name": "DealDamage"}])"),
       "/animations/attack/events/0/time: expected a number of seconds (within the clip) from 0 to 0.4, found 0.5"},
      {"name with spaces", R"({"name": "Bad One", "kind": "vfx", "model": "ball", "selfStop": true})",
       "/name: expected a name of lower-case letters, digits and _ (at most 64), found \"Bad One\""},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new library for each case: the names in GOOD would otherwise be duplicates from the second
    // case on and add errors of their own.
    UnitTemplateLibrary fresh;
    const std::vector<std::string> errors = fresh.AddJson(File(c.templateJson), "units/bad.json", models);
    // Comparing with a one-element vector checks the text and the count together, so a follow-up
    // error caused by the first mistake would also fail the case.
    EXPECT_EQ(errors, std::vector<std::string>{"units/bad.json: /templates/3" + c.error});
    EXPECT_FALSE(fresh.Find("bad"));
    // In the duplicate case the refused template is itself called fx_good, so this also shows that
    // the refusal does not take the earlier holder of the name with it.
    EXPECT_TRUE(fresh.FindVfx("fx_good"));
    EXPECT_TRUE(fresh.FindFlyText("text_good"));
    EXPECT_TRUE(fresh.FindProjectile("shot_good"));
    // Three is the number of templates in GOOD: the refused one must not be counted, whatever its
    // name.
    EXPECT_EQ(fresh.Size(), 3u);
  }
}

// The returned text and the logged text must be the same string, so a caller that ignores the
// return value still leaves the full message in the log.
TEST_F(UnitTemplateLoaderTest, ProblemsAreLoggedAsErrors) {
  const auto errors = Load(File(Projectile("projectile", R"("speed": 10, "waitDestroyTime": 0)")));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, errors[0]));
}

// The refused template is at index 3 and the good one at index 4, so reading must go on past a
// refusal within the same array.
TEST_F(UnitTemplateLoaderTest, AGoodTemplateAfterABadOneInTheSameFileStillLoads) {
  const auto errors = Load(File(R"({"name": "bad", "kind": "vfx", "model": "nope", "selfStop": true},
      {"name": "fx_after", "kind": "vfx", "model": "ball", "selfStop": false, "waitToDestroyTime": 0.3})"));
  EXPECT_EQ(errors.size(), 1u);
  const VfxTemplate* after = library.FindVfx("fx_after");
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->selfStop);
  EXPECT_FLOAT_EQ(after->waitToDestroyTime, 0.3f);
  EXPECT_FLOAT_EQ(after->waitToStopTime, 1.f);  // the documented default
  EXPECT_EQ(after->source, "units/bad.json");
}

// The template has three mistakes but two errors are expected: hitEffect is looked up only for
// templates whose own fields passed. Fixing the two numbers would therefore bring up the missing
// effect on the next load.
TEST_F(UnitTemplateLoaderTest, EveryProblemOfATemplateIsReportedNotJustTheFirst) {
  const auto errors = Load(File(Projectile("projectile", R"("speed": -3, "liveTimeMax": -1, "waitDestroyTime": 0,
                                                            "hitEffect": "fx_missing")")));
  ASSERT_EQ(errors.size(), 2u);  // the reference is not followed for a template already refused
  // Only the paths are compared, since the message texts are covered by the table of malformed
  // cases. The order is fixed, with speed reported before liveTimeMax.
  EXPECT_NE(errors[0].find("/templates/3/speed:"), std::string::npos);
  EXPECT_NE(errors[1].find("/templates/3/liveTimeMax:"), std::string::npos);
}

// The refusal travels two steps: the unknown model refuses fx_broken, that refuses shot_chained,
// and that in turn refuses bot_chained. Checking each reference once against the templates that
// passed their own fields would stop after the first step.
TEST_F(UnitTemplateLoaderTest, TemplatesReferringToARefusedTemplateAreRefusedInTurn) {
  const auto errors = Load(File(R"(
      {"name": "fx_broken", "kind": "vfx", "model": "nope", "selfStop": true},
      {"name": "shot_chained", "kind": "projectile", "model": "ball",
       "collider": {"shape": "sphere", "radius": 0.2, "trigger": true},
       "speed": 20, "liveTimeMax": 1, "waitDestroyTime": 0, "hitEffect": "fx_broken"},
      {"name": "bot_chained", "kind": "robot", "model": "ball", "shadow": {"model": "ball"}, "moveSpeed": 4,
       "rotateSpeed": 10, "shootPoints": [[0, 0.5, 0.3]], "projectile": "shot_chained", "projectileMove": "Curve",
       "muzzle": "fx_good", "animations": {"idle": {"name": "i", "length": 1}, "move": {"name": "m", "length": 1},
       "attack": {"name": "atk", "length": 0.4, "events": [{"time": 0.1, "name": "DealDamage"}]}}})"));
  // A reference to a refused template is worded differently from one to a name that does not
  // exist, so the reader is sent to the first error instead of looking for a missing template.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "units/bad.json: /templates/3/model: unknown model \"nope\" (not in assets/models)",
                        "units/bad.json: /templates/4/hitEffect: unit template \"fx_broken\" was refused (see its errors)",
                        "units/bad.json: /templates/5/projectile: unit template \"shot_chained\" was refused (see its "
                        "errors)"}));
  // Only the three templates of GOOD are left, so no template stays in the library with a
  // reference that leads nowhere.
  EXPECT_EQ(library.Size(), 3u);
}

// The first file uses names defined in the second and third, and the second uses one from the
// third. References can therefore be followed only after all the files of one Add() call have been
// read.
TEST_F(UnitTemplateLoaderTest, ReferencesResolveAcrossFilesWhateverTheirOrder) {
  const std::vector<UnitTemplateSource> files = {
      {"units/a_pets.json", R"({"templates": [{"name": "bot", "kind": "multi_shoot_robot", "model": "ball",
          "shadow": {"model": "ball", "scale": 0.8}, "moveSpeed": 4, "rotateSpeed": 10, "bulletScale": 1.5,
          "shootPoints": [[-0.2, 1, 0.3], [0.2, 1, 0.3]], "projectile": "shot", "projectileMove": "Traceable",
          "muzzle": "fx", "animations": {"idle": {"name": "hover", "length": 1, "loop": true},
          "move": {"name": "fly", "length": 0.5, "loop": true},
          "attack": {"name": "bot_attack", "length": 0.2, "events": [{"time": 0.05, "name": "DealDamage"}]}}}]})"},
      {"units/b_projectiles.json", R"({"templates": [{"name": "shot", "kind": "missile", "model": "ball",
          "collider": {"shape": "capsule", "radius": 0.1, "height": 0.5, "direction": 2, "trigger": true},
          "speed": 14, "liveTimeMax": 3, "waitDestroyTime": 0.05, "hitEffect": "fx",
          "moveStraightTime": 0.25, "autoFindTarget": true}]})"},
      {"units/c_effects.json", R"({"templates": [{"name": "fx", "kind": "vfx", "model": "ball", "scale": 0.5,
          "tint": [1, 0.5, 0], "selfStop": true, "waitToStopTime": 0.1}]})"},
  };
  EXPECT_TRUE(library.Add(files, models).empty());
  const RobotTemplate* bot = library.FindRobot("bot");
  ASSERT_TRUE(bot);
  // FindRobot() answers for a multi_shoot_robot, and FindProjectile() below for a missile: one
  // typed lookup covers a family of kinds, and the kind field tells them apart.
  EXPECT_EQ(bot->kind, UnitTemplateKind::MultiShootRobot);
  ASSERT_EQ(bot->shootPoints.size(), 2u);
  EXPECT_FLOAT_EQ(bot->shootPoints[1].x, 0.2f);
  // The hit frame is the time of the clip's DealDamage event, 0.05 s in the attack clip above.
  EXPECT_FLOAT_EQ(bot->HitFrameTime(), 0.05f);
  EXPECT_EQ(bot->projectileMove, ProjectileMoveType::Traceable);
  EXPECT_EQ(bot->Clips().size(), 3u);
  const ProjectileTemplate* shot = library.FindProjectile("shot");
  // The collider is tested together with the pointer because the lines below dereference both.
  ASSERT_TRUE(shot && shot->collider);
  EXPECT_EQ(shot->collider->shape, engine::ShapeType::Capsule);
  EXPECT_EQ(shot->collider->direction, 2);
  EXPECT_TRUE(shot->autoFindTarget);
  EXPECT_FLOAT_EQ(shot->moveStraightTime, 0.25f);
  // The tint is [1, 0.5, 0], so y holds the second number, 0.5.
  EXPECT_FLOAT_EQ(library.FindVfx("fx")->tint.y, 0.5f);
  EXPECT_EQ(library.KindOf("shot"), UnitTemplateKind::Missile);
  EXPECT_FALSE(library.FindVfx("shot"));  // typed lookups answer only for their own kinds
}

// Names are unique across loads as well as within one file, and the first template to take a name
// wins.
TEST_F(UnitTemplateLoaderTest, ANameAlreadyInTheLibraryIsRefusedFromALaterLoad) {
  ASSERT_TRUE(Load(std::string(R"({"templates": [)") + GOOD + "]}", "units/a.json").empty());
  // The value 5 differs from the 0.2 in GOOD, so the last check can tell which of the two
  // templates the library holds.
  const auto errors = Load(R"({"templates": [{"name": "fx_good", "kind": "vfx", "model": "ball", "selfStop": true,
                                              "waitToStopTime": 5}]})",
                           "units/b.json");
  // A duplicate from another file names just that file, while one within the same load also gives
  // the index, as in "at /templates/0" in the malformed cases.
  EXPECT_EQ(errors, std::vector<std::string>{
                        "units/b.json: /templates/0/name: duplicate template name \"fx_good\" (first in units/a.json)"});
  EXPECT_FLOAT_EQ(library.FindVfx("fx_good")->waitToStopTime, 0.2f);  // the first one stays
}

// These mistakes concern the file's outer structure, so the paths are (root) or a top-level key
// and no template index appears.
TEST_F(UnitTemplateLoaderTest, BrokenFilesAreReportedWhole) {
  EXPECT_EQ(Load("[1, 2]", "units/x.json"),
            std::vector<std::string>{"units/x.json: (root): expected an object with a \"templates\" array"});
  // The unknown key does not stop the check: both problems come back from one load, the extra key
  // first.
  EXPECT_EQ(Load(R"({"templates": {}, "extra": 1})", "units/x.json"),
            (std::vector<std::string>{"units/x.json: /extra: unknown key (expected templates)",
                                      "units/x.json: /templates: expected an array of unit templates, found an object"}));
  const auto invalid = Load("{\"templates\": [", "units/x.json");
  ASSERT_EQ(invalid.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
  // message is the parser's own wording and is left open.
  EXPECT_EQ(invalid[0].rfind("units/x.json: invalid JSON: ", 0), 0u) << invalid[0];
}

// Covers rules that compare one field with another, which a range check on a single field would
// not catch.
TEST_F(UnitTemplateLoaderTest, KindSpecificRulesOfHealthBarsAndClips) {
  const std::string bar = R"({"name": "bad", "kind": "hp_bar", "size": [2, 0.3], "fillerRange": [0, 2.5],
      "fillerHeight": 0.2, "backgroundColor": "#000000", "color": "#FF0000", "useGradient": true})";
  // The filler ends at 2.5 on a bar 2 wide, and useGradient is on without a gradient. A gradient
  // is thus required only because of that flag.
  EXPECT_EQ(Load(File(bar)), (std::vector<std::string>{
                                 "units/bad.json: /templates/3/fillerRange/1: expected at most the bar's width size[0] = 2",
                                 "units/bad.json: /templates/3/gradient: missing (expected an array of two or more "
                                 "{time, color} keys (useGradient is on))"}));
  // The two clip names are wrong in opposite ways: the move clip "walk_attack" contains "attack",
  // and the attack clip "bite" contains neither "atk" nor "attack". A search by name would pick
  // the walk clip and take the attack pace from it.
  const std::string zombie = R"({"name": "bad", "kind": "zombie", "model": "ball",
      "collider": {"shape": "capsule", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
      "targetPointHeight": 1, "shadow": {"model": "ball"},
      "animations": {"idle": {"name": "idle", "length": 1}, "move": {"name": "walk_attack", "length": 1},
                     "attack": {"name": "bite", "length": 1, "events": [{"time": 0.5, "name": "DealDamage"}]},
                     "die": {"name": "die", "length": 1}},
      "hitEffect": "fx_good", "attackEffect": "fx_good", "disappearEffect": "fx_good", "critEffect": "fx_good",
      "damageText": "text_good", "goldText": "text_good", "damageColor": "#FFFFFF"})";
  // The first load above put the names of GOOD into the library. Without this reset the second
  // load would also report three duplicates.
  library = UnitTemplateLibrary();
  EXPECT_EQ(Load(File(zombie)),
            (std::vector<std::string>{
                "units/bad.json: /templates/3/animations/move/name: expected a name without \"atk\" or \"attack\" (the "
                "attack pace is read from the first clip named so)",
                "units/bad.json: /templates/3/animations/attack/name: expected a name holding \"atk\" or \"attack\" "
                "(the attack pace is read from it)"}));
}

// Stricter than AddJson(), which keeps the good templates beside a refused one: here a single
// error means that no library is returned.
TEST_F(UnitTemplateLoaderTest, LoadingAFolderGivesTheLibraryOnlyWhenNothingIsWrong) {
  // The test's name is part of the folder name, so another test using the same pattern would get
  // its own folder.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("unit_templates_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // A failed ASSERT leaves the test before the clean-up at its end, so files from an earlier run
  // may still be here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
  // file before the loader reads it.
  std::ofstream(dir / "effects.json") << std::string(R"({"templates": [)") + GOOD + "]}";
  // This text is not valid JSON, so the load below succeeds only if files with another extension
  // are skipped.
  std::ofstream(dir / "notes.txt") << "not a template file";

  UnitTemplateLoadResult good = LoadUnitTemplates(dir, models);
  ASSERT_TRUE(good.Ok()) << (good.errors.empty() ? "" : good.errors[0]);
  EXPECT_EQ(good.library->Size(), 3u);

  // Valid JSON with nearly every zombie field absent. The good effects.json is still in the
  // folder, so the second load shows that one bad file is enough to withhold everything.
  std::ofstream(dir / "zombies.json") << R"({"templates": [{"name": "z", "kind": "zombie"}]})";
  UnitTemplateLoadResult bad = LoadUnitTemplates(dir, models);
  EXPECT_FALSE(bad.Ok());
  EXPECT_FALSE(bad.library);
  ASSERT_FALSE(bad.errors.empty());
  // Errors name the file as units/ plus its file name, not by its temporary path. Only the prefix
  // is compared, as the first missing field depends on the order of checks.
  EXPECT_EQ(bad.errors[0].rfind("units/zombies.json: /templates/0/", 0), 0u) << bad.errors[0];

  // A folder that does not exist is reported as one ordinary error, not as an exception or an
  // empty library.
  const UnitTemplateLoadResult missing = LoadUnitTemplates(dir / "absent", models);
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.errors.size(), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace

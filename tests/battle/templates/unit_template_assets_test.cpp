/*
 * Loads the real model and unit template assets from disk and checks that they agree with each
 * other and with the game's data tables. The fixture loads models first and templates second, and
 * the tests then query the resulting library. Two tests also load the shipped tables, and two
 * others pass hand-built or empty tables to the same cross-check, CheckGameDataTemplates, to pin
 * down what it reports. Each test asserts that the template load succeeded before it touches the
 * library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/templates/unit_template_data.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/engine_fixture.h"
#include "engine/render/model_asset.h"
#include "engine/transform.h"

namespace {

const std::filesystem::path ASSETS = std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets";

// Puts one message on each line for assertion output; an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// GoogleTest builds a new fixture for every test, so each one reloads the assets and starts with
// its own library.
class ShippedUnitTemplatesTest : public EngineTest {
 protected:
  ShippedUnitTemplatesTest() {
    // Models must be loaded before the templates, because LoadUnitTemplates takes the filled model
    // library as input.
    modelErrors = models.LoadFolder(ASSETS / "models", eng.GetLog());
    result = LoadUnitTemplates(ASSETS / "units", models);
  }
  // Dereferences the load result, so call it only after asserting result.Ok().
  const UnitTemplateLibrary& Library() const { return *result.library; }

  int modelErrors = 0;
  engine::ModelLibrary models;
  UnitTemplateLoadResult result;
};

TEST_F(ShippedUnitTemplatesTest, LoadWithoutAnyError) {
  EXPECT_EQ(modelErrors, 0);
  // ASSERT leaves the test body at once, whereas EXPECT would carry on with a library that may not
  // exist.
  ASSERT_TRUE(result.Ok()) << Lines(result.errors);
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST_F(ShippedUnitTemplatesTest, EveryTemplateTheGameDataNamesExistsWithAFittingKind) {
  ASSERT_TRUE(result.Ok()) << Lines(result.errors);
  const DataLoadResult data = DataLoader::LoadAll(ASSETS);
  ASSERT_TRUE(data.Ok()) << JoinDataErrors(data.errors);
  // Comparing with an empty vector, rather than checking empty(), makes a failure print the actual
  // problem messages.
  EXPECT_EQ(CheckGameDataTemplates(Library(), *data.data), std::vector<std::string>{});
  // The generic effects every unit is built with.
  EXPECT_TRUE(Library().FindVfx("fx_crit_hit"));
  EXPECT_TRUE(Library().FindVfx("fx_hit"));
  EXPECT_TRUE(Library().FindVfx("fx_zombie_disappear"));
  EXPECT_TRUE(Library().FindFlyText("fly_text_damage"));
  EXPECT_TRUE(Library().FindFlyText("fly_text_gold"));
  EXPECT_TRUE(Library().FindHpBar("hp_bar_boss"));
}

TEST_F(ShippedUnitTemplatesTest, ModelNamesNeverShadowTemplateNames) {
  ASSERT_TRUE(result.Ok()) << Lines(result.errors);
  // Both are registered by name as resources; one name must mean one thing.
  for (const auto& [name, model] : models.Models()) EXPECT_FALSE(Library().KindOf(name)) << name;
}

// The size of a model's bounding box (every primitive fits its unit cube).
glm::vec3 Extent(const engine::ModelAsset& model) {
  // The bounds start inverted so that the first corner replaces both. A model without parts would
  // keep them and yield a negative size.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const engine::ModelPart& part : model.parts) {
    const glm::quat q = engine::QuaternionFromEuler(part.rotation);
    for (int corner = 0; corner < 8; ++corner) {
      // Each of the three low bits of corner picks a side on one axis: corner 5 (binary 101) gives
      // (0.5, -0.5, 0.5).
      const glm::vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      // Scale, then rotate, then translate. All eight corners are needed because a rotated part
      // can reach its extreme at any of them.
      const glm::vec3 p = part.position + q * (unit * part.scale);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return hi - lo;
}

TEST_F(ShippedUnitTemplatesTest, GunsGrowWithTheirWagonLevelAndBossesDwarfZombies) {
  ASSERT_TRUE(result.Ok()) << Lines(result.errors);
  const DataLoadResult data = DataLoader::LoadAll(ASSETS);
  ASSERT_TRUE(data.Ok());
  // The comparison is strict and follows the table's row order, so rows must be listed by rising
  // level and two equal volumes fail.
  float previous = 0;
  for (const RawWagon& w : data.data->Get<WagonData>()->rawData.rawWagons) {
    const GunTemplate* gun = Library().FindGun(w.GunTemplate);
    ASSERT_TRUE(gun) << w.GunTemplate;
    const glm::vec3 e = Extent(*models.Find(gun->model)) * gun->scale;
    const float volume = e.x * e.y * e.z;
    EXPECT_GT(volume, previous) << "level " << w.Level << " " << gun->model;
    previous = volume;
  }
  float tallestZombie = 0, shortestBoss = 1e9f;
  for (const auto& [name, z] : Library().Zombies()) {
    const float height = Extent(*models.Find(z.model)).y * z.scale;
    if (z.kind == UnitTemplateKind::Boss) {
      shortestBoss = std::min(shortestBoss, height);
    } else {
      tallestZombie = std::max(tallestZombie, height);
      EXPECT_LT(z.targetPointHeight, height) << name;  // shots aim at the body, not above it
    }
  }
  // With a tallest zombie of 2 units, even the smallest boss must be taller than 3.2.
  EXPECT_GT(shortestBoss, 1.6f * tallestZombie);
}

// The check on hand-made tables: each broken name is reported, with where the data names it.
TEST_F(ShippedUnitTemplatesTest, MissingOrMismatchedNamesOfTheGameDataAreEachReported) {
  ASSERT_TRUE(result.Ok()) << Lines(result.errors);
  GameDataSet data;
  auto wagons = std::make_shared<WagonData>();
  // The valid control row: 1.25 x 9 = 11.25 units is within the bullet's 26.4, so no message is
  // expected.
  RawWagon ok{.Level = 1, .AttackRange = 9, .GunTemplate = "gun_pistol", .ProjectileTemplate = "bullet_pistol",
              .MuzzleTemplate = "fx_muzzle_pistol"};
  // All three names are wrong, one unknown and two of the wrong kind, which shows that checking
  // goes on after the first problem in a row.
  RawWagon broken{.Level = 2, .AttackRange = 9, .GunTemplate = "gun_missing", .ProjectileTemplate = "fx_hit",
                  .MuzzleTemplate = "bullet_pistol"};
  // A flamethrower never fires its projectile, so no range is asked of it.
  RawWagon flame{.Level = 3, .AttackRange = 100, .GunTemplate = "gun_flamethrower", .ProjectileTemplate = "flame",
                 .MuzzleTemplate = "fx_flame_spray"};
  // Its names are valid and only the range fails: 1.25 x 30 = 37.5 units exceeds the bullet's
  // 26.4.
  RawWagon farShot{.Level = 4, .AttackRange = 30, .GunTemplate = "gun_pistol", .ProjectileTemplate = "bullet_pistol",
                   .MuzzleTemplate = "fx_muzzle_pistol"};
  wagons->rawData.rawWagons = {ok, broken, flame, farShot};
  data.AddVariant(wagons);

  auto config = std::make_shared<GameConfig>();
  // The first entry of each list is valid and the second is bad, so the expected messages carry
  // index 1.
  config->themeZombieData = {ZombieData{{"zombie_small_1", "boss_yeti"}, {"boss_butcher", "zombie_ghost"}}};
  data.Put(config);

  auto pets = std::make_shared<PetData>();
  // 30 attacks per second leave 1/30 = 0.0333 s between attacks, less than the clip's hit frame at
  // 0.05 s.
  pets->petsData[0] = SinglePetData{.Id = 0, .Bot = "Fast Bat", .petTemplate = "pet_gatling_bat", .AtkSpd = 30,
                                    .AttackRange = 10};
  pets->petsData[1] = SinglePetData{.Id = 1, .Bot = "Wide Hound", .petTemplate = "pet_laser_hound", .AtkSpd = 3,
                                    .AttackRange = 9, .DmgType = DamageType::Aoe};
  pets->petsData[2] = SinglePetData{.Id = 2, .Bot = "Lost", .petTemplate = "pet_nobody"};
  data.Put(pets);

  auto heads = std::make_shared<TrainHeadData>();
  heads->TrainHeads[1].Name = "Old Faithful";
  heads->TrainHeads[1].skillData.Skill = TrainHeadSkillType::Firework;
  heads->TrainHeads[1].skillData.AttackRange = 14;
  // The template name comes from the map key, so head 8 needs "skill_train_head_8"; head 1 has a
  // skill too but expects no message.
  heads->TrainHeads[8].Name = "Ghost Train";
  heads->TrainHeads[8].skillData.Skill = TrainHeadSkillType::Nuke;
  heads->TrainHeads[9].Name = "Plain";  // no skill, no template needed
  data.Put(heads);

  const std::vector<std::string> problems = CheckGameDataTemplates(Library(), data);
  // The whole vector is compared, so order counts: wagons, game config, pets, then train heads.
  // Adjacent literals without a comma join into one message, which makes ten in total.
  const std::vector<std::string> expected = {
      "wagon_data variant 0 level 2: GunTemplate: no unit template named \"gun_missing\"",
      "wagon_data variant 0 level 2: ProjectileTemplate: \"fx_hit\" is a vfx template, expected a projectile, "
      "missile or instant_projectile template",
      "wagon_data variant 0 level 2: MuzzleTemplate: \"bullet_pistol\" is a projectile template, expected a vfx "
      "template",
      "wagon_data variant 0 level 4: projectile \"bullet_pistol\" flies at most 26.4 units (speed x liveTimeMax), "
      "short of 1.25 x its attack range 30",
      "game_config themeZombieData[0] normalZombieTemplates[1]: \"boss_yeti\" is a boss template, expected a zombie "
      "template",
      "game_config themeZombieData[0] bossZombieTemplates[1]: no unit template named \"zombie_ghost\"",
      "pet 0 (Fast Bat): petTemplate: the attack clip's hit frame at 0.05 s comes after the pet's attack interval of "
      "0.0333333 s",
      "pet 1 (Wide Hound): petTemplate: \"pet_laser_hound\" is a laser_robot, whose beam hits one target, but the pet "
      "deals area damage",
      "pet 2 (Lost): petTemplate: no unit template named \"pet_nobody\"",
      "train head 8 (Ghost Train, Nuke skill): no unit template named \"skill_train_head_8\"",
  };
  EXPECT_EQ(problems, expected);
  // Each problem must also reach the engine log as an error, not just the returned list.
  for (const std::string& p : expected) EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, p)) << p;
}

TEST_F(ShippedUnitTemplatesTest, TablesThatAreMissingAreReportedNotSkipped) {
  ASSERT_TRUE(result.Ok()) << Lines(result.errors);
  // An empty set must give four problems, matching the four tables filled in the previous test:
  // wagons, game config, pets and train heads.
  EXPECT_EQ(CheckGameDataTemplates(Library(), GameDataSet()).size(), 4u);
}

}  // namespace

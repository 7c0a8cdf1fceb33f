/*
 * Feeds map JSON to MapAssetLoader and checks both the parsed MapAsset and the exact messages
 * given for bad input. TinyMap and BossMap build valid documents, and nearly every row of the
 * table edits one of them, dumps it to text and parses it under the name maps/tiny.json. A bad map
 * fails with errors made of the file, a JSON pointer and what was expected there, and the table's
 * test also looks for them in the engine's log. The last test works on real files in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/map/map_asset.h"
#include "battle/map/map_test_support.h"
#include "engine/engine.h"

namespace {

using nlohmann::json;

// A small valid map of every section; each case breaks one thing.
json TinyMap() {
  // The ground is 60 x 60 around the origin, so a point beyond 30 on x or z is off it. The
  // obstacle turns only about y, as its carving needs, while the decoration may be tilted because
  // it is not carved into the navmesh.
  return json::parse(R"({
    "name": "tiny", "mode": "Normal",
    "ground": {"center": [0, 0, 0], "size": [60, 60], "tile": {"model": "snow_tile", "size": 10}},
    "track": {"closed": true, "points": [[-8, 0, 0], [0, 0, 8], [8, 0, 0], [0, 0, -8]],
              "sleepers": {"model": "track_segment", "spacing": 1}},
    "barrier": {"offset": 3, "segmentLength": 2, "height": 1.5, "thickness": 0.5, "model": "barrier"},
    "obstacles": [{"model": "tree_pine", "position": [0, 0, 0], "rotation": [0, 30, 0], "scale": 1.2,
                   "collider": {"shape": "cylinder", "center": [0, 1.5, 0], "radius": 0.5, "height": 3}}],
    "decorations": [{"model": "rock_small", "position": [3, 0, 3], "rotation": [10, 0, 5]}],
    "points": [{"name": "centre", "position": [0, 0, 0]}],
    "nav": {"cellSize": 0.3}
  })");
}

json BossMap() {
  json j = TinyMap();
  j["mode"] = "BossHunt";
  // A boss map with a barrier is rejected and so is a normal map without one, so changing the mode
  // alone is not enough.
  j.erase("barrier");
  // The group comes first because a parent must be an earlier point, and both spawn points must be
  // children of it.
  j["points"] = json::parse(R"([
    {"name": "group", "role": "bossAndHumanGroup", "position": [0, 0, 0], "offset": [-6, 0]},
    {"name": "boss", "role": "bossSpawnPoint", "parent": "group", "position": [0, 0, 0]},
    {"name": "human", "role": "humanSpawnPoint", "parent": "group", "position": [1, 0, 2]}])");
  j["loopBackground"] = json::parse(R"({"direction": [0, 0, -1], "layers": [
    {"name": "ground", "start": [0, 0, 20], "interval": 10, "speed": 0, "count": 4,
     "items": [{"bounds": {"center": [0, 0, 0], "size": [20, 1, 10]}, "parts": [{"model": "snow_tile"}]}]}]})");
  return j;
}

class MapAssetLoaderTest : public ::testing::Test {
 protected:
  MapLoadResult Parse(const std::string& text) {
    // The file name does two jobs: it opens each message, and its stem must equal the map's name
    // key. The model list is what lets the loader report an unknown model such as "tre".
    return MapAssetLoader::Parse(text, "maps/tiny.json", &maptest::ShippedModels());
  }
  // Parse takes no engine, yet its errors are looked up in this engine's log, so the engine has to
  // exist while a test parses.
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

TEST_F(MapAssetLoaderTest, ReadsEverySectionOfAValidMap) {
  const MapLoadResult r = Parse(TinyMap().dump());
  ASSERT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors.front());
  const MapAsset& m = *r.map;
  EXPECT_EQ(m.name, "tiny");
  EXPECT_EQ(m.mode, GameMode::Normal);
  EXPECT_EQ(m.ground.size, glm::vec2(60, 60));
  EXPECT_EQ(m.ground.tileModel, "snow_tile");
  ASSERT_EQ(m.track.points.size(), 4u);
  EXPECT_TRUE(m.track.closed);
  ASSERT_TRUE(m.barrier.has_value());
  EXPECT_FLOAT_EQ(m.barrier->offset, 3.f);
  ASSERT_EQ(m.obstacles.size(), 1u);
  // A single number in the file spreads to all three axes.
  EXPECT_EQ(m.obstacles[0].scale, glm::vec3(1.2f));
  ASSERT_TRUE(m.obstacles[0].collider.has_value());
  EXPECT_EQ(m.obstacles[0].collider->shape, MapCollider::Shape::Cylinder);
  ASSERT_EQ(m.decorations.size(), 1u);
  EXPECT_FALSE(m.decorations[0].collider.has_value());
  EXPECT_FLOAT_EQ(m.nav.cellSize, 0.3f);
  EXPECT_NE(m.FindPoint("centre"), nullptr);

  // The cylinder is carved as the physics scales it: radius and height by the prop's scale.
  const auto carved = m.NavObstacles();
  ASSERT_EQ(carved.size(), 1u);
  EXPECT_EQ(carved[0].shape, engine::NavMeshObstacle::Shape::Cylinder);
  // Radius 0.5 * 1.2 = 0.6 and height 3 * 1.2 = 3.6. The centre is scaled as well, to y = 1.5 *
  // 1.2 = 1.8, which is half the height, so the bottom stays at 0.
  EXPECT_FLOAT_EQ(carved[0].radius, 0.6f);
  EXPECT_FLOAT_EQ(carved[0].height, 3.6f);
  EXPECT_NEAR(carved[0].Bottom(), 0.f, 1e-5f);
}

TEST_F(MapAssetLoaderTest, ReadsABossHuntMap) {
  const MapLoadResult r = Parse(BossMap().dump());
  ASSERT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors.front());
  ASSERT_TRUE(r.map->loopBackground.has_value());
  EXPECT_EQ(r.map->loopBackground->direction, glm::vec3(0, 0, -1));
  EXPECT_EQ(r.map->FindPoint("group")->offset, glm::vec2(-6, 0));
  EXPECT_FALSE(r.map->barrier.has_value());
}

struct BrokenMap {
  const char* what;
  // A function, so the JSON is built when the case runs and not while the table is registered.
  std::function<std::string()> text;
  std::string error;  // the whole message
};

// The returned function outlives this call, so it captures both arguments by value. Each run
// starts from a fresh base(), so no edit leaks into another case; rows for a boss map pass BossMap
// as the base.
std::function<std::string()> Edit(std::function<void(json&)> edit, json (*base)() = TinyMap) {
  return [edit, base] {
    json j = base();
    edit(j);
    return j.dump();
  };
}

// For text that a json value cannot hold: an object keeps one value per key, so a repeated key
// would be lost before dump().
std::function<std::string()> Raw(std::string text) {
  return [text] { return text; };
}

class MapAssetLoaderErrors : public MapAssetLoaderTest, public ::testing::WithParamInterface<BrokenMap> {};

TEST_P(MapAssetLoaderErrors, ReportsTheFilePointerAndExpectationAndLoadsNothing) {
  const BrokenMap& c = GetParam();
  const MapLoadResult r = Parse(c.text());
  EXPECT_FALSE(r.Ok()) << c.what;
  // The whole message has to match, but it may stand anywhere in the list, since one edit can
  // upset more than one rule. On failure the lambda prints every message that did come back.
  EXPECT_NE(std::find(r.errors.begin(), r.errors.end(), c.error), r.errors.end())
      << c.what << ": wanted\n  " << c.error << "\ngot\n  " << (r.errors.empty() ? "nothing" : [&] {
           std::string all;
           for (const auto& e : r.errors) all += e + "\n  ";
           return all;
         }());
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, c.error)) << "logged as an error";
}

// Some rows rest on arithmetic: tiles of 0.1 on a 60 x 60 ground make 600 * 600 = 360000, against
// a limit of 10000; z = 31 lies past the ground's edge at 30; direction [0, 0, -2] has length 2.
// Replacing the track with points alone leaves out closed, and the message then asks for an open
// track's 2 points, so open is the default. A null barrier counts as missing. Messages are
// compared in full, so a new wording in the loader has to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    Table, MapAssetLoaderErrors,
    ::testing::Values(
        BrokenMap{"repeated key", Raw(R"({"name": "tiny", "name": "tiny"})"),
                  "maps/tiny.json: /name: repeated key (each key may appear once)"},
        BrokenMap{"name of another file", Edit([](json& j) { j["name"] = "tinny"; }),
                  "maps/tiny.json: /name: expected \"tiny\" (the file's name), found \"tinny\""},
        BrokenMap{"unknown section", Edit([](json& j) { j["grund"] = json::object(); }),
                  "maps/tiny.json: /grund: unknown key (expected one of name, mode, ground, track, barrier, obstacles, "
                  "decorations, points, loopBackground, nav, description)"},
        BrokenMap{"unknown mode", Edit([](json& j) { j["mode"] = "Endless"; }),
                  "maps/tiny.json: /mode: expected one of Normal, BossHunt, RescueCitizen"},
        BrokenMap{"flat ground", Edit([](json& j) { j["ground"]["size"] = json::parse("[60, 0]"); }),
                  "maps/tiny.json: /ground/size: expected the ground's extent [x, z], both above 0"},
        BrokenMap{"dust tiles", Edit([](json& j) { j["ground"]["tile"]["size"] = 0.1; }),
                  "maps/tiny.json: /ground/tile/size: expected a tile size giving at most 10000 tiles (gives 360000)"},
        BrokenMap{"one-point track", Edit([](json& j) { j["track"] = json::parse(R"({"points": [[0, 0, 0]]})"); }),
                  "maps/tiny.json: /track/points: expected at least 2 points for an open track"},
        BrokenMap{"closed track of two",
                  Edit([](json& j) { j["track"]["points"] = json::parse("[[0, 0, 0], [5, 0, 0]]"); }),
                  "maps/tiny.json: /track/points: expected at least 3 points for a closed track"},
        BrokenMap{"track point of two numbers", Edit([](json& j) { j["track"]["points"][2] = json::parse("[8, 0]"); }),
                  "maps/tiny.json: /track/points/2: expected three numbers [x, y, z]"},
        BrokenMap{"repeated track point", Edit([](json& j) { j["track"]["points"][2] = json::parse("[0, 0, 8]"); }),
                  "maps/tiny.json: /track/points/2: expected a point apart from the one before it"},
        BrokenMap{"track off the ground", Edit([](json& j) { j["track"]["points"][1] = json::parse("[0, 0, 31]"); }),
                  "maps/tiny.json: /track/points/1: expected a point over the ground"},
        BrokenMap{"no barrier on a normal map", Edit([](json& j) { j.erase("barrier"); }),
                  "maps/tiny.json: /barrier: missing (expected the barrier object)"},
        BrokenMap{"null barrier on a normal map", Edit([](json& j) { j["barrier"] = nullptr; }),
                  "maps/tiny.json: /barrier: missing (expected the barrier object)"},
        BrokenMap{"barrier on the track", Edit([](json& j) { j["barrier"]["offset"] = 0; }),
                  "maps/tiny.json: /barrier/offset: expected a number above 0"},
        BrokenMap{"tilted obstacle", Edit([](json& j) { j["obstacles"][0]["rotation"] = json::parse("[20, 0, 0]"); }),
                  "maps/tiny.json: /obstacles/0/rotation: expected an upright rotation [0, yaw, 0] (the navmesh "
                  "carves upright obstacles)"},
        BrokenMap{"unknown model", Edit([](json& j) { j["obstacles"][0]["model"] = "tre"; }),
                  "maps/tiny.json: /obstacles/0/model: expected a model of assets/models (unknown model \"tre\")"},
        BrokenMap{"obstacle without collider", Edit([](json& j) { j["obstacles"][0].erase("collider"); }),
                  "maps/tiny.json: /obstacles/0/collider: missing (expected a collider object (box or cylinder))"},
        BrokenMap{"sphere collider", Edit([](json& j) { j["obstacles"][0]["collider"]["shape"] = "sphere"; }),
                  "maps/tiny.json: /obstacles/0/collider/shape: expected box or cylinder"},
        BrokenMap{"thin cylinder", Edit([](json& j) { j["obstacles"][0]["collider"]["radius"] = -1; }),
                  "maps/tiny.json: /obstacles/0/collider/radius: expected a number above 0"},
        BrokenMap{"negative scale", Edit([](json& j) { j["obstacles"][0]["scale"] = json::parse("[1, -1, 1]"); }),
                  "maps/tiny.json: /obstacles/0/scale: expected a number above 0 or three numbers above 0"},
        BrokenMap{"decoration with a collider", Edit([](json& j) {
                    // The collider is well formed, so it is its presence on a decoration that is
                    // refused.
                    j["decorations"][0]["collider"] = json::parse(R"({"shape": "box", "size": [1, 1, 1]})");
                  }),
                  "maps/tiny.json: /decorations/0/collider: unknown key (a decoration has no collider; make it an "
                  "obstacle)"},
        BrokenMap{"duplicate point", Edit([](json& j) {
                    // The position differs from the first centre, so the clash is in the name
                    // alone; the message points at both entries, 1 and 0.
                    j["points"].push_back(json::parse(R"({"name": "centre", "position": [1, 0, 1]})"));
                  }),
                  "maps/tiny.json: /points/1/name: duplicate point name \"centre\" (first at /points/0)"},
        BrokenMap{"parent not yet defined", Edit([](json& j) { j["points"][0]["parent"] = "later"; }),
                  "maps/tiny.json: /points/0/parent: expected the name of an earlier point (unknown point \"later\")"},
        BrokenMap{"boss role on a normal map", Edit([](json& j) { j["points"][0]["role"] = "bossSpawnPoint"; }),
                  "maps/tiny.json: /points/0/role: expected a role of this mode (bossSpawnPoint is for Boss Hunt "
                  "maps)"},
        BrokenMap{"steep nav slope", Edit([](json& j) { j["nav"]["agentMaxSlope"] = 95; }),
                  "maps/tiny.json: /nav/agentMaxSlope: expected degrees from 0 up to (not including) 90"},
        BrokenMap{"boss map with a barrier", Edit([](json& j) { j["barrier"] = TinyMap()["barrier"]; }, BossMap),
                  "maps/tiny.json: /barrier: unknown key (a Boss Hunt map has no barrier)"},
        BrokenMap{"boss map without background", Edit([](json& j) { j.erase("loopBackground"); }, BossMap),
                  "maps/tiny.json: /loopBackground: missing (expected the looping background of a Boss Hunt map)"},
        BrokenMap{"boss spawn outside the group", Edit([](json& j) { j["points"][1].erase("parent"); }, BossMap),
                  "maps/tiny.json: /points/1/parent: expected the bossAndHumanGroup point, defined before (spawn "
                  "points ride with the group)"},
        BrokenMap{"background direction not unit",
                  Edit([](json& j) { j["loopBackground"]["direction"] = json::parse("[0, 0, -2]"); }, BossMap),
                  "maps/tiny.json: /loopBackground/direction: expected a unit vector [x, y, z]"},
        BrokenMap{"a strip of one item", Edit([](json& j) { j["loopBackground"]["layers"][0]["count"] = 1; }, BossMap),
                  "maps/tiny.json: /loopBackground/layers/0/count: expected a whole number from 2 to 200"},
        BrokenMap{"rescue map without groups", Edit([](json& j) { j["mode"] = "RescueCitizen"; }),
                  "maps/tiny.json: /points: expected at least one citizenGroup point"}),
    [](const ::testing::TestParamInfo<BrokenMap>& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // two rows must still differ after the replacement. "one-point track" becomes
      // one_point_track.
      std::string name = info.param.what;
      for (char& ch : name) {
        // isalnum is undefined for a negative char, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(MapAssetLoaderTest, InvalidJsonNamesTheFileAndTheRoot) {
  const MapLoadResult r = Parse("{\"name\": ");
  ASSERT_EQ(r.errors.size(), 1u);
  // rfind from position 0 is a starts-with test; what follows the prefix is left open.
  EXPECT_EQ(r.errors[0].rfind("maps/tiny.json: (root): expected valid JSON", 0), 0u) << r.errors[0];
  EXPECT_EQ(r.map, nullptr);
}

TEST_F(MapAssetLoaderTest, FilesAreNamedAfterTheMapsFolderAndAMissingFileIsReported) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "caboose_map_folder";
  // The folder has a fixed name, so whatever an earlier run left behind, for instance after a
  // failed assert, is cleared first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    json j = TinyMap();
    j["barrier"]["height"] = "tall";
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before LoadFolder reads them.
    std::ofstream(dir / "tiny.json") << j.dump();
    std::ofstream(dir / "good.json") << [] {
      json g = TinyMap();
      // The name must follow the file, or good.json would be refused as well.
      g["name"] = "good";
      return g.dump();
    }();
  }
  const MapFolderLoadResult r = MapAssetLoader::LoadFolder(dir, &maptest::ShippedModels());
  ASSERT_EQ(r.maps.size(), 1u) << "the good map still loads";
  EXPECT_EQ(r.maps[0]->name, "good");
  ASSERT_EQ(r.errors.size(), 1u);
  // The message starts with maps/ although the folder is caboose_map_folder, so the prefix does
  // not come from the path. A string gives the same message as a number that is not above 0.
  EXPECT_EQ(r.errors[0], "maps/tiny.json: /barrier/height: expected a number above 0");
  const MapLoadResult missing = MapAssetLoader::LoadFile(dir / "gone.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "maps/gone.json: (root): expected a readable file (missing or unreadable)");
  std::filesystem::remove_all(dir);
}

}  // namespace

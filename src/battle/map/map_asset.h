#pragma once
// A battle map as authored in assets/maps/<name>.json (the format is documented field by field in
// assets/maps/README.md, whose tables come from map_schema.cpp): the ground, the train's track,
// the barrier the zombies stop at, the obstacles carved from the navmesh, decorations, named
// points for the extra modes, the looping background of Boss Hunt maps and the navmesh build
// settings.
//
// Loading checks every field, unknown and repeated keys, the rules of the map's mode and, when a
// model library is given, every model name. Each problem reads
//   maps/frozen_lake.json: /obstacles/3/collider/radius: expected a number above 0
// and is logged as an error; a map with any problem is not loaded at all.
#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/game_mode.h"
#include "engine/nav/nav_mesh_build_settings.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/schema/enum_names.h"

namespace engine {
class ModelLibrary;
}

// The walkable ground: a level rectangle, optionally drawn as a grid of tiles.
struct MapGround {
  glm::vec3 center{0.f};  // centre of the top surface
  glm::vec2 size{0.f};    // extent along x and z
  std::string tileModel;  // empty: the map draws its ground otherwise (a looping background)
  float tileSize = 0;     // the tile model's side at scale 1
};

struct MapTrack {
  std::vector<glm::vec3> points;  // world space, in the train's direction of travel
  bool closed = false;
  std::string sleeperModel;  // empty: nothing drawn
  float sleeperSpacing = 1;
};

// Box colliders on the barrier layer, laid end to end at `offset` to the left of the track (against
// the track's right axis), where the zombies walking in from that side stop and attack.
struct MapBarrier {
  float offset = 4;
  float segmentLength = 2;  // boxes are about this long; the track's length decides the count
  float height = 1.5f;
  float thickness = 0.5f;
  std::string model;  // drawn along each box; empty: invisible
};

struct MapCollider {
  enum class Shape : std::uint8_t { Box = 0, Cylinder = 1 };
  Shape shape = Shape::Box;
  glm::vec3 center{0.f};  // local to the prop, before its scale
  glm::vec3 size{1.f};    // box
  float radius = 0.5f;    // cylinder
  float height = 1.f;     // cylinder, centred on `center`
};

// An obstacle (with a collider) or a decoration (without).
struct MapProp {
  std::string model;
  glm::vec3 position{0.f};
  glm::vec3 rotation{0.f};  // Euler degrees; obstacles turn about the vertical axis only
  glm::vec3 scale{1.f};
  std::optional<MapCollider> collider;
};

enum class MapPointRole : std::uint8_t {
  Marker = 0,             // a named place with no rule attached
  BossAndHumanGroup = 1,  // Boss Hunt: the positioner on the track that carries boss and citizens
  BossSpawnPoint = 2,     // Boss Hunt: child of the group
  HumanSpawnPoint = 3,    // Boss Hunt: children of the group, one citizen each
  CitizenGroup = 4,       // Rescue Citizens: where a group of citizens stands beside the track
};

template <>
struct EnumMembers<MapPointRole> {
  static constexpr std::string_view TYPE_NAME = "MapPointRole";
  static constexpr std::array<std::pair<MapPointRole, std::string_view>, 5> ALL{{
      {MapPointRole::Marker, "marker"},
      {MapPointRole::BossAndHumanGroup, "bossAndHumanGroup"},
      {MapPointRole::BossSpawnPoint, "bossSpawnPoint"},
      {MapPointRole::HumanSpawnPoint, "humanSpawnPoint"},
      {MapPointRole::CitizenGroup, "citizenGroup"},
  }};
};

// "marker", "bossAndHumanGroup", "bossSpawnPoint", "humanSpawnPoint", "citizenGroup".
const char* MapPointRoleName(MapPointRole role);

struct MapPoint {
  std::string name;
  MapPointRole role = MapPointRole::Marker;
  std::string parent;       // an earlier point; empty: the map's points root
  glm::vec3 position{0.f};  // local to the parent
  glm::vec3 rotation{0.f};  // Euler degrees, local to the parent
  // BossAndHumanGroup only: where the positioner keeps it relative to what it follows.
  glm::vec2 offset{0.f};
  float distance = 0;
};

struct MapBackgroundPart {
  std::string model;
  glm::vec3 position{0.f};  // local to the item
  glm::vec3 rotation{0.f};
  glm::vec3 scale{1.f};
};

struct MapBackgroundItem {
  glm::vec3 boundsCenter{0.f};  // local box whose world bounds decide visibility
  glm::vec3 boundsSize{1.f};
  std::vector<MapBackgroundPart> parts;
};

struct MapBackgroundLayer {
  std::string name;
  glm::vec3 start{0.f};  // world position of the hindmost item
  float interval = 10;
  float speed = 0;
  int count = 2;  // items in the strip; item k looks like items[k % items.size()]
  std::vector<MapBackgroundItem> items;
};

struct MapLoopBackground {
  glm::vec3 direction{-1.f, 0.f, 0.f};  // unit length
  float speedMultiplier = 1;
  std::vector<MapBackgroundLayer> layers;
};

struct MapAsset {
  std::string name;  // the scene name, the file's stem
  GameMode mode = GameMode::Normal;
  MapGround ground;
  MapTrack track;
  std::optional<MapBarrier> barrier;  // every map but Boss Hunt maps
  std::vector<MapProp> obstacles;
  std::vector<MapProp> decorations;
  std::vector<MapPoint> points;
  std::optional<MapLoopBackground> loopBackground;  // Boss Hunt maps only
  engine::NavMeshBuildSettings nav;

  // What the navmesh is built from: the ground rectangle and every obstacle's collider.
  engine::NavMeshGround NavGround() const;
  std::vector<engine::NavMeshObstacle> NavObstacles() const;
  const MapPoint* FindPoint(std::string_view name) const;
};

struct MapLoadResult {
  std::shared_ptr<const MapAsset> map;  // null whenever errors is not empty
  std::vector<std::string> errors;
  bool Ok() const { return map != nullptr; }
};

struct MapFolderLoadResult {
  std::vector<std::shared_ptr<const MapAsset>> maps;  // the maps without problems, in file name order
  std::vector<std::string> errors;
};

class MapAssetLoader {
 public:
  // sourceName names the map in messages ("maps/frozen_lake.json"); the map's name must be the
  // stem of its last path element. models: when given, every model name must be one of it.
  static MapLoadResult Parse(std::string_view text, std::string_view sourceName,
                             const engine::ModelLibrary* models = nullptr);
  // Named "maps/<file name>" in messages.
  static MapLoadResult LoadFile(const std::filesystem::path& path, const engine::ModelLibrary* models = nullptr);
  // Every *.json of the folder, in name order.
  static MapFolderLoadResult LoadFolder(const std::filesystem::path& folder,
                                        const engine::ModelLibrary* models = nullptr);
};

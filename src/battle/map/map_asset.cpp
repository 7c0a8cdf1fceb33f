/*
 * Turns the JSON text of a battle map into a MapAsset and derives the navmesh input from one.
 * LoadFolder calls LoadFile per file, LoadFile reads the text and hands it to Parse, and Parse
 * runs the schema over it with a reader that gathers the problems. Results of Parse and LoadFile
 * pass through Finish, which logs the errors and drops a faulty map, so callers must not log them
 * again.
 */
#include "battle/map/map_asset.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "battle/map/map_schema.h"
#include "engine/log.h"
#include "engine/render/model_asset.h"
#include "engine/schema/data_reader.h"
#include "engine/transform.h"

namespace {

MapLoadResult Finish(MapLoadResult result) {
  for (const std::string& e : result.errors) engine::Log::Error("maps", e);
  if (!result.errors.empty()) result.map.reset();
  return result;
}

// Rotation about the vertical axis as the Transform applies it.
glm::vec3 Yawed(float yawDegrees, const glm::vec3& v) { return engine::QuaternionFromEuler({0, yawDegrees, 0}) * v; }

}  // namespace

const char* MapPointRoleName(MapPointRole role) {
  for (const auto& [r, name] : EnumMembers<MapPointRole>::ALL) {
    // The table's names are string literals, so data() ends in a null and can serve as a C string.
    if (r == role) return name.data();
  }
  return "?";
}

engine::NavMeshGround MapAsset::NavGround() const {
  engine::NavMeshGround g;
  const glm::vec3 half(ground.size.x * 0.5f, 0.f, ground.size.y * 0.5f);
  g.AddRectangle(ground.center - half, ground.center + half);
  return g;
}

std::vector<engine::NavMeshObstacle> MapAsset::NavObstacles() const {
  std::vector<engine::NavMeshObstacle> out;
  out.reserve(obstacles.size());
  for (const MapProp& p : obstacles) {
    if (!p.collider) continue;
    const MapCollider& c = *p.collider;
    // The collider's centre is scaled, then turned, then moved with the prop: a centre of (1, 0,
    // 0) at scale 2 and yaw 180 on a prop at (10, 0, 0) ends at (8, 0, 0).
    const glm::vec3 center = p.position + Yawed(p.rotation.y, c.center * p.scale);
    if (c.shape == MapCollider::Shape::Box) {
      out.push_back(engine::NavMeshObstacle::Box(center, c.size * p.scale * 0.5f, p.rotation.y));
    } else {
      // As the physics scales a capsule: the radius by the wider horizontal axis, the height by y.
      const float radius = c.radius * std::max(p.scale.x, p.scale.z);
      const float height = c.height * p.scale.y;
      // The cylinder is authored around its centre but passed by its base, so a height of 3 lowers
      // the point by 1.5.
      out.push_back(engine::NavMeshObstacle::Cylinder(center - glm::vec3(0, height * 0.5f, 0), radius, height));
    }
  }
  return out;
}

const MapPoint* MapAsset::FindPoint(std::string_view pointName) const {
  for (const MapPoint& p : points) {
    if (p.name == pointName) return &p;
  }
  return nullptr;
}

MapLoadResult MapAssetLoader::Parse(std::string_view text, std::string_view sourceName,
                                    const engine::ModelLibrary* models) {
  MapLoadResult result;
  DataReader reader(std::string(sourceName), MapStyle());
  if (models != nullptr) {
    reader.SetCatalogue("model", [models](std::string_view name) { return models->Find(name) != nullptr; });
  }
  auto map = std::make_shared<MapAsset>();
  map->name = std::filesystem::path(sourceName).stem().string();  // which the file must repeat
  // Text that is no valid document skips the schema; what the reader collected becomes the error
  // list either way.
  if (const std::optional<nlohmann::json> root = ParseDataDocument(std::string(text), reader)) {
    MapAssetSchema().Read(reader, *root, reader.Root(), *map);
  }
  result.errors = reader.Lines();
  if (result.errors.empty()) result.map = std::move(map);
  return Finish(std::move(result));
}

MapLoadResult MapAssetLoader::LoadFile(const std::filesystem::path& path, const engine::ModelLibrary* models) {
  const std::string source = "maps/" + path.filename().string();
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    MapLoadResult result;
    result.errors.push_back(source + ": (root): expected a readable file (missing or unreadable)");
    return Finish(std::move(result));
  }
  return Parse(*text, source, models);
}

MapFolderLoadResult MapAssetLoader::LoadFolder(const std::filesystem::path& folder,
                                               const engine::ModelLibrary* models) {
  MapFolderLoadResult out;
  std::error_code ec;
  const std::vector<std::filesystem::path> files = JsonFilesIn(folder, ec);
  // A listing failure does not go through Finish, so it is logged here.
  if (ec) {
    out.errors.push_back("maps: cannot list " + folder.generic_string() + " (" + ec.message() + ")");
    engine::Log::Error("maps", out.errors.back());
    return out;
  }
  for (const auto& f : files) {
    MapLoadResult r = LoadFile(f, models);
    // A faulty map adds its errors and the loop goes on, so one bad file does not keep out the
    // rest.
    if (r.Ok()) out.maps.push_back(r.map);
    out.errors.insert(out.errors.end(), r.errors.begin(), r.errors.end());
  }
  return out;
}

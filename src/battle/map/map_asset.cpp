/*
 * Turns map JSON into a checked MapAsset and derives navmesh input from it. Parse hands the
 * document to MapReader, which walks it section by section, records each problem with its place in
 * the file and carries on, so one load can report many mistakes. Checks that compare sections,
 * such as track against ground and the rules of the mode, come last. Finish logs the errors and
 * drops the map if there are any, so a caller gets a fully accepted map or none. LoadFile and
 * LoadFolder bring the text from disk to Parse.
 */
#include "battle/map/map_asset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/json_repeated_keys.h"
#include <set>
#include <span>
#include <sstream>

#include "engine/log.h"
#include "engine/render/model_asset.h"
#include "engine/transform.h"

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;
using KeySet = std::span<const std::string_view>;

// These lists hold the accepted keys of each kind of object. A key outside them is an error, so a
// new field must be added here as well as read below.
constexpr std::array<std::string_view, 11> MAP_KEYS = {"name",           "mode",      "ground",      "track",
                                                       "barrier",        "obstacles", "decorations", "points",
                                                       "loopBackground", "nav",       "description"};
constexpr std::array<std::string_view, 3> GROUND_KEYS = {"center", "size", "tile"};
constexpr std::array<std::string_view, 2> TILE_KEYS = {"model", "size"};
constexpr std::array<std::string_view, 3> TRACK_KEYS = {"closed", "points", "sleepers"};
constexpr std::array<std::string_view, 2> SLEEPER_KEYS = {"model", "spacing"};
constexpr std::array<std::string_view, 5> BARRIER_KEYS = {"offset", "segmentLength", "height", "thickness", "model"};
constexpr std::array<std::string_view, 5> PROP_KEYS = {"model", "position", "rotation", "scale", "collider"};
constexpr std::array<std::string_view, 5> COLLIDER_KEYS = {"shape", "center", "size", "radius", "height"};
constexpr std::array<std::string_view, 7> POINT_KEYS = {"name",     "role",   "parent",  "position",
                                                        "rotation", "offset", "distance"};
constexpr std::array<std::string_view, 3> BACKGROUND_KEYS = {"direction", "speedMultiplier", "layers"};
constexpr std::array<std::string_view, 6> LAYER_KEYS = {"name", "start", "interval", "speed", "count", "items"};
constexpr std::array<std::string_view, 2> ITEM_KEYS = {"bounds", "parts"};
constexpr std::array<std::string_view, 2> BOUNDS_KEYS = {"center", "size"};
constexpr std::array<std::string_view, 4> PART_KEYS = {"model", "position", "rotation", "scale"};
constexpr std::array<std::string_view, 7> NAV_KEYS = {"cellSize",      "cellHeight",    "agentRadius", "agentHeight",
                                                      "agentMaxClimb", "agentMaxSlope", "tileSize"};

// Keeps authoring mistakes from building absurd scenes (a tile size of 0.001 on a 100 m map).
constexpr long MAX_TILES = 10000;
constexpr int MAX_LAYER_ITEMS = 200;
// Control points closer than this count as repeats; a stretch of track without length would have
// no direction.
constexpr float MIN_POINT_SPACING = 0.01f;

// Used in both directions: ReadRole searches by name and MapPointRoleName by role. The error text
// in ReadRole lists these names by hand, so a new role needs a change in both places.
constexpr std::array<std::pair<std::string_view, MapPointRole>, 5> ROLES = {{
    {"marker", MapPointRole::Marker},
    {"bossAndHumanGroup", MapPointRole::BossAndHumanGroup},
    {"bossSpawnPoint", MapPointRole::BossSpawnPoint},
    {"humanSpawnPoint", MapPointRole::HumanSpawnPoint},
    {"citizenGroup", MapPointRole::CitizenGroup},
}};

// The error text in ReadMode repeats these names and has to be kept in step.
constexpr std::array<std::pair<std::string_view, GameMode>, 3> MODES = {{
    {"Normal", GameMode::Normal},
    {"BossHunt", GameMode::BossHunt},
    {"RescueCitizen", GameMode::RescueCitizen},
}};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string KeyList(KeySet keys) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}


// JSON texts and booleans do not count as numbers. out is written before the finite check, so
// callers may use it only on true.
bool Finite(const json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

// Writes element by element, so a bad third number leaves the first two already changed; callers
// report an error on false, which discards the map. Vec3 and Vec2 pass the address of x, relying
// on glm keeping the components next to each other.
bool Vec(const json& j, int n, float* out) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    double v = 0;
    if (!Finite(j[static_cast<std::size_t>(i)], v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

// Reads one document into a MapAsset. A method that meets a bad value appends an error and leaves
// a default or partial value behind; such a value never gets out, since a single error makes
// Finish drop the map.
class MapReader {
 public:
  // models may be null: model names are then accepted without a lookup. errors is held by
  // reference and must outlive the reader.
  MapReader(std::string_view source, const engine::ModelLibrary* models, std::vector<std::string>& errors)
      : source_(source), models_(models), errors_(errors) {}

  // The pointer to the root prints as an empty text, hence (root). A bad ground size in
  // maps/snow.json is reported as "maps/snow.json: /ground/size: expected ...".
  void Error(const Pointer& at, const std::string& what) {
    const std::string where = at.to_string();
    errors_.push_back(source_ + ": " + (where.empty() ? "(root)" : where) + ": " + what);
  }

  // Null only when the root is not an object. Otherwise a map comes back even after errors, so
  // success is judged by the error list and not by this pointer.
  std::shared_ptr<MapAsset> Read(const json& root) {
    const Pointer top;
    if (!root.is_object()) {
      Error(top, "expected an object");
      return nullptr;
    }
    auto map = std::make_shared<MapAsset>();
    CheckKeys(root, top, MAP_KEYS);
    ReadName(root, *map);
    ReadMode(root, *map);
    if (const json* g = Object(root, top, "ground", true, "the ground object"))
      ReadGround(*g, top / "ground", map->ground);
    if (const json* t = Object(root, top, "track", true, "the track object")) ReadTrack(*t, top / "track", map->track);
    if (const json* b = Object(root, top, "barrier", false, "the barrier object")) {
      map->barrier.emplace();
      ReadBarrier(*b, top / "barrier", *map->barrier);
    }
    ReadProps(root, top, "obstacles", true, map->obstacles);
    ReadProps(root, top, "decorations", false, map->decorations);
    ReadPoints(root, top, *map);
    if (const json* lb = Object(root, top, "loopBackground", false, "the looping background object")) {
      map->loopBackground.emplace();
      ReadBackground(*lb, top / "loopBackground", *map->loopBackground);
    }
    if (const json* nav = Object(root, top, "nav", false, "the navmesh settings object"))
      ReadNav(*nav, top / "nav", map->nav);
    // The description is checked but not kept in the map.
    if (const auto d = root.find("description"); d != root.end() && !d->is_string()) {
      Error(top / "description", "expected a text");
    }
    // These two compare sections with each other, so they run after all sections are read.
    CheckTrackOnGround(*map);
    CheckMode(root, *map);
    return map;
  }

 private:
  // --- generic fields ------------------------------------------------------------------------
  void CheckKeys(const json& obj, const Pointer& at, KeySet allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
        Error(at / it.key(), "unknown key (expected one of " + KeyList(allowed) + ")");
      }
    }
  }

  // The field, or null (reported when required or of the wrong kind). An explicit null counts
  // as absent for optional objects.
  const json* Find(const json& obj, const Pointer& at, std::string_view key, bool required,
                   const std::string& expected) {
    const auto it = obj.find(std::string(key));
    // A required key that holds null is returned as it is, so the caller's type check reports it
    // as the wrong kind rather than missing.
    if (it == obj.end() || (!required && it->is_null())) {
      if (required) Error(at / std::string(key), "missing (expected " + expected + ")");
      return nullptr;
    }
    return &*it;
  }

  const json* Object(const json& obj, const Pointer& at, std::string_view key, bool required, const std::string& what) {
    const json* j = Find(obj, at, key, required, what);
    if (j && !j->is_object()) {
      Error(at / std::string(key), "expected " + what);
      return nullptr;
    }
    return j;
  }

  const json* Array(const json& obj, const Pointer& at, std::string_view key, bool required, const std::string& what) {
    const json* j = Find(obj, at, key, required, what);
    if (j && !j->is_array()) {
      Error(at / std::string(key), "expected " + what);
      return nullptr;
    }
    return j;
  }

  // A number accepted by `ok`; `expected` says what that is ("a number above 0").
  template <class F>
  bool Number(const json& obj, const Pointer& at, std::string_view key, float& out, bool required,
              const std::string& expected, F ok) {
    const json* j = Find(obj, at, key, required, expected);
    // True means no error, not that a value was read: an absent optional field returns true and
    // leaves out at its default.
    if (!j) return !required;
    double v = 0;
    if (!Finite(*j, v) || !ok(v)) {
      Error(at / std::string(key), "expected " + expected);
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  bool Positive(const json& obj, const Pointer& at, std::string_view key, float& out, bool required) {
    return Number(obj, at, key, out, required, "a number above 0", [](double v) { return v > 0; });
  }

  // Both lo and hi are allowed. A number written as 5.0 is refused, since the parser stores it as
  // a floating-point value.
  bool Integer(const json& obj, const Pointer& at, std::string_view key, int& out, bool required, int lo, int hi) {
    const std::string expected = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    const json* j = Find(obj, at, key, required, expected);
    if (!j) return !required;
    if (!j->is_number_integer() || j->get<long long>() < lo || j->get<long long>() > hi) {
      Error(at / std::string(key), "expected " + expected);
      return false;
    }
    out = static_cast<int>(j->get<long long>());
    return true;
  }

  bool Vec3(const json& obj, const Pointer& at, std::string_view key, glm::vec3& out, bool required,
            const std::string& expected = "three numbers [x, y, z]") {
    const json* j = Find(obj, at, key, required, expected);
    if (!j) return !required;
    if (!Vec(*j, 3, &out.x)) {
      Error(at / std::string(key), "expected " + expected);
      return false;
    }
    return true;
  }

  bool Vec2(const json& obj, const Pointer& at, std::string_view key, glm::vec2& out, bool required,
            const std::string& expected) {
    const json* j = Find(obj, at, key, required, expected);
    if (!j) return !required;
    if (!Vec(*j, 2, &out.x)) {
      Error(at / std::string(key), "expected " + expected);
      return false;
    }
    return true;
  }

  // A positive scale: one number for all axes or three.
  bool Scale(const json& obj, const Pointer& at, glm::vec3& out) {
    // Unlike the optional fields read through Find, an explicit null is not taken as absent here
    // and fails both forms below.
    const auto it = obj.find("scale");
    if (it == obj.end()) return true;
    double v = 0;
    // A single number is spread over the three axes: 2 becomes (2, 2, 2). A number of 0 or less
    // falls through to the list test, which also refuses it, so both forms share one message.
    if (Finite(*it, v) && v > 0) {
      out = glm::vec3(static_cast<float>(v));
      return true;
    }
    if (Vec(*it, 3, &out.x) && out.x > 0 && out.y > 0 && out.z > 0) return true;
    Error(at / "scale", "expected a number above 0 or three numbers above 0");
    return false;
  }

  // An empty text is an error even for an optional field; leaving the key out is the way to give
  // none.
  bool Text(const json& obj, const Pointer& at, std::string_view key, std::string& out, bool required,
            const std::string& expected = "a non-empty text") {
    const json* j = Find(obj, at, key, required, expected);
    if (!j) return !required;
    if (!j->is_string() || j->get<std::string>().empty()) {
      Error(at / std::string(key), "expected " + expected);
      return false;
    }
    out = j->get<std::string>();
    return true;
  }

  bool Model(const json& obj, const Pointer& at, std::string_view key, std::string& out, bool required) {
    if (!Text(obj, at, key, out, required, "a model name")) return false;
    // An absent optional model leaves out empty and is not looked up. With a library given, a
    // misspelt name is reported here together with its place in the file.
    if (!out.empty() && models_ && !models_->Find(out)) {
      Error(at / std::string(key), "expected a model of assets/models (unknown model " + Quoted(out) + ")");
      return false;
    }
    return true;
  }

  // --- sections ------------------------------------------------------------------------------
  void ReadName(const json& root, MapAsset& map) {
    const Pointer at = Pointer() / "name";
    const std::string stem = StemOf(source_);
    // Text has already reported a missing or empty name; returning avoids a second error for the
    // same field.
    if (!Text(root, Pointer(), "name", map.name, true, "the map's name, " + Quoted(stem))) return;
    if (map.name != stem) Error(at, "expected " + Quoted(stem) + " (the file's name), found " + Quoted(map.name));
  }

  static std::string StemOf(const std::string& source) { return std::filesystem::path(source).stem().string(); }

  void ReadMode(const json& root, MapAsset& map) {
    const std::string expected = "one of Normal, BossHunt, RescueCitizen";
    const json* j = Find(root, Pointer(), "mode", true, expected);
    if (!j) return;
    for (const auto& [name, mode] : MODES) {
      // Find does not check the kind, so a mode that is not a text matches no name and ends in the
      // same error as an unknown one.
      if (j->is_string() && j->get<std::string>() == name) {
        map.mode = mode;
        return;
      }
    }
    Error(Pointer() / "mode", "expected " + expected);
  }

  void ReadGround(const json& g, const Pointer& at, MapGround& ground) {
    CheckKeys(g, at, GROUND_KEYS);
    Vec3(g, at, "center", ground.center, true, "the centre of the ground's top [x, y, z]");
    // The second number is the extent along z, though it is stored in y. sized records whether the
    // extent can be used for the tile count.
    bool sized = Vec2(g, at, "size", ground.size, true, "the ground's extent [x, z], both above 0");
    if (sized && (ground.size.x <= 0 || ground.size.y <= 0)) {
      Error(at / "size", "expected the ground's extent [x, z], both above 0");
      sized = false;
    }
    const json* tile = Object(g, at, "tile", false, "the tile object");
    if (!tile) return;
    const Pointer tAt = at / "tile";
    CheckKeys(*tile, tAt, TILE_KEYS);
    Model(*tile, tAt, "model", ground.tileModel, true);
    if (Positive(*tile, tAt, "size", ground.tileSize, true) && sized) {
      // Counts whole columns and rows, a cut-off one counting in full: a ground of 100 by 45 with
      // tile size 10 gives 10 × 5 = 50.
      const long tiles = static_cast<long>(std::ceil(ground.size.x / ground.tileSize)) *
                         static_cast<long>(std::ceil(ground.size.y / ground.tileSize));
      if (tiles > MAX_TILES) {
        Error(tAt / "size", "expected a tile size giving at most " + std::to_string(MAX_TILES) + " tiles (gives " +
                                std::to_string(tiles) + ")");
      }
    }
  }

  void ReadTrack(const json& t, const Pointer& at, MapTrack& track) {
    CheckKeys(t, at, TRACK_KEYS);
    if (const auto c = t.find("closed"); c != t.end()) {
      if (c->is_boolean()) {
        track.closed = c->get<bool>();
      } else {
        Error(at / "closed", "expected true or false");
      }
    }
    if (const json* pts = Array(t, at, "points", true, "a list of control points [x, y, z]")) {
      // Cleared by any bad point, which skips the checks on the whole list below: with points left
      // out, their count and last point would mislead.
      bool ok = true;
      for (std::size_t i = 0; i < pts->size(); ++i) {
        glm::vec3 p{0.f};
        if (!Vec((*pts)[i], 3, &p.x)) {
          Error(at / "points" / i, "expected three numbers [x, y, z]");
          ok = false;
          continue;
        }
        if (!track.points.empty() && glm::distance(p, track.points.back()) < MIN_POINT_SPACING) {
          Error(at / "points" / i, "expected a point apart from the one before it");
          ok = false;
        }
        // Kept even when too close, so the next point is measured from this one.
        track.points.push_back(p);
      }
      // Two points make a line; a loop needs a third to enclose anything.
      const std::size_t needed = track.closed ? 3 : 2;
      if (ok && track.points.size() < needed) {
        Error(at / "points", "expected at least " + std::to_string(needed) + " points for " +
                                 (track.closed ? "a closed" : "an open") + " track");
      }
      if (ok && track.closed && track.points.size() >= needed &&
          glm::distance(track.points.front(), track.points.back()) < MIN_POINT_SPACING) {
        Error(at / "points" / (track.points.size() - 1),
              "expected no repeat of the first point (a closed track joins its ends itself)");
      }
    }
    if (const json* s = Object(t, at, "sleepers", false, "the sleepers object")) {
      const Pointer sAt = at / "sleepers";
      CheckKeys(*s, sAt, SLEEPER_KEYS);
      Model(*s, sAt, "model", track.sleeperModel, true);
      Number(*s, sAt, "spacing", track.sleeperSpacing, true, "a number from 0.25 up",
             [](double v) { return v >= 0.25; });
    }
  }

  void ReadBarrier(const json& b, const Pointer& at, MapBarrier& barrier) {
    CheckKeys(b, at, BARRIER_KEYS);
    Positive(b, at, "offset", barrier.offset, true);
    Number(b, at, "segmentLength", barrier.segmentLength, true, "a number from 0.5 up",
           [](double v) { return v >= 0.5; });
    Positive(b, at, "height", barrier.height, true);
    Positive(b, at, "thickness", barrier.thickness, true);
    Model(b, at, "model", barrier.model, false);
  }

  // Serves both lists: obstacles selects the wording and whether a collider is required or
  // refused.
  void ReadProps(const json& root, const Pointer& top, std::string_view key, bool obstacles,
                 std::vector<MapProp>& out) {
    const json* list = Array(root, top, key, false, obstacles ? "a list of obstacles" : "a list of decorations");
    if (!list) return;
    const Pointer at = top / std::string(key);
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& j = (*list)[i];
      const Pointer pAt = at / i;
      if (!j.is_object()) {
        Error(pAt, obstacles ? "expected an obstacle object" : "expected a decoration object");
        continue;
      }
      CheckKeys(j, pAt, PROP_KEYS);
      MapProp prop;
      Model(j, pAt, "model", prop.model, true);
      Vec3(j, pAt, "position", prop.position, true);
      Vec3(j, pAt, "rotation", prop.rotation, false, "three numbers (Euler degrees)");
      Scale(j, pAt, prop.scale);
      // For an obstacle a missing collider is reported here; for a decoration an explicit null
      // passes as absent.
      const json* c = Find(j, pAt, "collider", obstacles, "a collider object (box or cylinder)");
      if (!obstacles && c) {
        Error(pAt / "collider", "unknown key (a decoration has no collider; make it an obstacle)");
      } else if (c) {
        // Yaw is free, x and z are not: NavObstacles passes on rotation.y alone, so a tilted
        // obstacle would be carved as if it stood upright.
        if (prop.rotation.x != 0 || prop.rotation.z != 0) {
          Error(pAt / "rotation", "expected an upright rotation [0, yaw, 0] (the navmesh carves upright obstacles)");
        }
        prop.collider = ReadCollider(*c, pAt / "collider");
      }
      out.push_back(std::move(prop));
    }
  }

  MapCollider ReadCollider(const json& c, const Pointer& at) {
    MapCollider col;
    if (!c.is_object()) {
      Error(at, "expected a collider object (box or cylinder)");
      return col;
    }
    CheckKeys(c, at, COLLIDER_KEYS);
    // Stays empty when the shape is missing, empty or not a text. Text has reported that, and the
    // last branch below then adds no second error.
    std::string shape;
    Text(c, at, "shape", shape, true, "box or cylinder");
    Vec3(c, at, "center", col.center, false, "three numbers, local to the obstacle");
    if (shape == "box") {
      col.shape = MapCollider::Shape::Box;
      if (Vec3(c, at, "size", col.size, true, "three numbers above 0") &&
          (col.size.x <= 0 || col.size.y <= 0 || col.size.z <= 0)) {
        Error(at / "size", "expected three numbers above 0");
      }
      // CheckKeys accepts the fields of both shapes, so each branch refuses those of the other; a
      // radius on a box would otherwise be ignored without a word.
      for (const char* k : {"radius", "height"}) {
        if (c.contains(k)) Error(at / k, "unknown key (a box has a size)");
      }
    } else if (shape == "cylinder") {
      col.shape = MapCollider::Shape::Cylinder;
      Positive(c, at, "radius", col.radius, true);
      Positive(c, at, "height", col.height, true);
      if (c.contains("size")) Error(at / "size", "unknown key (a cylinder has a radius and a height)");
    } else if (!shape.empty()) {
      Error(at / "shape", "expected box or cylinder");
    }
    return col;
  }

  void ReadPoints(const json& root, const Pointer& top, MapAsset& map) {
    const json* list = Array(root, top, "points", false, "a list of named points");
    if (!list) return;
    const Pointer at = top / "points";
    // Each name with the index of its first use. Names are added as the list is read, so a parent
    // lookup can find earlier points and the point itself, but no later one.
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& j = (*list)[i];
      const Pointer pAt = at / i;
      if (!j.is_object()) {
        Error(pAt, "expected a point object");
        continue;
      }
      CheckKeys(j, pAt, POINT_KEYS);
      MapPoint point;
      if (Text(j, pAt, "name", point.name, true, "the point's name")) {
        // emplace keeps the first entry of a repeated name, so the message can tell where it was
        // first used.
        if (const auto [it, fresh] = seen.emplace(point.name, i); !fresh) {
          Error(pAt / "name",
                "duplicate point name " + Quoted(point.name) + " (first at " + (at / it->second).to_string() + ")");
        }
      }
      ReadRole(j, pAt, point);
      if (Text(j, pAt, "parent", point.parent, false, "the name of an earlier point")) {
        const auto it = seen.find(point.parent);
        // The point's own name is already in seen, so the index test is what refuses a point that
        // names itself as parent. Since a parent has to come earlier in the list, chains of
        // parents cannot form a loop.
        if (!point.parent.empty() && (it == seen.end() || it->second >= i)) {
          Error(pAt / "parent", "expected the name of an earlier point (unknown point " + Quoted(point.parent) + ")");
        }
      }
      Vec3(j, pAt, "position", point.position, true);
      Vec3(j, pAt, "rotation", point.rotation, false, "three numbers (Euler degrees)");
      const bool positioner = point.role == MapPointRole::BossAndHumanGroup;
      if (positioner) {
        Vec2(j, pAt, "offset", point.offset, false, "two numbers [right, up] from the track");
        // Number has already refused non-finite values; the condition accepts the rest, negative
        // distances included.
        Number(j, pAt, "distance", point.distance, false, "a number (behind the train when above 0)",
               [](double) { return true; });
      } else {
        // CheckKeys knows these keys for points in general, so they are refused here; a point with
        // a wrong role would otherwise lose them unnoticed.
        for (const char* k : {"offset", "distance"}) {
          if (j.contains(k)) Error(pAt / k, "unknown key (only the bossAndHumanGroup point rides the track)");
        }
      }
      map.points.push_back(std::move(point));
    }
  }

  void ReadRole(const json& j, const Pointer& at, MapPoint& point) {
    const auto it = j.find("role");
    // Without a role the point keeps the one MapPoint starts with.
    if (it == j.end()) return;
    for (const auto& [name, role] : ROLES) {
      if (it->is_string() && it->get<std::string>() == name) {
        point.role = role;
        return;
      }
    }
    Error(at / "role", "expected one of marker, bossAndHumanGroup, bossSpawnPoint, humanSpawnPoint, citizenGroup");
  }

  void ReadBackground(const json& b, const Pointer& at, MapLoopBackground& bg) {
    CheckKeys(b, at, BACKGROUND_KEYS);
    // Vec3 also returns true for an absent direction, and then the default is tested.
    // LoopBackground multiplies the direction by interval and speed, so a length of 2 would double
    // both.
    if (Vec3(b, at, "direction", bg.direction, false, "a unit vector [x, y, z]") &&
        std::abs(glm::length(bg.direction) - 1.f) > 1e-3f) {
      Error(at / "direction", "expected a unit vector [x, y, z]");
    }
    Number(b, at, "speedMultiplier", bg.speedMultiplier, false, "a number, 0 or more", [](double v) { return v >= 0; });
    const json* layers = Array(b, at, "layers", true, "a list of layers");
    if (!layers) return;
    if (layers->empty()) Error(at / "layers", "expected at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) {
      const json& l = (*layers)[i];
      const Pointer lAt = at / "layers" / i;
      if (!l.is_object()) {
        Error(lAt, "expected a layer object");
        continue;
      }
      CheckKeys(l, lAt, LAYER_KEYS);
      MapBackgroundLayer layer;
      Text(l, lAt, "name", layer.name, true, "the layer's name");
      Vec3(l, lAt, "start", layer.start, true, "the hindmost item's position [x, y, z]");
      Positive(l, lAt, "interval", layer.interval, true);
      Number(l, lAt, "speed", layer.speed, true, "units per second, 0 or more", [](double v) { return v >= 0; });
      // At least 2, since LoopBackground::Tick does not wrap a layer with fewer items.
      Integer(l, lAt, "count", layer.count, true, 2, MAX_LAYER_ITEMS);
      if (const json* items = Array(l, lAt, "items", true, "a list of item looks")) {
        if (items->empty()) Error(lAt / "items", "expected at least one item look");
        for (std::size_t k = 0; k < items->size(); ++k) layer.items.push_back(ReadItem((*items)[k], lAt / "items" / k));
      }
      bg.layers.push_back(std::move(layer));
    }
  }

  // Returns an item even after an error, so the layer keeps one entry per entry of the file.
  MapBackgroundItem ReadItem(const json& j, const Pointer& at) {
    MapBackgroundItem item;
    if (!j.is_object()) {
      Error(at, "expected an item object with bounds and parts");
      return item;
    }
    CheckKeys(j, at, ITEM_KEYS);
    if (const json* b = Object(j, at, "bounds", true, "the bounds object {center, size}")) {
      CheckKeys(*b, at / "bounds", BOUNDS_KEYS);
      Vec3(*b, at / "bounds", "center", item.boundsCenter, true);
      if (Vec3(*b, at / "bounds", "size", item.boundsSize, true, "three numbers above 0") &&
          (item.boundsSize.x <= 0 || item.boundsSize.y <= 0 || item.boundsSize.z <= 0)) {
        Error(at / "bounds" / "size", "expected three numbers above 0");
      }
    }
    if (const json* parts = Array(j, at, "parts", true, "a list of model parts")) {
      if (parts->empty()) Error(at / "parts", "expected at least one part");
      for (std::size_t i = 0; i < parts->size(); ++i) {
        const json& p = (*parts)[i];
        const Pointer pAt = at / "parts" / i;
        if (!p.is_object()) {
          Error(pAt, "expected a part object");
          continue;
        }
        CheckKeys(p, pAt, PART_KEYS);
        MapBackgroundPart part;
        Model(p, pAt, "model", part.model, true);
        Vec3(p, pAt, "position", part.position, false);
        Vec3(p, pAt, "rotation", part.rotation, false, "three numbers (Euler degrees)");
        Scale(p, pAt, part.scale);
        item.parts.push_back(std::move(part));
      }
    }
    return item;
  }

  // Overrides just what the file gives: an absent or refused field keeps the value nav came with.
  void ReadNav(const json& n, const Pointer& at, engine::NavMeshBuildSettings& nav) {
    CheckKeys(n, at, NAV_KEYS);
    Positive(n, at, "cellSize", nav.cellSize, false);
    Positive(n, at, "cellHeight", nav.cellHeight, false);
    Positive(n, at, "agentRadius", nav.agentRadius, false);
    Positive(n, at, "agentHeight", nav.agentHeight, false);
    Number(n, at, "agentMaxClimb", nav.agentMaxClimb, false, "a number, 0 or more", [](double v) { return v >= 0; });
    Number(n, at, "agentMaxSlope", nav.agentMaxSlope, false, "degrees from 0 up to (not including) 90",
           [](double v) { return v >= 0 && v < 90; });
    Integer(n, at, "tileSize", nav.tileSize, false, 0, 4096);
    // Comes after the single fields, so Validate sees the file's values together with the defaults
    // they are mixed with.
    if (const std::string problem = nav.Validate(); !problem.empty()) Error(at, "expected usable settings: " + problem);
  }

  // The train must ride on the ground the navmesh covers (zombies walk to the track).
  void CheckTrackOnGround(const MapAsset& map) {
    // A bad ground size is already reported; testing against it would flag the points for nothing.
    if (map.ground.size.x <= 0 || map.ground.size.y <= 0) return;
    const glm::vec2 half = map.ground.size * 0.5f;
    for (std::size_t i = 0; i < map.track.points.size(); ++i) {
      const glm::vec3& p = map.track.points[i];
      // Height is ignored and the edge counts as inside. On a ground centred at 0 with size (40,
      // 100), x = 20 passes and x = 21 fails; half.y is the half extent along z.
      if (std::abs(p.x - map.ground.center.x) > half.x || std::abs(p.z - map.ground.center.z) > half.y) {
        Error(Pointer() / "track" / "points" / i, "expected a point over the ground");
      }
    }
  }

  // --- the mode's rules ----------------------------------------------------------------------
  void CheckMode(const json& root, const MapAsset& map) {
    const Pointer top;
    const bool boss = map.mode == GameMode::BossHunt;
    // Present and not null: a malformed section is already reported where it is.
    auto given = [&](const char* key) { return root.contains(key) && !root[key].is_null(); };
    if (boss) {
      if (given("barrier")) Error(top / "barrier", "unknown key (a Boss Hunt map has no barrier)");
      if (!given("loopBackground")) {
        Error(top / "loopBackground", "missing (expected the looping background of a Boss Hunt map)");
      }
    } else {
      if (!given("barrier")) Error(top / "barrier", "missing (expected the barrier object)");
      if (given("loopBackground")) {
        Error(top / "loopBackground", "unknown key (only Boss Hunt maps loop their background)");
      }
    }
    int groups = 0, bosses = 0, humans = 0, citizens = 0;
    // The latest group point met so far, or null. Spawn points are compared with it while the list
    // is walked, which is what enforces that the group comes before them.
    const MapPoint* group = nullptr;
    for (std::size_t i = 0; i < map.points.size(); ++i) {
      const MapPoint& p = map.points[i];
      const Pointer pAt = top / "points" / i / "role";
      const bool bossRole = p.role == MapPointRole::BossAndHumanGroup || p.role == MapPointRole::BossSpawnPoint ||
                            p.role == MapPointRole::HumanSpawnPoint;
      if (bossRole && !boss)
        Error(pAt,
              "expected a role of this mode (" + std::string(MapPointRoleName(p.role)) + " is for Boss Hunt maps)");
      if (p.role == MapPointRole::CitizenGroup && map.mode != GameMode::RescueCitizen) {
        Error(pAt, "expected a role of this mode (citizenGroup is for Rescue Citizens maps)");
      }
      if (p.role == MapPointRole::BossAndHumanGroup) {
        ++groups;
        group = &p;
        if (!p.parent.empty()) Error(top / "points" / i / "parent", "unknown key (the group rides the track itself)");
      }
      if (p.role == MapPointRole::BossSpawnPoint) ++bosses;
      if (p.role == MapPointRole::HumanSpawnPoint) ++humans;
      if (p.role == MapPointRole::CitizenGroup) ++citizens;
      if ((p.role == MapPointRole::BossSpawnPoint || p.role == MapPointRole::HumanSpawnPoint) && boss &&
          (!group || p.parent != group->name)) {
        Error(top / "points" / i / "parent",
              "expected the bossAndHumanGroup point, defined before (spawn points ride with the group)");
      }
    }
    // One message carries all three counts, so a doubled group and a missing boss show up
    // together, as in "found 2, 0, 3".
    if (boss && (groups != 1 || bosses != 1 || humans < 1)) {
      Error(top / "points",
            "expected exactly one bossAndHumanGroup, exactly one bossSpawnPoint and at least one "
            "humanSpawnPoint after it (found " +
                std::to_string(groups) + ", " + std::to_string(bosses) + ", " + std::to_string(humans) + ")");
    }
    if (map.mode == GameMode::RescueCitizen && citizens < 1) {
      Error(top / "points", "expected at least one citizenGroup point");
    }
  }

  std::string source_;
  const engine::ModelLibrary* models_;
  std::vector<std::string>& errors_;
};

// Each return of Parse, and the failure return of LoadFile, goes through here once, so an error is
// logged one time and a result with errors holds no map.
MapLoadResult Finish(MapLoadResult result) {
  for (const std::string& e : result.errors) engine::Log::Error("maps", e);
  if (!result.errors.empty()) result.map.reset();
  return result;
}

// Rotation about the vertical axis as the Transform applies it.
glm::vec3 Yawed(float yawDegrees, const glm::vec3& v) { return engine::QuaternionFromEuler({0, yawDegrees, 0}) * v; }

}  // namespace

const char* MapPointRoleName(MapPointRole role) {
  for (const auto& [name, r] : ROLES) {
    // The names come from string literals, so data() ends with a zero and stays valid for the
    // whole run.
    if (r == role) return name.data();
  }
  return "?";
}

engine::NavMeshGround MapAsset::NavGround() const {
  engine::NavMeshGround g;
  // size.y runs along z. A ground centred at (0, 0, 10) with size (40, 100) covers x from -20 to
  // 20 and z from -40 to 60, flat at the centre's height.
  const glm::vec3 half(ground.size.x * 0.5f, 0.f, ground.size.y * 0.5f);
  g.AddRectangle(ground.center - half, ground.center + half);
  return g;
}

std::vector<engine::NavMeshObstacle> MapAsset::NavObstacles() const {
  std::vector<engine::NavMeshObstacle> out;
  out.reserve(obstacles.size());
  for (const MapProp& p : obstacles) {
    // The reader requires a collider on each obstacle; an obstacle filled in by other means may
    // lack one and then carves nothing.
    if (!p.collider) continue;
    const MapCollider& c = *p.collider;
    // The collider's centre is local to the obstacle, so it is scaled, then turned, then moved. A
    // centre of (1, 0, 0) at scale 2 and yaw 90 ends up 2 units from the position along z, no
    // longer along x.
    const glm::vec3 center = p.position + Yawed(p.rotation.y, c.center * p.scale);
    if (c.shape == MapCollider::Shape::Box) {
      out.push_back(engine::NavMeshObstacle::Box(center, c.size * p.scale * 0.5f, p.rotation.y));
    } else {
      // As the physics scales a capsule: the radius by the wider horizontal axis, the height by y.
      const float radius = c.radius * std::max(p.scale.x, p.scale.z);
      const float height = c.height * p.scale.y;
      // The collider's centre is its middle, while the cylinder is given by its base: with height
      // 2 the point passed lies 1 below the centre.
      out.push_back(engine::NavMeshObstacle::Cylinder(center - glm::vec3(0, height * 0.5f, 0), radius, height));
    }
  }
  return out;
}

// The pointer refers into points and holds only as long as that list is not changed. Names are
// unique in a map accepted by the reader.
const MapPoint* MapAsset::FindPoint(std::string_view pointName) const {
  for (const MapPoint& p : points) {
    if (p.name == pointName) return &p;
  }
  return nullptr;
}

// sourceName has to be the file's name or path and not a free label, since ReadName expects the
// map's name to equal its stem.
MapLoadResult MapAssetLoader::Parse(std::string_view text, std::string_view sourceName,
                                    const engine::ModelLibrary* models) {
  MapLoadResult result;
  MapReader reader(sourceName, models, result.errors);
  std::vector<Pointer> repeated;
  json root;
  try {
    root = engine::ParseJsonReportingRepeatedKeys(text, repeated);
  } catch (const json::exception& e) {
    result.errors.push_back(std::string(sourceName) + ": (root): expected valid JSON (" + e.what() + ")");
    return Finish(std::move(result));
  }
  // The parsed object holds one value per key, so Read cannot see a repeat; it is reported from
  // the list gathered while parsing.
  for (const Pointer& p : repeated) reader.Error(p, "repeated key (each key may appear once)");
  std::shared_ptr<MapAsset> map = reader.Read(root);
  if (result.errors.empty()) result.map = std::move(map);
  return Finish(std::move(result));
}

MapLoadResult MapAssetLoader::LoadFile(const std::filesystem::path& path, const engine::ModelLibrary* models) {
  // Messages show maps/ and the file's name, whatever folder the file came from.
  const std::string source = "maps/" + path.filename().string();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // For an empty file this sets the fail state of text and not of in, so the file counts as
  // readable and Parse reports it as invalid JSON.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    MapLoadResult result;
    result.errors.push_back(source + ": (root): expected a readable file (missing or unreadable)");
    return Finish(std::move(result));
  }
  return Parse(text.str(), source, models);
}

MapFolderLoadResult MapAssetLoader::LoadFolder(const std::filesystem::path& folder,
                                               const engine::ModelLibrary* models) {
  MapFolderLoadResult out;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The iterator's constructor puts a failure to open the folder in ec instead of throwing; the
  // loop then runs zero times and the check below reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    out.errors.push_back("maps: cannot list " + folder.generic_string() + " (" + ec.message() + ")");
    // Logged here because this error does not pass through Finish.
    engine::Log::Error("maps", out.errors.back());
    return out;
  }
  // The order of directory entries is unspecified; sorting makes the order of maps and errors
  // repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    MapLoadResult r = LoadFile(f, models);
    // A bad file costs only its own map: the rest are still loaded, and its errors join theirs.
    if (r.Ok()) out.maps.push_back(r.map);
    out.errors.insert(out.errors.end(), r.errors.begin(), r.errors.end());
  }
  return out;
}

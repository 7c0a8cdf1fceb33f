/*
 * Describes the JSON form of a battle map and reads it into a MapAsset. Small value specs
 * (numbers, vectors, texts, model names, scales) are composed into one schema per section, and
 * MapAssetSchema nests these into the whole map. Each schema is a function-local static handed out
 * by reference, because parent schemas keep pointers to its Doc(). Problems go to the DataReader
 * with the path of the bad value, and the list readers carry on after one so that a single load
 * reports several. Order matters: some rules use fields read earlier, and the rules spanning
 * several sections, CheckTrackOnGround and CheckMode, run on the whole map.
 */
#include "battle/map/map_schema.h"

#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "engine/schema/vector_rules.h"

namespace {

using nlohmann::json;

// Keeps authoring mistakes from building absurd scenes (a tile size of 0.001 on a 100 m map).
constexpr long MAX_TILES = 10000;
// Upper end of a background layer's `count`, itself still allowed; the lower end, 2, is given in
// LayerSchema.
constexpr int MAX_LAYER_ITEMS = 200;
// Two control points closer than this count as the same point, both for neighbours in the list and
// for the two ends of a closed track.
constexpr float MIN_POINT_SPACING = 0.01f;

// The default rule for the components of a vector: it adds no condition, so zero and negative
// numbers pass, as positions and angles need.
bool Any(double) { return true; }

// A number `ok` takes; `expected` says what that is ("a number above 0").
ValueSpec<float> Number(std::string expected, std::string docType, std::function<bool(double)> ok) {
  return NumberWhere<float>(std::move(expected), std::move(docType), std::move(ok));
}

// Zero is refused along with negatives, which matters where the value is a divisor, as the tile
// size is in TileSchema.
ValueSpec<float> Positive() {
  return Number("a number above 0", "number > 0", [](double v) { return v > 0; });
}

// Both ends belong to the range. The test sees a long long, so a number too large for an int is
// compared as written instead of after narrowing.
ValueSpec<int> Integer(int lo, int hi) {
  return IntegerWhere<int>("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                           "integer " + std::to_string(lo) + ".." + std::to_string(hi),
                           [lo, hi](long long v) { return v >= lo && v <= hi; });
}

// `each` judges one component at a time. A rule that relates the components, such as unit length,
// needs a step of its own, as the direction has in BackgroundSchema.
ValueSpec<glm::vec3> Vec3(std::string expected = "three numbers [x, y, z]", std::function<bool(double)> each = Any) {
  return VecWhere<3>(std::move(expected), "[x, y, z]", std::move(each));
}

// The texts have no defaults because a pair means different things: the ground's size is [x, z],
// so its z extent lands in the vector's y, while a point's offset is [right, up].
ValueSpec<glm::vec2> Vec2(std::string expected, std::string docType, std::function<bool(double)> each = Any) {
  return VecWhere<2>(std::move(expected), std::move(docType), std::move(each));
}

// Angles have no range here, so -90 and 450 both pass. The rule that obstacles stay upright is
// applied in MakePropSchema.
ValueSpec<glm::vec3> Rotation() { return VecWhere<3>("three numbers (Euler degrees)", "[x, y, z] degrees", Any); }

// Refuses just the empty text; a text of one space passes.
ValueSpec<std::string> Text(std::string expected = "a non-empty text") {
  return TextWhere(std::move(expected), "text", [](std::string_view t) { return !t.empty(); });
}

// A model of the reader's "model" catalogue, when it has one.
ValueSpec<std::string> Model() {
  // Two stages: the value has to be a non-empty text first, and then the name is looked up in the
  // catalogue.
  return Checked(TextWhere("a model name", "model name", [](std::string_view t) { return !t.empty(); }),
                 [](DataReader& reader, const std::string& path, const std::string& name) {
                   // Compared with false instead of tested for truth: a definite "not in the
                   // catalogue" refuses the name, while a reader without that catalogue lets it
                   // pass.
                   if (reader.InCatalogue("model", name) != false) return true;
                   reader.Error(path, "expected a model of assets/models (unknown model " + Quoted(name) + ")");
                   return false;
                 });
}

// A positive scale: one number for all axes or three.
ValueSpec<glm::vec3> Scale() {
  // Both written forms end up as a vec3, so the code using a scale has a single case to handle.
  return ValueWhere<glm::vec3>("a number above 0 or three numbers above 0", "number > 0 or [x, y, z] > 0",
                               [](const json& j, glm::vec3& out) {
                                 // One number fills the three axes: 1.5 gives (1.5, 1.5, 1.5).
                                 if (j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() > 0) {
                                   out = glm::vec3(static_cast<float>(j.get<double>()));
                                   return true;
                                 }
                                 // A single number that failed the test above, such as 0 or -2,
                                 // also arrives here and is refused for not being an array.
                                 if (!j.is_array() || j.size() != 3) return false;
                                 // Components are stored as they are read, so after a refusal
                                 // `out` may be partly written: [2, "a", 1] leaves 2 in x. The
                                 // result counts only when true is returned.
                                 for (std::size_t i = 0; i < 3; ++i) {
                                   if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) return false;
                                   out[static_cast<int>(i)] = static_cast<float>(j[i].get<double>());
                                 }
                                 // Tested on the stored floats after the loop, so one bad axis
                                 // refuses the whole scale: [1, 0, 2] fails because of its y.
                                 return out.x > 0 && out.y > 0 && out.z > 0;
                               });
}

// A list whose emptiness has its own message.
template <class V>
ValueSpec<std::vector<V>> List(ValueSpec<V> element, std::string expected, std::string docType, std::string empty) {
  // The elements are read first and the count is judged on the result. `empty` is copied into the
  // lambda because the spec is kept by a static schema long after this call has returned.
  return Checked(ArrayOf(std::move(element), std::move(expected), std::move(docType)),
                 [empty](DataReader& reader, const std::string& path, const std::vector<V>& values) {
                   if (!values.empty()) return true;
                   reader.Error(path, "expected " + empty);
                   return false;
                 });
}

// Reads into the MapGround itself, not into a tile type of its own. The keys land in tileModel and
// tileSize, and the rule below can compare the tile's size with the ground's size.
const ObjectSchema<MapGround>& TileSchema() {
  // Built on the first call and kept for the life of the program; later calls return the same
  // object, so pointers taken to its Doc() stay valid.
  static const ObjectSchema<MapGround> schema = [] {
    ObjectSchema<MapGround> s("MapTile", "The ground drawn as a grid of one model.");
    s.Expected("the tile object");
    s.Field("model", &MapGround::tileModel, Model(), "the tile's model");
    s.Field("size", &MapGround::tileSize, Positive(),
            "the model's side at scale 1; tiles are stretched slightly so that whole tiles cover the ground");
    // Limits the number of tiles, not their size. Each axis is rounded up before multiplying: a
    // 100 x 50 ground with size 3 needs 34 * 17 = 578 tiles, while 40 x 30 with size 0.25 needs
    // 160 * 120 = 19200 and is refused. Exactly 10000 is still accepted.
    s.Then([](RuleScope& scope, MapGround& ground) {
      if (ground.size.x <= 0 || ground.size.y <= 0) return;  // the ground's size was wrong
      const long tiles = static_cast<long>(std::ceil(ground.size.x / ground.tileSize)) *
                         static_cast<long>(std::ceil(ground.size.y / ground.tileSize));
      if (tiles > MAX_TILES) {
        scope.ErrorAt("size", "expected a tile size giving at most " + std::to_string(MAX_TILES) + " tiles (gives " +
                                  std::to_string(tiles) + ")");
      }
    });
    return s;
  }();
  return schema;
}

// An optional section read into the object that holds it (the ground's tile, the track's sleepers).
template <class T>
std::function<bool(RuleScope&, const json*, T&)> Section(const ObjectSchema<T>& (*schema)(), std::string key) {
  // An absent or null section is no error and leaves `out` as it was.
  return [schema, key](RuleScope& scope, const json* value, T& out) {
    if (value == nullptr || value->is_null()) return true;
    // The section reads into the same object as its parent, which is how a section's rules can use
    // fields the parent has already read.
    return schema().Read(scope.Reader(), *value, scope.At(key), out);
  };
}

// A section whose presence the map's mode decides (checked with the mode's rules).
template <class T, class V>
std::function<bool(RuleScope&, const json*, T&)> Section(std::string key, ValueSpec<V> spec, V T::*member) {
  // An absent key passes without a message here, and CheckMode later decides whether the map's
  // mode needed it. A null does go on to the spec, so callers wrap theirs in OrNull.
  return [key, spec, member](RuleScope& scope, const json* value, T& out) {
    return value == nullptr || scope.ReadField(key, spec, out.*member, false);
  };
}

// `size` has to be read before `tile`, because the tile rule works out its count from it. Moving
// the tile up would make that rule see a size that has not been read yet.
const ObjectSchema<MapGround>& GroundSchema() {
  static const ObjectSchema<MapGround> schema = [] {
    ObjectSchema<MapGround> s("MapGround", "The walkable ground: a level rectangle.");
    s.Expected("the ground object");
    s.Field("center", &MapGround::center, Vec3("the centre of the ground's top [x, y, z]"),
            "the centre of the ground's top surface");
    s.Partial();
    // The vector's y holds the extent along world z; CheckTrackOnGround halves both extents to get
    // the edges around `center`.
    s.Field("size", &MapGround::size,
            Vec2("the ground's extent [x, z], both above 0", "[x, z] > 0", [](double v) { return v > 0; }),
            "extents along x and z; the scene gets a box collider on the environment layer (8) whose top is this "
            "rectangle, and the navmesh is built on it");
    s.Custom(FieldDoc{"tile", "MapTile",
                      "the ground drawn as tiles (at most 10000); left out on Boss Hunt maps, whose "
                      "looping background draws the ground",
                      &TileSchema().Doc(), true},
             Section<MapGround>(TileSchema, "tile"));
    return s;
  }();
  return schema;
}

// Bound to MapTrack, like the tile to the ground: the sleepers have no type of their own and fill
// sleeperModel and sleeperSpacing of the track.
const ObjectSchema<MapTrack>& SleeperSchema() {
  static const ObjectSchema<MapTrack> schema = [] {
    ObjectSchema<MapTrack> s("MapSleepers", "A model laid along the track.");
    s.Expected("the sleepers object");
    s.Field("model", &MapTrack::sleeperModel, Model(), "the model, turned with the track");
    // A floor, not merely "above 0", keeps the number of models in bounds: at 0.25 units, 100
    // units of track hold about 400 of them.
    s.Field("spacing", &MapTrack::sleeperSpacing,
            Number("a number from 0.25 up", "number >= 0.25", [](double v) { return v >= 0.25; }),
            "units between two of them");
    return s;
  }();
  return schema;
}

// Control points, each apart from the one before; a closed track does not repeat its first.
bool ReadTrackPoints(RuleScope& scope, const json* value, MapTrack& track) {
  DataReader& reader = scope.Reader();
  // A custom field reports its own absence, so this message is what makes the points required.
  if (value == nullptr) {
    reader.Missing(scope.At("points"), "a list of control points [x, y, z]");
    return false;
  }
  // An explicit null ends here as well, since it is not an array; unlike the optional sections,
  // the points cannot be nulled away.
  if (!value->is_array()) {
    scope.ErrorAt("points", "expected a list of control points [x, y, z]");
    return false;
  }
  const ValueSpec<glm::vec3> point = Vec3();
  // The result comes from comparing error counts, not from `ok`, because the two checks after the
  // loop report errors without changing `ok`.
  const std::size_t errorsBefore = reader.ErrorCount();
  bool ok = true;
  for (std::size_t i = 0; i < value->size(); ++i) {
    glm::vec3 p{0.f};
    // A malformed point is reported and left out, and the loop goes on so that the later ones are
    // checked in the same pass.
    if (!point.read(reader, (*value)[i], reader.Child(scope.At("points"), i), p)) {
      ok = false;
      continue;
    }
    // Compares with the last point stored, so the point after a malformed one is measured against
    // the nearest readable point before it. A point that is too close is reported but still
    // stored.
    if (!track.points.empty() && glm::distance(p, track.points.back()) < MIN_POINT_SPACING) {
      scope.ErrorAt("points", i, "expected a point apart from the one before it");
      ok = false;
    }
    track.points.push_back(p);
  }
  // Uses `closed`, which TrackSchema therefore lists before the points. A closed track needs 3
  // points, an open one 2.
  const std::size_t needed = track.closed ? 3 : 2;
  // Judged only when the points read cleanly; otherwise left-out points could make a long enough
  // list look short and add a misleading second error.
  if (ok && track.points.size() < needed) {
    scope.ErrorAt("points", "expected at least " + std::to_string(needed) + " points for " +
                                (track.closed ? "a closed" : "an open") + " track");
  }
  // Catches a loop written with its start repeated: [0,0,0], [10,0,0], [0,0,10], [0,0,0] has
  // enough points, but the last is at distance 0 from the first, so the error is placed at index
  // 3.
  if (ok && track.closed && track.points.size() >= needed &&
      glm::distance(track.points.front(), track.points.back()) < MIN_POINT_SPACING) {
    scope.ErrorAt("points", track.points.size() - 1,
                  "expected no repeat of the first point (a closed track joins its ends itself)");
  }
  return reader.ErrorCount() == errorsBefore;
}

const ObjectSchema<MapTrack>& TrackSchema() {
  static const ObjectSchema<MapTrack> schema = [] {
    ObjectSchema<MapTrack> s("MapTrack", "The train's track.");
    s.Expected("the track object");
    // Stays ahead of `points`, since ReadTrackPoints picks its minimum count and its check of the
    // ends from this flag.
    s.Optional("closed", &MapTrack::closed, Flag(), false,
               "a loop, joining the last point back to the first (do not repeat it)");
    s.Custom(FieldDoc{"points", "list of [x, y, z]",
                      "control points in world space, in the direction the train travels, at least 2 (3 for a closed "
                      "track), each apart from the one before; the curve passes through every point"},
             ReadTrackPoints);
    s.Custom(FieldDoc{"sleepers", "MapSleepers", "a model laid along the track", &SleeperSchema().Doc(), true},
             Section<MapTrack>(SleeperSchema, "sleepers"));
    return s;
  }();
  return schema;
}

// Judges a barrier that is given, not whether the map may have one; that depends on the mode and
// is left to CheckMode.
const ObjectSchema<MapBarrier>& BarrierSchema() {
  static const ObjectSchema<MapBarrier> schema = [] {
    ObjectSchema<MapBarrier> s("MapBarrier", "Box colliders on the barrier layer (10) where the zombies stop.");
    s.Expected("the barrier object");
    // Strictly above 0, so the barrier cannot be placed on the track's own line or, through a
    // negative number, on its right.
    s.Field("offset", &MapBarrier::offset, Positive(), "units to the left of the track");
    s.Field("segmentLength", &MapBarrier::segmentLength,
            Number("a number from 0.5 up", "number >= 0.5", [](double v) { return v >= 0.5; }),
            "about how long each box is; the track's length decides the count");
    s.Field("height", &MapBarrier::height, Positive(), "how tall each box is");
    s.Field("thickness", &MapBarrier::thickness, Positive(), "how thick each box is");
    s.Optional("model", &MapBarrier::model, OrNull(Model()), std::string(),
               "stretched along each box (the barrier model is 2.1 long and 1.5 tall at scale 1); left out: invisible");
    return s;
  }();
  return schema;
}

const ObjectSchema<MapCollider>& ColliderSchema() {
  static const ObjectSchema<MapCollider> schema = [] {
    using Shape = MapCollider::Shape;
    // Makes the presence rule for the keys of one shape. Each When below applies to the field
    // declared just before it, so a new shape-specific key needs its own When directly after it.
    auto shaped = [](Shape shape) {
      return [shape](const RuleScope& scope, const MapCollider& c) {
        // With no readable shape nobody can tell which keys belong, so the others are ignored and
        // the author sees the error about the shape without complaints that follow from it.
        // `shape` has to stay the first field for this.
        if (!scope.Read("shape")) return Presence::Ignored;
        // With shape "box", `size` is allowed while `radius` and `height` are refused; with
        // "cylinder" it is the other way round. The text given to When tells the author what the
        // chosen shape takes instead.
        return c.shape == shape ? Presence::Allowed : Presence::Refused;
      };
    };
    ObjectSchema<MapCollider> s("MapCollider", "An obstacle's collider, carved from the navmesh.");
    s.Expected("a collider object (box or cylinder)");
    s.Field("shape", &MapCollider::shape,
            ChoiceOf<Shape>("box or cylinder", "box or cylinder", {{"box", Shape::Box}, {"cylinder", Shape::Cylinder}}),
            "`box` or `cylinder` (an upright cylinder, a capsule for the physics)");
    s.Optional("center", &MapCollider::center, OrNull(Vec3("three numbers, local to the obstacle")), glm::vec3(0.f),
               "local to the prop");
    s.Field("size", &MapCollider::size, Vec3("three numbers above 0", [](double v) { return v > 0; }),
            "box only: its size");
    s.When(shaped(Shape::Box), "unknown key (a cylinder has a radius and a height)");
    s.Field("radius", &MapCollider::radius, Positive(), "cylinder only; scales with the wider of the prop's x and z");
    s.When(shaped(Shape::Cylinder), "unknown key (a box has a size)");
    s.Field("height", &MapCollider::height, Positive(), "cylinder only; centred on `center`");
    s.When(shaped(Shape::Cylinder), "unknown key (a box has a size)");
    return s;
  }();
  return schema;
}

// Obstacles and decorations share their fields but the collider.
ObjectSchema<MapProp> MakePropSchema(bool obstacle) {
  // One builder makes both schemas, so a change to the shared fields reaches obstacles and
  // decorations alike; the flag picks the texts and how `collider` is treated.
  ObjectSchema<MapProp> s(obstacle ? "MapObstacle" : "MapDecoration",
                          obstacle ? "A prop with a collider." : "A prop without a collider.");
  s.Expected(obstacle ? "an obstacle object" : "a decoration object");
  s.Field("model", &MapProp::model, Model(), "the prop's model");
  s.Field("position", &MapProp::position, Vec3(), "world position");
  // For obstacles the text merely documents the upright rule. The value itself is tested in the
  // collider's reader below.
  s.Optional("rotation", &MapProp::rotation, OrNull(Rotation()), glm::vec3(0.f),
             obstacle ? "Euler degrees; about the vertical axis only ([0, yaw, 0])" : "Euler degrees");
  s.Partial();
  s.Custom(FieldDoc{"scale", "number > 0 or [x, y, z] > 0", "one number for all axes, or three", nullptr, true, "1"},
           [](RuleScope& scope, const json* value, MapProp& prop) {
             // An absent scale leaves the prop's own initial value in place; the "1" above is what
             // the documentation shows and sets nothing.
             return value == nullptr || scope.ReadField("scale", Scale(), prop.scale, false);
           });
  if (obstacle) {
    s.Custom(FieldDoc{"collider", "MapCollider",
                      "on the environment layer (8), carved from the navmesh with the agent "
                      "radius around it; it scales with the prop",
                      &ColliderSchema().Doc()},
             [](RuleScope& scope, const json* value, MapProp& prop) {
               if (value == nullptr) {
                 scope.Reader().Missing(scope.At("collider"), "a collider object (box or cylinder)");
                 return false;
               }
               bool ok = true;
               // Placed here because the rotation, declared earlier, has been read by now. The
               // comparison is exact: [0, 45, 0] passes and [0.1, 45, 0] does not.
               if (prop.rotation.x != 0 || prop.rotation.z != 0) {
                 scope.ErrorAt("rotation",
                               "expected an upright rotation [0, yaw, 0] (the navmesh carves upright obstacles)");
                 ok = false;
               }
               MapCollider collider;
               // The read stands to the left of && so that it runs even after a bad rotation, and
               // both problems are reported together.
               ok = ColliderSchema().Read(scope.Reader(), *value, scope.At("collider"), collider) && ok;
               // Stored even if some of its fields were refused; the returned flag carries the
               // failure.
               prop.collider = collider;
               return ok;
             });
  } else {
    // The key is declared here just to be refused with a helpful message. A null passes as if the
    // key were absent.
    s.Custom(FieldDoc{"collider", "refused", "a decoration has no collider and blocks nothing"},
             [](RuleScope& scope, const json* value, MapProp&) {
               if (value == nullptr || value->is_null()) return true;
               scope.ErrorAt("collider", "unknown key (a decoration has no collider; make it an obstacle)");
               return false;
             });
  }
  return s;
}

const ObjectSchema<MapProp>& ObstacleSchema() {
  static const ObjectSchema<MapProp> schema = MakePropSchema(true);
  return schema;
}

const ObjectSchema<MapProp>& DecorationSchema() {
  static const ObjectSchema<MapProp> schema = MakePropSchema(false);
  return schema;
}

// A point, with the names of the points before it.
struct PointRead : MapPoint {
  // Borrowed from ReadPoints: the map lives on its stack and is shared by the points of one list,
  // so a PointRead must not outlive that call.
  std::map<std::string, std::size_t>* seen = nullptr;  // name -> index
  // The point's place in the JSON list, used to tell earlier points from the point itself.
  std::size_t index = 0;
  // Path of the whole list, also borrowed from ReadPoints; it lets a duplicate's message show
  // where the name was used first.
  const std::string* listPath = nullptr;
};

const ObjectSchema<PointRead>& PointSchema() {
  static const ObjectSchema<PointRead> schema = [] {
    // Looks at the role, so `role` has to come before `offset` and `distance` in the schema.
    auto positioner = [](const RuleScope&, const PointRead& p) {
      return p.role == MapPointRole::BossAndHumanGroup ? Presence::Allowed : Presence::Refused;
    };
    const std::string onlyGroup = "unknown key (only the bossAndHumanGroup point rides the track)";
    ObjectSchema<PointRead> s("MapPoint", "A named point of the extra modes.");
    s.Expected("a point object");
    s.Field("name", &MapPoint::name, Text("the point's name"), "unique in the map");
    s.Then([](RuleScope& scope, PointRead& p) {
      // emplace keeps the existing entry, so the first use of a name wins: if points 2 and 5 share
      // a name, the error is placed at 5 and points back to 2, and later parents with that name
      // still resolve to 2.
      if (const auto [it, fresh] = p.seen->emplace(p.name, p.index); !fresh) {
        scope.ErrorAt("name", "duplicate point name " + Quoted(p.name) + " (first at " +
                                  scope.Reader().Child(*p.listPath, it->second) + ")");
      }
    });
    s.Optional("role", &MapPoint::role, EnumOf<MapPointRole>(), MapPointRole::Marker,
               "what the point is for (the table below)");
    s.Optional("parent", &MapPoint::parent, OrNull(Text("the name of an earlier point")), std::string(),
               "the name of an earlier point; positions and rotations are then local to it");
    // Must follow the name rule, which has already entered this point in `seen`. A point naming
    // itself as parent therefore finds its own index and fails the `>=` test, and a later point is
    // not in the map yet. Parents thus come before their children and cannot form a cycle.
    s.Then([](RuleScope& scope, PointRead& p) {
      const auto it = p.seen->find(p.parent);
      if (!p.parent.empty() && (it == p.seen->end() || it->second >= p.index)) {
        scope.ErrorAt("parent", "expected the name of an earlier point (unknown point " + Quoted(p.parent) + ")");
      }
    });
    s.Field("position", &MapPoint::position, Vec3(), "local to the parent");
    s.Optional("rotation", &MapPoint::rotation, OrNull(Rotation()), glm::vec3(0.f),
               "Euler degrees, local to the parent");
    s.Optional("offset", &MapPoint::offset, OrNull(Vec2("two numbers [right, up] from the track", "[right, up]")),
               glm::vec2(0.f), "bossAndHumanGroup only: [right, up] from the track");
    s.When(positioner, onlyGroup);
    s.Optional("distance", &MapPoint::distance,
               OrNull(Number("a number (behind the train when above 0)", "number", Any)), 0.f,
               "bossAndHumanGroup only: behind what it follows when above 0");
    s.When(positioner, onlyGroup);
    return s;
  }();
  return schema;
}

bool ReadPoints(RuleScope& scope, const json* value, MapAsset& map) {
  if (value == nullptr || value->is_null()) return true;
  DataReader& reader = scope.Reader();
  const std::string at = scope.At("points");
  if (!value->is_array()) {
    reader.Error(at, "expected a list of named points");
    return false;
  }
  // Created for each list, so names have to be unique within one map and may repeat between maps.
  std::map<std::string, std::size_t> seen;
  bool ok = true;
  for (std::size_t i = 0; i < value->size(); ++i) {
    // An entry that is not an object has no fields to judge, so it gets one message and adds no
    // point.
    if (!(*value)[i].is_object()) {
      reader.Error(reader.Child(at, i), "expected a point object");
      ok = false;
      continue;
    }
    PointRead p;
    p.seen = &seen;
    p.index = i;
    p.listPath = &at;
    // The read comes before `&& ok` so that a failure in one point does not stop the next from
    // being checked.
    ok = PointSchema().Read(reader, (*value)[i], reader.Child(at, i), p) && ok;
    // The cast moves out just the MapPoint part and drops the borrowed pointers. A point with
    // errors is kept as well, so CheckMode still counts its role.
    map.points.push_back(static_cast<MapPoint&&>(std::move(p)));
  }
  return ok;
}

const ObjectSchema<MapBackgroundPart>& PartSchema() {
  static const ObjectSchema<MapBackgroundPart> schema = [] {
    ObjectSchema<MapBackgroundPart> s("MapBackgroundPart", "One model of an item look.");
    s.Expected("a part object");
    s.Field("model", &MapBackgroundPart::model, Model(), "the part's model");
    s.Optional("position", &MapBackgroundPart::position, OrNull(Vec3()), glm::vec3(0.f), "local to the item");
    s.Optional("rotation", &MapBackgroundPart::rotation, OrNull(Rotation()), glm::vec3(0.f), "Euler degrees");
    s.Custom(FieldDoc{"scale", "number > 0 or [x, y, z] > 0", "one number for all axes, or three", nullptr, true, "1"},
             [](RuleScope& scope, const json* value, MapBackgroundPart& part) {
               return value == nullptr || scope.ReadField("scale", Scale(), part.scale, false);
             });
    return s;
  }();
  return schema;
}

// Fills the bounds fields of the item that holds it, so an item and its bounds share one object.
const ObjectSchema<MapBackgroundItem>& BoundsSchema() {
  static const ObjectSchema<MapBackgroundItem> schema = [] {
    ObjectSchema<MapBackgroundItem> s("MapBounds", "The local box whose world bounds decide when an item is seen.");
    s.Expected("the bounds object {center, size}");
    s.Field("center", &MapBackgroundItem::boundsCenter, Vec3(), "local centre");
    s.Field("size", &MapBackgroundItem::boundsSize, Vec3("three numbers above 0", [](double v) { return v > 0; }),
            "size");
    return s;
  }();
  return schema;
}

const ObjectSchema<MapBackgroundItem>& ItemSchema() {
  static const ObjectSchema<MapBackgroundItem> schema = [] {
    ObjectSchema<MapBackgroundItem> s("MapBackgroundItem", "An item look of a layer.");
    s.Expected("an item object with bounds and parts");
    s.Custom(
        FieldDoc{"bounds", "MapBounds", "decides when the item is out of the camera's view", &BoundsSchema().Doc()},
        [](RuleScope& scope, const json* value, MapBackgroundItem& item) {
          // The bounds are required, and as a custom field this one has to report its absence
          // itself.
          if (value == nullptr) {
            scope.Reader().Missing(scope.At("bounds"), "the bounds object {center, size}");
            return false;
          }
          return BoundsSchema().Read(scope.Reader(), *value, scope.At("bounds"), item);
        });
    s.Field("parts", &MapBackgroundItem::parts,
            List(PartSchema().Spec(), "a list of model parts", "list of MapBackgroundPart", "at least one part"),
            "the models it is made of");
    return s;
  }();
  return schema;
}

const ObjectSchema<MapBackgroundLayer>& LayerSchema() {
  static const ObjectSchema<MapBackgroundLayer> schema = [] {
    ObjectSchema<MapBackgroundLayer> s("MapBackgroundLayer", "A strip of items sliding along the direction.");
    s.Expected("a layer object");
    s.Field("name", &MapBackgroundLayer::name, Text("the layer's name"), "the layer's name");
    s.Field("start", &MapBackgroundLayer::start, Vec3("the hindmost item's position [x, y, z]"),
            "world position of the hindmost item");
    // With the positions going forward from `start`, a strip is (count - 1) * interval long: 10
    // items 5 units apart reach 45 units from the hindmost to the foremost.
    s.Field("interval", &MapBackgroundLayer::interval, Positive(), "units between items");
    s.Field("speed", &MapBackgroundLayer::speed,
            Number("units per second, 0 or more", "number >= 0", [](double v) { return v >= 0; }),
            "units a second along the direction while moving (0: fixed in the world, like the ground under the "
            "train; slower than the train: distant scenery)");
    s.Field("count", &MapBackgroundLayer::count, Integer(2, MAX_LAYER_ITEMS), "items in the strip");
    // The looks repeat in order: 5 items with 2 looks use 0, 1, 0, 1, 0. The modulo is also why an
    // empty list has to be refused.
    s.Field("items", &MapBackgroundLayer::items,
            List(ItemSchema().Spec(), "a list of item looks", "list of MapBackgroundItem", "at least one item look"),
            "item k looks like items[k % items.length]");
    return s;
  }();
  return schema;
}

const ObjectSchema<MapLoopBackground>& BackgroundSchema() {
  static const ObjectSchema<MapLoopBackground> schema = [] {
    // A default-constructed background supplies the defaults below, so changing them in the struct
    // changes them here too.
    const MapLoopBackground d;
    ObjectSchema<MapLoopBackground> s("MapLoopBackground", "The endless scenery of a Boss Hunt map.");
    s.Expected("the looping background object");
    s.Optional("direction", &MapLoopBackground::direction, OrNull(Vec3("a unit vector [x, y, z]")), d.direction,
               "the unit vector the layers are laid and moved along");
    s.Then([](RuleScope& scope, MapLoopBackground& bg) {
      // Allows for rounded input, but does not normalise it: [0.707, 0, 0.707] has length 0.9998
      // and passes, while [0.7, 0, 0.7] with 0.99 and [1, 0, 1] with 1.414 are refused.
      if (std::abs(glm::length(bg.direction) - 1.f) > 1e-3f)
        scope.ErrorAt("direction", "expected a unit vector [x, y, z]");
    });
    s.Optional("speedMultiplier", &MapLoopBackground::speedMultiplier,
               OrNull(Number("a number, 0 or more", "number >= 0", [](double v) { return v >= 0; })), d.speedMultiplier,
               "multiplies every layer's speed");
    s.Field("layers", &MapLoopBackground::layers,
            List(LayerSchema().Spec(), "a list of layers", "list of MapBackgroundLayer", "at least one layer"),
            "the strips");
    return s;
  }();
  return schema;
}

// Reads straight into the engine's settings type, with defaults taken from a fresh instance, so a
// map that overrides one value keeps the engine's choice for the others.
const ObjectSchema<engine::NavMeshBuildSettings>& NavSchema() {
  static const ObjectSchema<engine::NavMeshBuildSettings> schema = [] {
    using Nav = engine::NavMeshBuildSettings;
    const Nav d;
    const auto zeroOrMore = [](double v) { return v >= 0; };
    ObjectSchema<Nav> s("MapNav", "Overrides of the navmesh build (engine/nav/nav_mesh_build_settings.h).");
    s.Expected("the navmesh settings object");
    s.Optional("cellSize", &Nav::cellSize, OrNull(Positive()), d.cellSize,
               "voxel width on the ground plane; large maps use a coarser one to build faster");
    s.Optional("cellHeight", &Nav::cellHeight, OrNull(Positive()), d.cellHeight, "voxel height");
    s.Optional("agentRadius", &Nav::agentRadius, OrNull(Positive()), d.agentRadius,
               "walkable area is kept this far from walls and obstacles");
    s.Optional("agentHeight", &Nav::agentHeight, OrNull(Positive()), d.agentHeight, "minimum clearance");
    s.Optional("agentMaxClimb", &Nav::agentMaxClimb, OrNull(Number("a number, 0 or more", "number >= 0", zeroOrMore)),
               d.agentMaxClimb, "steps up to this height are walkable");
    s.Optional("agentMaxSlope", &Nav::agentMaxSlope,
               OrNull(Number("degrees from 0 up to (not including) 90", "degrees 0..90",
                             [](double v) { return v >= 0 && v < 90; })),
               d.agentMaxSlope, "steepest walkable slope");
    s.Optional("tileSize", &Nav::tileSize, OrNull(Integer(0, 4096)), d.tileSize, "cells per tile side; 0: one tile");
    // The fields above are judged one by one; this hands the finished settings to the engine's own
    // validation, whose empty answer means there is no problem.
    s.Check([](RuleScope& scope, Nav& nav) {
      if (const std::string problem = nav.Validate(); !problem.empty())
        scope.Error("", "expected usable settings: " + problem);
    });
    return s;
  }();
  return schema;
}

// The train must ride on the ground the navmesh covers (zombies walk to the track).
void CheckTrackOnGround(RuleScope& scope, MapAsset& map) {
  // A size that is not positive means the ground itself was wrong; without this exit its track
  // points would be reported as well, for a fault that is not theirs.
  if (map.ground.size.x <= 0 || map.ground.size.y <= 0) return;
  const glm::vec2 half = map.ground.size * 0.5f;
  for (std::size_t i = 0; i < map.track.points.size(); ++i) {
    const glm::vec3& p = map.track.points[i];
    // Edges count as on the ground, and the height is not compared. With the centre at the origin
    // and size [100, 40], half is (50, 20): [50, 3, -20] passes and [0, 0, 21] is reported.
    if (std::abs(p.x - map.ground.center.x) > half.x || std::abs(p.z - map.ground.center.z) > half.y) {
      DataReader& reader = scope.Reader();
      reader.Error(reader.Child(reader.Child(scope.At("track"), "points"), i), "expected a point over the ground");
    }
  }
}

// Holds the rules that depend on the mode, so it needs the sections already read. It looks at the
// raw JSON for whether a section was given and at the parsed map for the points.
void CheckMode(RuleScope& scope, MapAsset& map) {
  const bool boss = map.mode == GameMode::BossHunt;
  // Present and not null: a malformed section is already reported where it is.
  auto given = [&](const char* key) { return scope.Value(key) != nullptr && !scope.Value(key)->is_null(); };
  if (boss) {
    if (given("barrier")) scope.ErrorAt("barrier", "unknown key (a Boss Hunt map has no barrier)");
    if (!given("loopBackground")) {
      scope.ErrorAt("loopBackground", "missing (expected the looping background of a Boss Hunt map)");
    }
  } else {
    // The reverse of the Boss Hunt case: here the barrier is required and the looping background
    // refused. A null counts as not given in both.
    if (!given("barrier")) scope.ErrorAt("barrier", "missing (expected the barrier object)");
    if (given("loopBackground"))
      scope.ErrorAt("loopBackground", "unknown key (only Boss Hunt maps loop their background)");
  }
  DataReader& reader = scope.Reader();
  const std::string pointsAt = scope.At("points");
  int groups = 0, bosses = 0, humans = 0, citizens = 0;
  // The latest group seen so far in the walk, or null before the first. It points into map.points,
  // so the loop must not add or remove points.
  const MapPoint* group = nullptr;
  for (std::size_t i = 0; i < map.points.size(); ++i) {
    const MapPoint& p = map.points[i];
    const std::string at = reader.Child(pointsAt, i);
    const bool bossRole = p.role == MapPointRole::BossAndHumanGroup || p.role == MapPointRole::BossSpawnPoint ||
                          p.role == MapPointRole::HumanSpawnPoint;
    // Placed on the role of the offending point, so each misplaced one gets its own message.
    if (bossRole && !boss) {
      reader.Error(reader.Child(at, "role"), "expected a role of this mode (" + std::string(MapPointRoleName(p.role)) +
                                                 " is for Boss Hunt maps)");
    }
    if (p.role == MapPointRole::CitizenGroup && map.mode != GameMode::RescueCitizen) {
      reader.Error(reader.Child(at, "role"), "expected a role of this mode (citizenGroup is for Rescue Citizens maps)");
    }
    if (p.role == MapPointRole::BossAndHumanGroup) {
      ++groups;
      group = &p;
      // The group gets its place from the track, so a parent to be local to would contradict that.
      if (!p.parent.empty()) reader.Error(reader.Child(at, "parent"), "unknown key (the group rides the track itself)");
    }
    if (p.role == MapPointRole::BossSpawnPoint) ++bosses;
    if (p.role == MapPointRole::HumanSpawnPoint) ++humans;
    if (p.role == MapPointRole::CitizenGroup) ++citizens;
    // Because `group` is filled as the walk proceeds, a spawn point listed before the group fails
    // even with the right parent name: group, boss, human passes, while boss, group, human is
    // reported at the boss's parent. Outside Boss Hunt the role has been reported already, hence
    // the `boss` test.
    if ((p.role == MapPointRole::BossSpawnPoint || p.role == MapPointRole::HumanSpawnPoint) && boss &&
        (!group || p.parent != group->name)) {
      reader.Error(reader.Child(at, "parent"),
                   "expected the bossAndHumanGroup point, defined before (spawn points ride with the group)");
    }
  }
  // Counts cover the whole list, so they are compared after the loop. The message gives them in
  // the order group, boss, humans: two bosses and three humans read as "found 1, 2, 3".
  if (boss && (groups != 1 || bosses != 1 || humans < 1)) {
    scope.ErrorAt("points",
                  "expected exactly one bossAndHumanGroup, exactly one bossSpawnPoint and at least one "
                  "humanSpawnPoint after it (found " +
                      std::to_string(groups) + ", " + std::to_string(bosses) + ", " + std::to_string(humans) + ")");
  }
  if (map.mode == GameMode::RescueCitizen && citizens < 1) {
    scope.ErrorAt("points", "expected at least one citizenGroup point");
  }
}

}  // namespace

// Takes over the general asset style and replaces one message, the one for text that does not
// parse as JSON; it is reported without a path because there is no value to point at yet.
const ReportStyle& MapStyle() {
  static const ReportStyle style = [] {
    ReportStyle s = AssetStyle();
    s.invalidJson = [](DataReader& reader, const std::string&, const json::exception& e) {
      reader.Error("", std::string("expected valid JSON (") + e.what() + ")");
    };
    return s;
  }();
  return style;
}

const ObjectSchema<MapAsset>& MapAssetSchema() {
  static const ObjectSchema<MapAsset> schema = [] {
    ObjectSchema<MapAsset> s("MapAsset", "A battle map scene.");
    s.Expected("an object");
    s.Custom(FieldDoc{"name", "text", "the file's stem: the scene name the game configuration uses"},
             [](RuleScope& scope, const json*, MapAsset& map) {
               // On entry `map.name` has to hold the file's stem already. It is copied first
               // because ReadField overwrites it with the name found in the JSON, and the two are
               // then compared exactly, including case.
               const std::string stem = map.name;
               if (!scope.ReadField("name", Text("the map's name, " + Quoted(stem)), map.name, true)) return false;
               if (map.name == stem) return true;
               scope.ErrorAt("name", "expected " + Quoted(stem) + " (the file's name), found " + Quoted(map.name));
               return false;
             });
    s.Field("mode", &MapAsset::mode, EnumOf<GameMode>(),
            "which controller the scene gets and which rules of the sections apply");
    // The track is checked against the ground below, however each was written.
    s.Field("ground", &MapAsset::ground, GroundSchema().Spec(), "the walkable ground");
    s.Partial();
    s.Field("track", &MapAsset::track, TrackSchema().Spec(), "the train's track");
    s.Partial();
    // Reads what is there without insisting on it; a missing or forbidden barrier is reported by
    // CheckMode.
    s.Custom(FieldDoc{"barrier", "MapBarrier",
                      "where the zombies stop; required, except on BossHunt maps (where it is "
                      "refused)",
                      &BarrierSchema().Doc()},
             Section<MapAsset>("barrier", OrNull(Maybe(BarrierSchema().Spec())), &MapAsset::barrier));
    s.Optional("obstacles", &MapAsset::obstacles,
               OrNull(ArrayOf(ObstacleSchema().Spec(), "a list of obstacles", "list of MapObstacle")), {},
               "props with a collider, carved from the navmesh");
    s.Optional("decorations", &MapAsset::decorations,
               OrNull(ArrayOf(DecorationSchema().Spec(), "a list of decorations", "list of MapDecoration")), {},
               "props without a collider");
    // Read by its own function, not ArrayOf, because each point is judged against the names of the
    // points before it.
    s.Custom(FieldDoc{"points", "list of MapPoint", "named points of the extra modes", &PointSchema().Doc(), true},
             ReadPoints);
    s.Custom(FieldDoc{"loopBackground", "MapLoopBackground",
                      "the endless scenery; required on BossHunt maps, refused elsewhere", &BackgroundSchema().Doc()},
             Section<MapAsset>("loopBackground", OrNull(Maybe(BackgroundSchema().Spec())), &MapAsset::loopBackground));
    s.Optional("nav", &MapAsset::nav, OrNull(NavSchema().Spec()), engine::NavMeshBuildSettings(),
               "navmesh build settings");
    // Checked for its type but not stored: the MapAsset parameter is unnamed, and nothing of the
    // text reaches the scene.
    s.Custom(FieldDoc{"description", "text", "a line for people reading the file", nullptr, true},
             [](RuleScope& scope, const json* value, MapAsset&) {
               if (value == nullptr || value->is_string()) return true;
               scope.ErrorAt("description", "expected a text");
               return false;
             });
    // Registered on the map itself, not on a section, since this compares the track with the
    // ground and CheckMode needs the mode together with the barrier, the points and the
    // background.
    s.Check(CheckTrackOnGround);
    s.Check(CheckMode);
    return s;
  }();
  return schema;
}

/*
 * Describes which fields each template kind has, what values they take and how they are read, and
 * serves the same descriptions as documentation. Small value specs such as Number, Vec and Ref are
 * combined into schemas for parts (shadow, collider, clips, beam), and those into one schema per
 * kind. ReadUnitTemplate reads the name and kind first, then passes the object to that kind's
 * entry in SchemaOf. Errors and references gather in the DataReader, whose error count decides
 * whether a template is kept. Field order matters, because several rules look at fields listed
 * before them.
 */
#include "battle/templates/unit_template_schema.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/templates/unit_template_kinds.h"
#include "engine/schema/object_schema.h"
#include "engine/schema/vector_rules.h"

namespace {

using nlohmann::json;
using Kind = UnitTemplateKind;
using namespace unit_kinds;

constexpr std::size_t MAX_NAME_LENGTH = 64;

// What a wrong value was, for the end of a message.
std::string Found(const json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // Long text is cut to 40 bytes so that a wrong value cannot swamp its message.
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    return "found " + Quoted(s);
  }
  if (v.is_number() || v.is_boolean() || v.is_null()) return "found " + v.dump();
  return v.is_array() ? "found an array" : "found an object";
}

// Ignores case, so "Attack01" and "ATK" both count. The lambda takes an unsigned char because
// tolower is undefined for negative values.
bool HasAttackWord(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("atk") != std::string::npos || lower.find("attack") != std::string::npos;
}

// Closed ranges, or open at the bottom ("above 0").
struct Range {
  double lo;
  double hi;
  bool loOpen = false;
  // The test for a finite value refuses NaN and infinity whatever the bounds are.
  bool Holds(double v) const { return std::isfinite(v) && (loOpen ? v > lo : v >= lo) && v <= hi; }
  std::string Text() const {
    return loOpen ? "above " + Num(lo) + " and at most " + Num(hi) : "from " + Num(lo) + " to " + Num(hi);
  }
};
constexpr Range POSITIVE{0, 20, true};
constexpr Range OFFSET{-20, 20};
constexpr Range SECONDS{0, 30};
constexpr Range TURN_SPEED{0, 100, true};

// "a number of seconds above 0 and at most 60"; a note says why the rule matters and ends every
// message about the value.
ValueSpec<float> Number(Range range, std::string_view unit = {}, std::string note = {}) {
  std::string expected = "a number";
  // A rate reads "a number per second from 0 to 100", any other unit "a number of seconds from 0
  // to 10".
  if (unit.rfind("per ", 0) == 0) {
    expected += " " + std::string(unit);
  } else if (!unit.empty()) {
    expected += " of " + std::string(unit);
  }
  expected += " " + range.Text();
  // The short form for the field table drops the leading "a ", so the text built above must go on
  // starting with it.
  auto spec = NumberWhere<float>(expected, expected.substr(2), [range](double v) { return range.Holds(v); });
  return note.empty() ? spec : WithNote(std::move(spec), std::move(note));
}

template <int N>
ValueSpec<glm::vec<N, float>> Vec(Range range, std::string_view unit) {
  const std::string expected =
      "an array of " + std::to_string(N) + " numbers " + range.Text() + " (" + std::string(unit) + ")";
  return ValueWhere<glm::vec<N, float>>(expected,
                                        "[" + std::to_string(N) + " numbers] " + range.Text() + " " + std::string(unit),
                                        [range](const json& v, glm::vec<N, float>& out) {
                                          // All elements are tested before any is written, so a
                                          // wrong array leaves the output as it was. An array of
                                          // another length is refused, not padded or cut.
                                          if (!v.is_array() || v.size() != static_cast<std::size_t>(N)) return false;
                                          for (std::size_t i = 0; i < v.size(); ++i) {
                                            if (!v[i].is_number() || !range.Holds(v[i].get<double>())) return false;
                                          }
                                          for (int i = 0; i < N; ++i)
                                            out[i] = v[static_cast<std::size_t>(i)].get<float>();
                                          return true;
                                        });
}

ValueSpec<glm::vec4> Color() { return ColorWhere("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1"); }

ValueSpec<std::string> ModelName() {
  return Checked(
      TextWhere("the name of a model of assets/models", "model name", [](std::string_view t) { return !t.empty(); }),
      [](DataReader& reader, const std::string& path, const std::string& name) {
        // Only a definite no from the catalogue refuses the name. ReadFile supplies the catalogue,
        // which asks the model library.
        if (reader.InCatalogue("model", name) != false) return true;
        reader.Error(path, "unknown model " + Quoted(name) + " (not in assets/models)");
        return false;
      });
}

// The limit and the letters are plain ASCII, so the length in bytes is the length in characters.
// An empty name is refused.
bool IsName(std::string_view s) {
  return !s.empty() && s.size() <= MAX_NAME_LENGTH && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

ValueSpec<std::string> TemplateName() {
  return AbsentAs(TextWhere("a name of lower-case letters, digits and _ (at most 64)", "name", IsName),
                  "a template name");
}

// A template of one of `kinds`, resolved once every file of the load is read.
ValueSpec<std::string> Ref(const std::vector<Kind>& kinds) {
  // This text is both what the user reads and the key that Resolve gives to GroupNamed, so `kinds`
  // has to be one of the groups listed there.
  const std::string group = KindList(kinds);
  return Checked(TextWhere("the name of a " + group + " template", "a " + group + " template", IsName),
                 [group](DataReader& reader, const std::string& path, const std::string& name) {
                   // Only records the reference and accepts it, since the target may stand in a
                   // file not read yet. UnitTemplateBatch::Finish checks that it exists and has a
                   // fitting kind.
                   reader.Refer(group, name, path);
                   return true;
                 });
}

ValueSpec<ProjectileMoveType> MoveType() { return EnumOf<ProjectileMoveType>(); }

// ---- parts ----

const ObjectSchema<ShadowTemplate>& ShadowSchema() {
  // Built on first use and kept for the whole run, because other schemas and the documentation
  // refer to it.
  static const ObjectSchema<ShadowTemplate> schema = [] {
    ObjectSchema<ShadowTemplate> s("Shadow", "The disc kept on the ground under the unit.");
    s.Expected("a shadow {model, scale}");
    s.Field("model", &ShadowTemplate::model, ModelName(), "the disc's model");
    s.Optional("scale", &ShadowTemplate::scale, Number(POSITIVE), 1.f, "its scale");
    return s;
  }();
  return schema;
}

ObjectSchema<ColliderTemplate> MakeColliderSchema(engine::ShapeType shape) {
  using Shape = engine::ShapeType;
  const char* name = shape == Shape::Sphere ? "sphere" : shape == Shape::Box ? "box" : "capsule";
  ObjectSchema<ColliderTemplate> s(std::string(name) + " collider", "The hit collider.");
  s.Noun(std::string(name) + " collider");
  // Listed for the documentation and as an accepted key. ReadCollider has read the shape by then,
  // as it needs it to choose this schema.
  s.Known(FieldDoc{"shape", "sphere, box or capsule", "the collider's shape"});
  s.Optional("center", &ColliderTemplate::center, Vec<3>(OFFSET, "world units"), glm::vec3(0.f), "local offset");
  s.Optional("trigger", &ColliderTemplate::trigger, Flag(), false,
             "a trigger reports contacts without blocking; must be true for projectiles, which hit through it");
  // The fields depend on the shape: a sphere has a radius, a box a size, a capsule a radius and a
  // height. A key of another shape is not among this schema's fields.
  if (shape != Shape::Box) s.Field("radius", &ColliderTemplate::radius, Number(POSITIVE, "world units"), "radius");
  if (shape == Shape::Box) s.Field("size", &ColliderTemplate::size, Vec<3>(POSITIVE, "world units"), "[x, y, z]");
  if (shape == Shape::Capsule) {
    s.Field("height", &ColliderTemplate::height, Number(POSITIVE, "world units"), "total length, caps included");
    s.Optional(
        "direction", &ColliderTemplate::direction,
        IntegerWhere<int>("the axis 0 (X), 1 (Y) or 2 (Z)", "0, 1 or 2", [](long long v) { return v >= 0 && v <= 2; }),
        1, "the capsule's axis: 0 X, 1 Y, 2 Z");
  }
  return s;
}

// One schema per shape, kept for the whole run, since ColliderDoc hands out references into them.
const ObjectSchema<ColliderTemplate>& ColliderSchema(engine::ShapeType shape) {
  static const ObjectSchema<ColliderTemplate> sphere = MakeColliderSchema(engine::ShapeType::Sphere);
  static const ObjectSchema<ColliderTemplate> box = MakeColliderSchema(engine::ShapeType::Box);
  static const ObjectSchema<ColliderTemplate> capsule = MakeColliderSchema(engine::ShapeType::Capsule);
  return shape == engine::ShapeType::Sphere ? sphere : shape == engine::ShapeType::Box ? box : capsule;
}

// The collider by its shape; projectiles hit through theirs.
std::function<bool(RuleScope&, const json*, UnitTemplate&)> ReadCollider(bool projectile) {
  // Runs as a custom field because the shape has to be known before the remaining keys can be
  // judged.
  return [projectile](RuleScope& scope, const json* value, UnitTemplate& t) {
    DataReader& reader = scope.Reader();
    const std::string at = scope.At("collider");
    if (value == nullptr) {
      reader.Missing(at, "a collider {shape, ...}");
      return false;
    }
    if (!value->is_object()) {
      reader.Mismatch(at, "a collider {shape, ...}", *value);
      return false;
    }
    using Shape = engine::ShapeType;
    ColliderTemplate col;
    RuleScope collider(reader, at, value);
    const auto shape = ChoiceOf<Shape>("sphere, box or capsule", "sphere, box or capsule",
                                       {{"sphere", Shape::Sphere}, {"box", Shape::Box}, {"capsule", Shape::Capsule}});
    // Without a valid shape there is no schema to read the rest with, so reading stops at this
    // error.
    if (!collider.ReadField("shape", shape, col.shape, true)) return false;
    bool ok = ColliderSchema(col.shape).Read(reader, *value, at, col);
    // The trigger defaults to false, so a projectile that leaves it out is refused as well; it has
    // to say true itself.
    if (projectile && !col.trigger) {
      collider.ErrorAt("trigger", "expected true (a projectile hits through its trigger)");
      ok = false;
    }
    // Stored even after an error; the errors already recorded keep the template from being used.
    t.collider = col;
    return ok;
  };
}

// An event, with the length of its clip when that is known.
struct EventRead : engine::AnimationEvent {
  // Used when the clip's length is unknown. It equals the greatest length a clip may have, so it
  // refuses no time that could be right.
  float within = 30;
};

const ObjectSchema<EventRead>& EventSchema() {
  static const ObjectSchema<EventRead> schema = [] {
    ObjectSchema<EventRead> s("AnimationEvent", "A moment of a clip.");
    s.Expected("an event {time, name}");
    // A custom field, since its upper limit differs from event to event and a fixed range could
    // not express it.
    s.Custom(FieldDoc{"time", "number of seconds 0..length", "seconds from the clip's start, within the clip"},
             [](RuleScope& scope, const json*, EventRead& e) {
               return scope.ReadField("time", Number(Range{0, e.within}, "seconds (within the clip)"), e.time, true);
             });
    s.Field("name", &engine::AnimationEvent::name,
            AbsentAs(TextWhere("a non-empty event name", "text", [](std::string_view t) { return !t.empty(); }),
                     "the event's name"),
            "what listeners match on (DealDamage: the hit frame)");
    return s;
  }();
  return schema;
}

ObjectSchema<engine::AnimationClip> MakeClipSchema(bool attack) {
  using Clip = engine::AnimationClip;
  ObjectSchema<Clip> s("AnimationClip", "A clip's timeline.");
  s.Expected("a clip {name, length, loop, events}");
  s.Field("name", &Clip::name,
          AbsentAs(TextWhere("a non-empty clip name", "text", [](std::string_view t) { return !t.empty(); }),
                   "the clip's name"),
          "unique within the template");
  // Only attack clips carry this rule, because the attack pace is looked up by the word in the
  // clip's name.
  if (attack) {
    s.Then([](RuleScope& scope, Clip& clip) {
      if (!HasAttackWord(clip.name)) {
        scope.ErrorAt("name", "expected a name holding \"atk\" or \"attack\" (the attack pace is read from it)");
      }
    });
  }
  // Must stay ahead of events, whose times are limited by the length read here.
  s.Field("length", &Clip::length, Number(Range{0, 30, true}, "seconds"), "seconds");
  s.Optional("loop", &Clip::loop, Flag(), false, "plays again from its start");
  s.Custom(FieldDoc{"events", "list of AnimationEvent", "timed events", &EventSchema().Doc(), true},
           [](RuleScope& scope, const json* value, Clip& clip) {
             if (value == nullptr) return true;
             DataReader& reader = scope.Reader();
             if (!value->is_array()) {
               reader.Mismatch(scope.At("events"), "an array of events {time, name}", *value);
               return false;
             }
             bool ok = true;
             for (std::size_t i = 0; i < value->size(); ++i) {
               const json& e = (*value)[i];
               const std::string at = reader.Child(scope.At("events"), i);
               if (!e.is_object()) {
                 reader.Mismatch(at, "an event {time, name}", e);
                 ok = false;
                 continue;
               }
               EventRead event;
               // In a clip of 0.8 s an event at 1.0 s is refused. When the length itself was
               // wrong, the wide default stays, so one mistake does not cause a second message for
               // each event.
               if (scope.Read("length")) event.within = clip.length;
               // Read stands before the && so that later events are still read and reported after
               // a bad one.
               ok = EventSchema().Read(reader, e, at, event) && ok;
               // Kept even when it is faulty, so that the count of hit frames below still sees an
               // event whose time alone was wrong. Only the AnimationEvent part is stored; the
               // limit is dropped.
               clip.events.push_back(event);
             }
             return ok;
           });
  // Damage is timed by this event, so none would leave the moment of the hit open and two would
  // make it unclear. The events key is optional in itself, but an attack clip without it has 0 hit
  // frames and fails here.
  if (attack) {
    s.Check([](RuleScope& scope, Clip& clip) {
      const auto hits = std::count_if(clip.events.begin(), clip.events.end(),
                                      [](const engine::AnimationEvent& e) { return e.name == HIT_FRAME_EVENT; });
      if (hits != 1) {
        scope.ErrorAt("events", "expected exactly one " + Quoted(HIT_FRAME_EVENT) + " event (the hit frame), found " +
                                    std::to_string(hits));
      }
    });
  }
  return s;
}

// The two variants differ in their rules, not in their fields: the attack one also wants the word
// in the name and a single hit frame.
const ObjectSchema<engine::AnimationClip>& ClipSchema(bool attack) {
  static const ObjectSchema<engine::AnimationClip> plain = MakeClipSchema(false);
  static const ObjectSchema<engine::AnimationClip> withHit = MakeClipSchema(true);
  return attack ? withHit : plain;
}

// The clips of a template by role, each kept as far as it was read.
struct ClipSet {
  std::optional<engine::AnimationClip> idle, move, attack, die;
  // The names seen so far in this template, shared by the checks of the roles to find duplicates.
  std::set<std::string> names;
};

// Builds a schema with one key per role, required roles first. Each role is tied to its ClipSet
// member, and its checks run on the shared set, so the order of the roles decides which of two
// equal names is reported.
ObjectSchema<ClipSet> MakeAnimationsSchema(std::vector<std::string_view> required,
                                           std::vector<std::string_view> optional) {
  std::vector<std::string_view> roles = required;
  roles.insert(roles.end(), optional.begin(), optional.end());
  std::string list;
  for (std::string_view role : roles) list += (list.empty() ? "" : ", ") + std::string(role);
  ObjectSchema<ClipSet> s("Animations", "The template's clips by role.");
  s.Expected("an object of the clips " + list);
  for (std::string_view role : roles) {
    // Any role other than idle, move and attack lands in die, so a new role needs its own branch
    // here.
    std::optional<engine::AnimationClip> ClipSet::*member = role == "idle"     ? &ClipSet::idle
                                                            : role == "move"   ? &ClipSet::move
                                                            : role == "attack" ? &ClipSet::attack
                                                                               : &ClipSet::die;
    const bool attack = role == "attack";
    auto spec = AbsentAs(Maybe(ClipSchema(attack).Spec()), "a clip");
    const std::string meaning = attack ? "the attack clip, with its DealDamage hit frame" : "a clip";
    // A required role gets a mandatory field; an optional one defaults to no clip.
    if (std::find(required.begin(), required.end(), role) != required.end()) {
      s.Field(std::string(role), member, spec, meaning);
    } else {
      s.Optional(std::string(role), member, spec, std::nullopt, meaning);
    }
    s.Partial();
    const bool beforeAttack = role == "idle" || role == "move";
    // Runs once per role. The role is copied into a string because the check outlives this
    // function.
    s.Check([member, role = std::string(role), beforeAttack](RuleScope& scope, ClipSet& set) {
      const auto& clip = set.*member;
      // A clip that is absent or has no readable name has nothing to compare.
      if (!clip || clip->name.empty()) return;
      // With idle and die both named "stand", the idle clip passes and the error falls on die.
      if (!set.names.insert(clip->name).second) {
        scope.ErrorAt(role, "name", "duplicate clip name " + Quoted(clip->name));
      }
      // RobotTemplate::Clips lists idle and move before attack, so an idle clip named
      // "idle_attack" would be found first and set the attack pace.
      if (beforeAttack && HasAttackWord(clip->name)) {
        scope.ErrorAt(
            role, "name",
            "expected a name without \"atk\" or \"attack\" (the attack pace is read from the first clip named "
            "so)");
      }
    });
  }
  return s;
}

// The role names are taken from the schema, so the description follows any change to the roles.
FieldDoc AnimationsDoc(const ObjectSchema<ClipSet>& schema, bool optional, std::string more = {}) {
  std::string roles;
  for (const FieldDoc& f : schema.Doc().fields) roles += (roles.empty() ? "" : ", ") + f.name;
  return FieldDoc{"animations", "object of clips", "the clips " + roles + " (an animation clip each, below)" + more,
                  nullptr, optional};
}

// Reads the animations into a clip set; false when the block is missing or anything in it is wrong.
bool ReadAnimations(RuleScope& scope, const json* value, const ObjectSchema<ClipSet>& schema, ClipSet& set) {
  // Reports a missing block itself, naming the roles. A caller for which the block is optional
  // must test for null before calling.
  if (value == nullptr) {
    std::string roles;
    for (const FieldDoc& f : schema.Doc().fields) roles += (roles.empty() ? "" : ", ") + f.name;
    scope.Reader().Missing(scope.At("animations"), "an object of the clips " + roles);
    return false;
  }
  return schema.Read(scope.Reader(), *value, scope.At("animations"), set);
}

const ObjectSchema<ClipSet>& ZombieAnimations() {
  static const ObjectSchema<ClipSet> schema = MakeAnimationsSchema({"idle", "move", "attack", "die"}, {});
  return schema;
}
const ObjectSchema<ClipSet>& RobotAnimations() {
  static const ObjectSchema<ClipSet> schema = MakeAnimationsSchema({"idle", "move", "attack"}, {});
  return schema;
}
// No attack clip: a laser robot keeps a beam on its target and fires no shots that need a hit
// frame.
const ObjectSchema<ClipSet>& LaserRobotAnimations() {
  static const ObjectSchema<ClipSet> schema = MakeAnimationsSchema({"idle", "move"}, {});
  return schema;
}
// The attack role is optional here, so a block without it is valid and leaves the clip unset.
const ObjectSchema<ClipSet>& SkillAnimations() {
  static const ObjectSchema<ClipSet> schema = MakeAnimationsSchema({}, {"attack"});
  return schema;
}

// A gradient key, with the keys before it.
struct KeyRead : GradientKey {
  // Must be set before the key is read, because the order check follows it without testing for
  // null.
  const std::vector<GradientKey>* before = nullptr;
};

const ObjectSchema<KeyRead>& GradientKeySchema() {
  static const ObjectSchema<KeyRead> schema = [] {
    ObjectSchema<KeyRead> s("GradientKey", "A colour at a point of the bar.");
    s.Expected("a gradient key {time, color}");
    s.Field("time", &GradientKey::time, Number(Range{0, 1}), "0 to 1, ascending");
    s.Then([](RuleScope& scope, KeyRead& key) {
      // Equal times are allowed, which gives a hard step between two colours. Keys at 0, 0.5, 0.5
      // and 1 pass; 0, 0.6 and 0.5 fail at the third.
      if (!key.before->empty() && key.time < key.before->back().time) {
        scope.ErrorAt("time", "expected times in ascending order");
      }
    });
    s.Field("color", &GradientKey::color, Color(), "the colour at that value");
    return s;
  }();
  return schema;
}

bool ReadGradient(RuleScope& scope, const json* value, HpBarTemplate& t) {
  DataReader& reader = scope.Reader();
  const std::string at = scope.At("gradient");
  if (value == nullptr) {
    reader.Missing(at, "an array of two or more {time, color} keys (useGradient is on)");
    return false;
  }
  // One key is refused like a value of the wrong type, since a gradient needs two ends.
  if (!value->is_array() || value->size() < 2) {
    reader.Mismatch(at, "an array of two or more {time, color} keys", *value);
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const json& k = (*value)[i];
    if (!k.is_object()) {
      reader.Mismatch(reader.Child(at, i), "a gradient key {time, color}", k);
      ok = false;
      continue;
    }
    KeyRead key;
    // Points to the list being filled, so each key is compared with the one stored just before it.
    key.before = &t.gradient;
    ok = GradientKeySchema().Read(reader, k, reader.Child(at, i), key) && ok;
    // A faulty key is stored too, and the next one is compared with it. The template is refused in
    // that case anyway.
    t.gradient.push_back(key);
  }
  return ok;
}

const ObjectSchema<LaserBeamTemplate>& LaserBeamSchema() {
  static const ObjectSchema<LaserBeamTemplate> schema = [] {
    using B = LaserBeamTemplate;
    ObjectSchema<B> s("LaserBeam", "The beam a laser robot keeps on its target.");
    s.Expected("the beam's settings");
    s.Field("beamEndOffset", &B::beamEndOffset, Number(Range{0, 5}, "world units"),
            "how far short of the target the beam stops (where the end effect sits)");
    s.Field("textureScrollSpeed", &B::textureScrollSpeed, Number(Range{0, 100}, "per second"),
            "texture lengths a second the beam's texture runs towards the robot");
    s.Optional("textureLengthScale", &B::textureLengthScale, Number(Range{0, 100, true}, "world units"), 1.f,
               "beam length per texture repeat");
    s.Field("width", &B::width, Number(Range{0, 2, true}, "world units"), "beam width");
    s.Field("color", &B::color, Color(), "beam colour");
    // Both effects are recorded as references, so a beam naming an unknown vfx gets its robot
    // refused in Finish.
    s.Field("startEffect", &B::startEffect, Ref(VFX), "vfx shown at the robot's end while the beam shows");
    s.Field("endEffect", &B::endEffect, Ref(VFX), "vfx shown at the target's end");
    return s;
  }();
  return schema;
}

// ---- the kinds ----

// What every template has, in the order its keys are listed.
template <class T>
ObjectSchema<T> MakeTemplateSchema(Kind kind) {
  const std::string name = UnitTemplateKindName(kind);
  ObjectSchema<T> s(name, "A " + name + " template.");
  s.Noun(name + " template");
  // The name and kind are read by ReadUnitTemplate before this schema is chosen; here they are
  // only described and accepted as keys.
  s.Known(FieldDoc{"name", "name",
                   "the template's name, unique in the folder: lower-case letters, digits and _, at "
                   "most 64"});
  s.Known(FieldDoc{"kind", "UnitTemplateKind: " + EnumMemberList<UnitTemplateKind>(), "what the template builds"});
  s.Optional("scale", &UnitTemplate::scale, Number(POSITIVE), 1.f,
             "uniform scale of the object: the model, the collider and every point");
  // Floating texts and health bars have no model, so they take neither model nor tint.
  if (HasModel(kind)) {
    s.Field("model", &UnitTemplate::model, ModelName(), "its look: a model of assets/models");
    s.Optional("tint", &UnitTemplate::tint, Color(), glm::vec4(1.f),
               "colour multiplied into the model's colours (effects share white models and tint them)");
  }
  // Projectiles and zombies, bosses included, are the kinds that can hit or be hit. For
  // projectiles the collider must also be a trigger.
  if (HasCollider(kind)) {
    s.Custom(FieldDoc{"collider", "collider", "the hit collider (below)"}, ReadCollider(IsProjectile(kind)));
  }
  return s;
}

// Serves the three projectile kinds. The missile adds its homing fields, and the instant
// projectile keeps the same flight fields as the plain one.
ObjectSchema<ProjectileTemplate> MakeProjectileSchema(Kind kind) {
  using P = ProjectileTemplate;
  auto s = MakeTemplateSchema<P>(kind);
  if (kind == Kind::Missile) {
    s.Field("moveStraightTime", &P::moveStraightTime, Number(Range{0, 10}, "seconds"),
            "straight flight before the missile starts homing; less than liveTimeMax");
    s.Field("autoFindTarget", &P::autoFindTarget, Flag(),
            "a missile without a target looks for one below it once it homes");
  }
  s.Field("speed", &P::speed, Number(Range{0, 200, true}, "world units per second"),
          "flight speed (for arcing shots, the horizontal speed: it sets the flight time)");
  s.Field("liveTimeMax", &P::liveTimeMax,
          Number(Range{0, 60, true}, "seconds",
                 "every projectile needs a finite lifetime, or one that never hits never returns to its pool"),
          "flight time after which an unspent shot returns to its pool");
  if (kind == Kind::Missile) {
    s.Check([](RuleScope& scope, P& t) {
      // Compares the two only when both were read, so a wrong value is not reported again as a
      // wrong order. Equal times are refused too: 2 s straight in a 2 s life leaves no time to
      // home.
      if (scope.Read("moveStraightTime") && scope.Read("liveTimeMax") && t.moveStraightTime >= t.liveTimeMax) {
        scope.ErrorAt("moveStraightTime", "expected less than liveTimeMax (the missile would never home)");
      }
    });
  }
  s.Field("waitDestroyTime", &P::waitDestroyTime, Number(Range{0, 10}, "seconds"),
          "time between impact and return (the shot stays visible, collider off)");
  s.Optional("hitEffect", &P::hitEffect, Ref(VFX), std::string(), "vfx played where the shot hits");
  return s;
}

// Shared by effects and floating texts. The texts bring other descriptions of the same fields and
// one extra rule, which is why the flag is needed.
template <class T>
void AddVfxFields(ObjectSchema<T>& s, bool flyText) {
  s.Field("selfStop", &VfxTemplate::selfStop, Flag(),
          flyText ? "must be true: the text returns itself once its flight is over"
                  : "whether the effect stops itself; false: its owner stops it (the flame spray, the beam ends)");
  if (flyText) {
    // The field stays mandatory for texts although only true is accepted, so the file states it
    // openly.
    s.Then([](RuleScope& scope, T& t) {
      if (!t.selfStop)
        scope.ErrorAt("selfStop", "expected true (a floating text returns itself once its flight is over)");
    });
  }
  s.Optional("waitToStopTime", &VfxTemplate::waitToStopTime, Number(SECONDS, "seconds"), 1.f,
             flyText ? "the flight: the text rises 3 units over it and fades in its second half"
                     : "with selfStop, the time it plays before it stops emitting");
  s.Optional("waitToDestroyTime", &VfxTemplate::waitToDestroyTime, Number(SECONDS, "seconds"), 0.f,
             "after stopping, the time left for what it already emitted before it returns; 0 returns at once");
}

ObjectSchema<VfxTemplate> MakeVfxSchema() {
  auto s = MakeTemplateSchema<VfxTemplate>(Kind::Vfx);
  AddVfxFields(s, false);
  return s;
}

ObjectSchema<FlyTextTemplate> MakeFlyTextSchema() {
  using F = FlyTextTemplate;
  auto s = MakeTemplateSchema<F>(Kind::FlyText);
  s.Field("originFontSize", &F::originFontSize, Number(Range{0, 100, true}, "tenths of a world unit"),
          "font size of the world text at text scale 1, in tenths of a world unit of line height (6: 0.6 units, "
          "about a third of a zombie)");
  s.Field("defaultColor", &F::defaultColor, Color(),
          "the text's colour (a damage text is then recoloured with its unit's damageColor)");
  AddVfxFields(s, true);
  return s;
}

ObjectSchema<HpBarTemplate> MakeHpBarSchema() {
  using H = HpBarTemplate;
  auto s = MakeTemplateSchema<H>(Kind::HpBar);
  s.Field("size", &H::size, Vec<2>(POSITIVE, "world units"), "[width, height] of the background");
  s.Optional("fillerOffset", &H::fillerOffset, Vec<2>(OFFSET, "world units"), glm::vec2(0.f),
             "the filler's offset from the background's centre");
  s.Field("fillerRange", &H::fillerRange, Vec<2>(Range{0, 20}, "world units"),
          "[width at 0, width at 1] of the filler; first at most second, second at most size[0]");
  // Needs size to be listed earlier. With size [2, 0.3] a fillerRange of [0, 2.4] is refused at
  // its second number, while [1, 0.5] is refused as a whole because the filler would shrink as the
  // value grows.
  s.Then([](RuleScope& scope, H& t) {
    if (t.fillerRange.x > t.fillerRange.y) {
      scope.ErrorAt("fillerRange", "expected the width at 0 to be at most the width at 1");
    } else if (scope.Read("size") && t.fillerRange.y > t.size.x) {
      scope.ErrorAt("fillerRange", 1, "expected at most the bar's width size[0] = " + Num(t.size.x));
    }
  });
  s.Field("fillerHeight", &H::fillerHeight, Number(POSITIVE, "world units"), "the filler's height, at most size[1]");
  s.Then([](RuleScope& scope, H& t) {
    // Skipped when size was not read, as there is then no height to compare with.
    if (scope.Read("size") && t.fillerHeight > t.size.y) {
      scope.ErrorAt("fillerHeight", "expected at most the bar's height size[1] = " + Num(t.size.y));
    }
  });
  s.Field("backgroundColor", &H::backgroundColor, Color(), "colour of the background");
  s.Field("color", &H::color, Color(), "filler colour when no gradient is used");
  s.Optional("useGradient", &H::useGradient, Flag(), false, "colour the filler by the gradient at its value");
  s.Custom(FieldDoc{"gradient", "list of GradientKey", "two or more keys; required with useGradient",
                    &GradientKeySchema().Doc(), true},
           [](RuleScope& scope, const json* value, H& t) {
             // The gradient may be left out only while useGradient is off, so that flag has to be
             // read first. A gradient that is given is checked even when the flag is off.
             if (value == nullptr && !t.useGradient) return true;
             return ReadGradient(scope, value, t);
           });
  s.Optional("useTween", &H::useTween, Flag(), false, "ease the width to a new value over 0.2 s");
  s.Optional("tweenSpeed", &H::tweenSpeed, Number(TURN_SPEED), 1.f, "speed factor of that ease");
  return s;
}

ObjectSchema<ZombieTemplate> MakeZombieSchema(Kind kind) {
  using Z = ZombieTemplate;
  auto s = MakeTemplateSchema<Z>(kind);
  // Only a boss has its own health bar; for plain zombies these two keys are not part of the
  // schema.
  if (kind == Kind::Boss) {
    s.Field("hpBar", &Z::hpBar, Ref(HP_BAR), "its health bar: an hp_bar template");
    s.Field("hpBarHeight", &Z::hpBarHeight, Number(Range{0, 30, true}, "world units"),
            "height of the bar above the feet");
  }
  s.Field("targetPointHeight", &Z::targetPointHeight, Number(POSITIVE, "world units"),
          "height of the point shots aim at and effects appear at");
  s.Field("shadow", &Z::shadow, ShadowSchema().Spec(), "the disc kept under the unit");
  s.Custom(AnimationsDoc(ZombieAnimations(), false), [](RuleScope& scope, const json* value, Z& t) {
    ClipSet clips;
    // Success means all four required clips were read, so the optionals below can be dereferenced
    // without a test. Returning early keeps an empty one from being touched.
    if (!ReadAnimations(scope, value, ZombieAnimations(), clips)) return false;
    t.idleClip = *clips.idle;
    t.moveClip = *clips.move;
    t.attackClip = *clips.attack;
    t.dieClip = *clips.die;
    return true;
  });
  s.Field("hitEffect", &Z::hitEffect, Ref(VFX), "vfx at the hit point, facing the shooter");
  s.Field("attackEffect", &Z::attackEffect, Ref(VFX),
          "vfx at the unit's attack point when its attack lands (a claw swipe, a boss's slam)");
  s.Field("disappearEffect", &Z::disappearEffect, Ref(VFX), "vfx where the unit dies");
  s.Field("critEffect", &Z::critEffect, Ref(VFX), "vfx at the target point on a critical hit");
  s.Field("damageText", &Z::damageText, Ref(FLY_TEXT), "floating text of the damage taken");
  s.Field("goldText", &Z::goldText, Ref(FLY_TEXT), "floating text of the gold paid on death");
  s.Field("damageColor", &Z::damageColor, Color(), "colour of its damage texts");
  return s;
}

ObjectSchema<GunTemplate> MakeGunSchema(Kind kind) {
  using G = GunTemplate;
  auto s = MakeTemplateSchema<G>(kind);
  // The flame gun burns through a box trigger in bursts, so it alone needs a duration and a box
  // size.
  if (kind == Kind::FlameGun) {
    s.Field("flameDuration", &G::flameDuration, Number(Range{0, 30, true}, "seconds"),
            "length of one burst of flame (the cooldown between bursts is the level's attack interval)");
    s.Field("flameTriggerSize", &G::flameTriggerSize, Vec<3>(Range{0, 50, true}, "world units"),
            "[x, y, z] of the box trigger that burns; its centre is set by the gun ((0, 0, 4), or (-1.2, 0, 4) while "
            "the train moves), so a depth of 8 reaches 8 units out");
  }
  s.Field("muzzleOffset", &G::muzzleOffset, Vec<3>(Range{-10, 10}, "world units"),
          "where shots and the muzzle effect leave, from the gun's pivot");
  s.Field("rotateSpeed", &G::rotateSpeed, Number(TURN_SPEED, "radians per second"), "how fast it turns to its target");
  return s;
}

ObjectSchema<RobotTemplate> MakeRobotSchema(Kind kind) {
  using R = RobotTemplate;
  const bool laser = kind == Kind::LaserRobot;
  const bool multi = kind == Kind::MultiShootRobot;
  auto s = MakeTemplateSchema<R>(kind);
  // These fields describe shots, which a laser robot does not fire; it gets laserBeam further down
  // instead.
  if (!laser) {
    s.Optional("bulletScale", &R::bulletScale, Number(Range{0, 10, true}), 1.f, "scale of its projectiles");
    s.Field("projectile", &R::projectile, Ref(PROJECTILES), "what it fires");
    s.Field("projectileMove", &R::projectileMove, MoveType(), "Straight, Curve (an arc) or Traceable (homing)");
    s.Field("muzzle", &R::muzzle, Ref(VFX), "vfx at each shoot point per shot");
  }
  s.Field("shadow", &R::shadow, ShadowSchema().Spec(),
          "kept on the ground under the robot (fliers' models hover about 1.4 up)");
  s.Field("moveSpeed", &R::moveSpeed, Number(Range{0, 50, true}, "per second"),
          "share of the distance to its slot closed per second");
  s.Field("rotateSpeed", &R::rotateSpeed, Number(TURN_SPEED, "radians per second"), "how fast it turns to its target");
  const std::string points = multi ? "an array of 2 to 8 shoot points [x, y, z] from -10 to 10"
                                   : "an array of exactly one shoot point [x, y, z] from -10 to 10";
  s.Field("shootPoints", &R::shootPoints,
          ArrayOf(Vec<3>(Range{-10, 10}, "world units"), points, points.substr(12), multi ? 2 : 1, multi ? 8 : 1),
          multi ? "where shots leave; it fires a full shot from every point at each attack" : "where shots leave");
  const ObjectSchema<ClipSet>& animations = laser ? LaserRobotAnimations() : RobotAnimations();
  // Capturing the schema by reference holds because both candidates are static and outlive the
  // lambda.
  s.Custom(AnimationsDoc(animations, false), [laser, &animations](RuleScope& scope, const json* value, R& t) {
    ClipSet clips;
    if (!ReadAnimations(scope, value, animations, clips)) return false;
    t.idleClip = *clips.idle;
    t.moveClip = *clips.move;
    // Stays unset for a laser robot, so its HitFrameTime is 0 and its Clips hold idle and move
    // only.
    if (!laser) t.attackClip = clips.attack;
    return true;
  });
  if (laser) {
    // Maybe fits the beam into an optional member, which stays empty for the other robots, while
    // the key itself is mandatory here.
    s.Field("laserBeam", &R::laserBeam, Maybe(LaserBeamSchema().Spec()), "the beam");
  }
  return s;
}

ObjectSchema<SkillTemplate> MakeSkillSchema() {
  using S = SkillTemplate;
  auto s = MakeTemplateSchema<S>(Kind::Skill);
  s.Field("shootPoint", &S::shootPoint, Vec<3>(Range{-10, 10}, "world units"),
          "where the volley leaves, from the launcher");
  s.Optional("shootRotation", &S::shootRotation, Vec<3>(Range{-360, 360}, "degrees"), glm::vec3(0.f),
             "Euler angles of the shoot point: its forward axis is the volley's first direction");
  s.Field("projectile", &S::projectile, Ref(PROJECTILES),
          "what it fires; each shot flies to a point the head's attack range ahead");
  s.Field("projectileMove", &S::projectileMove, MoveType(), "Straight, Curve or Traceable");
  s.Field("muzzle", &S::muzzle, Ref(VFX), "vfx at the launch: once per volley, or per projectile in sequence");
  s.Field("spawnProjectileInSequence", &S::spawnProjectileInSequence, Flag(),
          "fire the volley one shot at a time instead of all at once");
  s.Optional("spawnInterval", &S::spawnInterval, Number(Range{0, 10}, "seconds"), 0.3f,
             "time between shots in sequence");
  s.Field("IsRandomAngle", &S::IsRandomAngle, Flag(),
          "fan the volley: shot i is turned by spawnDeltaAngle x i about the vertical (a fixed fan, not random)");
  s.Field("spawnDeltaAngle", &S::spawnDeltaAngle, Number(Range{-180, 180}, "degrees"), "the fan's step");
  s.Optional("rotateSpeed", &S::rotateSpeed, Number(TURN_SPEED, "radians per second"), 20.f, "turning speed");
  s.Custom(AnimationsDoc(SkillAnimations(), true,
                         "; with it the volley starts at the clip's DealDamage hit frame, without it at once"),
           [](RuleScope& scope, const json* value, S& t) {
             // No animations block is fine for a skill; the attack clip then stays unset and the
             // volley has no hit frame to wait for.
             if (value == nullptr) return true;
             ClipSet clips;
             if (!ReadAnimations(scope, value, SkillAnimations(), clips)) return false;
             t.attackClip = clips.attack;
             return true;
           });
  return s;
}

// How a template of one kind is read, and its fields.
struct KindSchema {
  // The head carries what was read before the kind's schema could be chosen.
  std::function<AnyUnitTemplate(DataReader&, const json&, const std::string& path, UnitTemplate head)> read;
  // Points into the schema owned by read, so it stays valid as long as this entry or a copy of it
  // lives.
  const SchemaDoc* doc;
};

template <class T>
KindSchema Entry(ObjectSchema<T> made) {
  // Held by a shared pointer because std::function needs a copyable callable, and because the
  // schema must keep its address while entries move about in the table.
  auto schema = std::make_shared<const ObjectSchema<T>>(std::move(made));
  return {[schema](DataReader& reader, const json& j, const std::string& path, UnitTemplate head) {
            T t;
            // The head goes in first, as the schema only fills the other fields and does not set
            // name, kind or source.
            static_cast<UnitTemplate&>(t) = std::move(head);
            // The result is not needed here: faults are recorded in the reader, and ReadFile
            // refuses the template when the error count has grown.
            schema->Read(reader, j, path, t);
            return AnyUnitTemplate(std::move(t));
          },
          &schema->Doc()};
}

// Kinds that share a struct share a maker, which takes the kind to add or leave out fields. A new
// kind needs a case here, or it would be read as a vfx.
KindSchema Make(Kind kind) {
  switch (kind) {
    case Kind::Projectile:
    case Kind::Missile:
    case Kind::InstantProjectile:
      return Entry(MakeProjectileSchema(kind));
    case Kind::Vfx:
      return Entry(MakeVfxSchema());
    case Kind::FlyText:
      return Entry(MakeFlyTextSchema());
    case Kind::HpBar:
      return Entry(MakeHpBarSchema());
    case Kind::Zombie:
    case Kind::Boss:
      return Entry(MakeZombieSchema(kind));
    case Kind::Gun:
    case Kind::FlameGun:
      return Entry(MakeGunSchema(kind));
    case Kind::Robot:
    case Kind::LaserRobot:
    case Kind::MultiShootRobot:
      return Entry(MakeRobotSchema(kind));
    case Kind::Skill:
      return Entry(MakeSkillSchema());
  }
  return Entry(MakeVfxSchema());
}

// Built once, for the whole run (each kind's entry keeps its schema).
const KindSchema& SchemaOf(Kind kind) {
  static const std::vector<KindSchema> table = [] {
    std::vector<KindSchema> out;
    for (const auto& [k, name] : EnumMembers<Kind>::ALL) out.push_back(Make(k));
    return out;
  }();
  // Indexing by the enum's value relies on EnumMembers listing the kinds in value order from 0
  // without gaps. A value beyond the table throws.
  return table.at(static_cast<std::size_t>(kind));
}

}  // namespace

const ReportStyle& UnitTemplateStyle() {
  static const ReportStyle style = [] {
    ReportStyle s = AssetStyle();
    // Adds this domain's wording of a wrong value to the shared asset style.
    s.found = Found;
    return s;
  }();
  return style;
}

// Gives a result without a value when the entry is no object or its kind is unreadable; ReadFile
// then refuses it. A value with faults in it is still returned, with the faults in the reader.
UnitTemplateRead ReadUnitTemplate(DataReader& reader, const json& j, const std::string& path,
                                  const std::string& source) {
  UnitTemplateRead out;
  if (!j.is_object()) {
    reader.Mismatch(path, "an object (a unit template)", j);
    return out;
  }
  RuleScope scope(reader, path, &j);
  // A wrong name does not end the reading, so the other mistakes of the template are reported in
  // the same run.
  scope.ReadField("name", TemplateName(), out.name, true);
  UnitTemplate head;
  // The kind decides the schema, so nothing more can be judged without it.
  if (!scope.ReadField("kind", EnumOf<UnitTemplateKind>(), head.kind, true)) return out;
  head.name = out.name;
  head.source = source;
  out.value = SchemaOf(head.kind).read(reader, j, path, std::move(head));
  return out;
}

const SchemaDoc& UnitTemplateDoc(UnitTemplateKind kind) { return *SchemaOf(kind).doc; }

const SchemaDoc& ColliderDoc(engine::ShapeType shape) { return ColliderSchema(shape).Doc(); }

// The attack variant lists the same fields as the plain one, so it can stand for both.
const SchemaDoc& ClipDoc() { return ClipSchema(true).Doc(); }

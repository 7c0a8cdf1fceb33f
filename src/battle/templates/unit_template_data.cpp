/*
 * Reads unit templates from JSON, keeps the valid ones in a library and checks that the game's
 * tables name templates that exist and fit. UnitTemplateBatch does a load in two passes: ReadFile
 * parses files into pending templates and notes the references between them, then Finish drops
 * those with broken references and stores the rest. ReadFile must therefore be called for the
 * whole load before Finish. Faults are gathered as messages carrying the source and the JSON path,
 * so one run reports many of them. GameDataChecker works later, on a filled library, and changes
 * nothing in it.
 */
#include "battle/templates/unit_template_data.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/json_repeated_keys.h"

#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/log.h"
#include "engine/render/model_asset.h"
#include "engine/ui/rich_text.h"

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;
using Kind = UnitTemplateKind;

constexpr std::string_view LOG_CATEGORY = "units";
// The message for a bad name in ReadTemplate spells this limit out as 64, so the two have to
// change together.
constexpr std::size_t MAX_NAME_LENGTH = 64;
// A shot must be able to fly this many times the range it is fired at: homing and arcing paths
// are longer than the straight line.
constexpr float REACH_MARGIN = 1.25f;

// Indexed by the value of UnitTemplateKind in both directions, so the order here has to be the
// order of the enum. UnitTemplateKindName turns a kind into an index, and ParseUnitTemplateKind
// turns the index of a matching name back into a kind.
constexpr std::array<std::string_view, 14> KIND_NAMES = {
    "projectile", "missile", "instant_projectile", "vfx",   "fly_text",    "hp_bar",            "zombie",
    "boss",       "gun",     "flame_gun",          "robot", "laser_robot", "multi_shoot_robot", "skill"};

bool IsProjectileKind(Kind k) { return k == Kind::Projectile || k == Kind::Missile || k == Kind::InstantProjectile; }
// Decides two things at once: whether KeysFor accepts model and tint, and whether Build reads
// them. For a floating text or a health bar a model is thus an unknown key.
bool HasModel(Kind k) { return k != Kind::FlyText && k != Kind::HpBar; }
// For these kinds the collider is required, for the others it is an unknown key.
bool HasCollider(Kind k) { return IsProjectileKind(k) || k == Kind::Zombie || k == Kind::Boss; }

// These lists have to live as long as the program: TemplateRef keeps a pointer to the list it was
// given and Resolve reads it after the files have been read. A temporary list passed to Ref would
// leave that pointer dangling.
const std::vector<Kind> PROJECTILE_KINDS = {Kind::Projectile, Kind::Missile, Kind::InstantProjectile};
const std::vector<Kind> VFX_KINDS = {Kind::Vfx};
const std::vector<Kind> FLY_TEXT_KINDS = {Kind::FlyText};
const std::vector<Kind> HP_BAR_KINDS = {Kind::HpBar};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string KindList(const std::vector<Kind>& kinds) {
  std::string out;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // Three kinds read "projectile, missile or instant_projectile": the first gets no separator,
    // the last gets " or " and those between get a comma.
    out += (i == 0 ? "" : (i + 1 == kinds.size() ? " or " : ", ")) + std::string(UnitTemplateKindName(kinds[i]));
  }
  return out;
}

// A stream drops trailing zeros, so 1.25 prints as 1.25 where std::to_string would give 1.250000.
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// What a wrong value was, for the end of a message.
std::string Found(const json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // Long strings are cut to 40 bytes so that a misplaced text does not swamp the message.
    if (s.size() > 40) s = s.substr(0, 40) + "...";
    return "found " + Quoted(s);
  }
  if (v.is_number() || v.is_boolean() || v.is_null()) return "found " + v.dump();
  return v.is_array() ? "found an array" : "found an object";
}

// Matches anywhere in the name and in either letter case, so Zombie_ATK01 and attack_fast both
// count. ReadClip demands such a word for the attack clip, and ReadAnimations refuses it for idle
// and move.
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
  // The isfinite test keeps out infinities and NaN. With loOpen the lower bound itself is refused:
  // POSITIVE takes 0.01 and 20, but neither 0 nor 20.5.
  bool Holds(double v) const { return std::isfinite(v) && (loOpen ? v > lo : v >= lo) && v <= hi; }
  std::string Text() const {
    return loOpen ? "above " + Num(lo) + " and at most " + Num(hi) : "from " + Num(lo) + " to " + Num(hi);
  }
};
constexpr Range POSITIVE{0, 20, true};
constexpr Range OFFSET{-20, 20};
constexpr Range SECONDS{0, 30};
constexpr Range TURN_SPEED{0, 100, true};

// Optional covers absence alone: a value that is present but wrong is an error either way. An
// absent optional field leaves the template struct's default in place.
enum class Need { Required, Optional };


using AnyTemplate = std::variant<ProjectileTemplate, VfxTemplate, FlyTextTemplate, HpBarTemplate, ZombieTemplate,
                                 GunTemplate, RobotTemplate, SkillTemplate>;

// A reference from one template to another, resolved once every file of the load is read.
struct TemplateRef {
  // The place of the reference in its file, kept because Finish reports a broken reference after
  // the reading is done.
  Pointer at;
  std::string name;
  const std::vector<Kind>* kinds;
};

struct Pending {
  std::string name;  // empty when it had none usable
  Pointer at;
  std::string source;
  // Empty when the entry is not an object or its kind is missing or unknown. A template with a
  // faulty field still has a value here and is held back by alive instead.
  std::optional<AnyTemplate> value;  // none when the template itself was faulty
  std::vector<TemplateRef> refs;
  // Set once in ReadFile; after that Claim and Finish can clear it but do not set it again.
  bool alive = false;
};

// Keys each kind allows besides the common ones.
std::vector<std::string_view> KeysFor(Kind kind) {
  std::vector<std::string_view> keys = {"name", "kind", "scale"};
  if (HasModel(kind)) keys.insert(keys.end(), {"model", "tint"});
  if (HasCollider(kind)) keys.push_back("collider");
  auto add = [&keys](std::initializer_list<std::string_view> more) { keys.insert(keys.end(), more); };
  // The special kinds add their own keys and fall through to the plain kind's keys. A missile, for
  // example, gets moveStraightTime and autoFindTarget, then speed, liveTimeMax, waitDestroyTime
  // and hitEffect like the other projectiles.
  switch (kind) {
    case Kind::Missile: add({"moveStraightTime", "autoFindTarget"}); [[fallthrough]];
    case Kind::Projectile:
    case Kind::InstantProjectile: add({"speed", "liveTimeMax", "waitDestroyTime", "hitEffect"}); break;
    case Kind::FlyText: add({"originFontSize", "defaultColor"}); [[fallthrough]];
    case Kind::Vfx: add({"selfStop", "waitToStopTime", "waitToDestroyTime"}); break;
    case Kind::HpBar:
      add({"size", "fillerOffset", "fillerRange", "fillerHeight", "backgroundColor", "color", "useGradient", "gradient",
           "useTween", "tweenSpeed"});
      break;
    case Kind::Boss: add({"hpBar", "hpBarHeight"}); [[fallthrough]];
    case Kind::Zombie:
      add({"targetPointHeight", "shadow", "animations", "hitEffect", "attackEffect", "disappearEffect", "critEffect",
           "damageText", "goldText", "damageColor"});
      break;
    case Kind::FlameGun: add({"flameDuration", "flameTriggerSize"}); [[fallthrough]];
    case Kind::Gun: add({"muzzleOffset", "rotateSpeed"}); break;
    case Kind::Robot:
    case Kind::MultiShootRobot: add({"bulletScale", "projectile", "projectileMove", "muzzle"}); [[fallthrough]];
    // A laser robot enters the switch here, below the projectile keys, so projectile,
    // projectileMove, muzzle and bulletScale are unknown keys for it.
    case Kind::LaserRobot:
      add({"shadow", "moveSpeed", "rotateSpeed", "shootPoints", "animations"});
      if (kind == Kind::LaserRobot) add({"laserBeam"});
      break;
    case Kind::Skill:
      add({"shootPoint", "shootRotation", "projectile", "projectileMove", "muzzle", "spawnProjectileInSequence",
           "spawnInterval", "IsRandomAngle", "spawnDeltaAngle", "rotateSpeed", "animations"});
      break;
  }
  return keys;
}

std::string KeyList(const std::vector<std::string_view>& keys) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

}  // namespace

// Reads the templates of one load: the structure of each template first, then the references
// between them, so that the order of files and templates does not matter.
class UnitTemplateBatch {
 public:
  UnitTemplateBatch(UnitTemplateLibrary& library, const engine::ModelLibrary& models, std::vector<std::string>& errors)
      : library_(library), models_(models), errors_(errors) {}

  void ReadFile(const UnitTemplateSource& file) {
    // Error puts this name in front of its messages and Build copies it into the template, so it
    // has to be set before anything else is read.
    source_ = file.name;
    std::vector<Pointer> duplicates;
    json root;
    try {
      root = engine::ParseJsonReportingRepeatedKeys(file.text, duplicates);
    } catch (const json::exception& e) {
      errors_.push_back(source_ + ": invalid JSON: " + e.what());
      // A file that does not parse adds no templates, but the remaining files of the load are
      // still read.
      return;
    }
    // A repeated key inside a template refuses that template; elsewhere it is reported alone.
    std::set<std::size_t> spoiled;
    for (const Pointer& p : duplicates) {
      Error(p, "repeated key (each key may appear once)");
      const std::string s = p.to_string();
      // The 11 is the length of "/templates/". For "/templates/12/speed" strtoul starts at the 1,
      // stops at the next slash and gives 12, the index of the template to refuse. A repeat of
      // "templates" itself has no trailing slash and spoils no single template.
      if (s.rfind("/templates/", 0) == 0) spoiled.insert(std::strtoul(s.c_str() + 11, nullptr, 10));
    }
    const Pointer top;
    if (!root.is_object()) {
      Error(top, "expected an object with a \"templates\" array");
      return;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
      // Reported without stopping, so the templates beside an unknown key are still read and
      // checked.
      if (it.key() != "templates") Error(top / it.key(), "unknown key (expected templates)");
    }
    const auto list = root.find("templates");
    if (list == root.end() || !list->is_array()) {
      Error(top / "templates", list == root.end() ? "missing (expected an array of unit templates)"
                                                  : "expected an array of unit templates, " + Found(*list));
      return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      // The readers below report errors but do not return a verdict on the whole template. A
      // longer list after ReadTemplate is how a fault in this entry is noticed.
      const std::size_t before = errors_.size();
      Pending p = ReadTemplate((*list)[i], top / "templates" / i);
      p.alive = p.value.has_value() && errors_.size() == before && !spoiled.contains(i);
      // Has to come before the push_back: Claim records pending_.size() as the index this template
      // is about to get.
      Claim(p);
      pending_.push_back(std::move(p));
    }
  }

  // Drops, until nothing changes, every template whose references do not all lead to a loaded
  // template of a fitting kind; then hands the survivors to the library.
  void Finish() {
    // One pass is not enough, because a drop can break a template that was already passed over.
    // Say a robot stands before its projectile, whose hit effect was refused: pass one accepts the
    // robot and drops the projectile, pass two drops the robot, pass three finds nothing and ends
    // the loop. A new pass needs at least one drop in the last one, so the loop is bound to end.
    for (bool changed = true; changed;) {
      changed = false;
      for (Pending& p : pending_) {
        if (!p.alive) continue;
        // The loop goes on after a first broken reference, so that a template's broken references
        // are reported together.
        for (const TemplateRef& ref : p.refs) {
          if (std::string problem = Resolve(ref); !problem.empty()) {
            errors_.push_back(p.source + ": " + ref.at.to_string() + ": " + problem);
            p.alive = false;
          }
        }
        // Reached only by templates that were alive when this pass came to them, so a false here
        // means a drop in this pass.
        changed = changed || !p.alive;
      }
    }
    for (Pending& p : pending_) {
      // Storing waits until the dropping is over: Store moves the value out of its pending entry,
      // and Resolve still reads the kinds from there.
      if (p.alive) std::visit([this](auto& t) { Store(std::move(t)); }, *p.value);
    }
  }

 private:
  // Uses source_, the file being read now, so it fits the reading phase alone; Finish builds its
  // messages from the source kept in the pending entry. An empty pointer means the whole document
  // and is printed as (root).
  void Error(const Pointer& at, const std::string& what) {
    const std::string where = at.to_string();
    errors_.push_back(source_ + ": " + (where.empty() ? "(root)" : where) + ": " + what);
  }

  // The first template to use a name keeps it, even if that one is faulty. A later template of the
  // same name is refused all the same, and a reference to the name is told that its target was
  // refused rather than that it does not exist.
  void Claim(Pending& p) {
    if (p.name.empty()) return;
    const std::string here = p.source + " at " + p.at.to_string();
    // Names from earlier loads into the same library count as well, so a later load cannot replace
    // a stored template.
    if (const UnitTemplate* first = library_.Find(p.name)) {
      Error(p.at / "name", "duplicate template name " + Quoted(p.name) + " (first in " + first->source + ")");
      p.alive = false;
    } else if (auto c = claims_.find(p.name); c != claims_.end()) {
      Error(p.at / "name", "duplicate template name " + Quoted(p.name) + " (first in " + c->second.where + ")");
      p.alive = false;
    } else {
      claims_.emplace(p.name, Claimed{pending_.size(), here});
    }
  }

  // Gives an empty string when the reference is sound, otherwise the end of the error message. The
  // library is asked first, so a template may refer to one stored by an earlier load.
  std::string Resolve(const TemplateRef& ref) const {
    std::optional<Kind> kind = library_.KindOf(ref.name);
    if (!kind) {
      const auto c = claims_.find(ref.name);
      if (c == claims_.end()) return "no unit template named " + Quoted(ref.name);
      const Pending& target = pending_[c->second.index];
      if (!target.alive) return "unit template " + Quoted(ref.name) + " was refused (see its errors)";
      // Reading the value is sound here because a pending template is alive only if it has one.
      kind = std::visit([](const auto& t) { return t.kind; }, *target.value);
    }
    if (std::find(ref.kinds->begin(), ref.kinds->end(), *kind) == ref.kinds->end()) {
      return Quoted(ref.name) + " is a " + UnitTemplateKindName(*kind) + " template, expected a " +
             KindList(*ref.kinds) + " template";
    }
    return {};
  }

  // The table is chosen by the template's type. Getting an element of a tuple by type compiles
  // only if that type occurs exactly once, so a new template struct needs a table of its own in
  // this list.
  template <class T>
  void Store(T t) {
    auto& table = std::get<UnitTemplateLibrary::Table<T>&>(std::tie(
        library_.projectiles_, library_.vfxs_, library_.flyTexts_, library_.hpBars_, library_.zombies_, library_.guns_,
        library_.robots_, library_.skills_));
    // Copied first, because t is moved from in the next statement and its name is needed for both
    // maps.
    const std::string name = t.name;
    // A map's elements keep their address when others are added, so all_ can point into the typed
    // table. Claim has already refused repeated names, so the emplace finds its key free.
    library_.all_[name] = &table.emplace(name, std::move(t)).first->second;
  }

  // ---- one template ----

  Pending ReadTemplate(const json& j, const Pointer& at) {
    Pending p;
    p.at = at;
    p.source = source_;
    // Ref appends to this list, and it belongs to the local p, so the pointer is good during this
    // call alone. The next call sets it anew.
    refs_ = &p.refs;
    if (!j.is_object()) {
      Error(at, "expected an object (a unit template), " + Found(j));
      return p;
    }
    // A missing or bad name is reported but does not end the reading, so faults in the other
    // fields show up in the same run. The name then stays empty and Claim passes over it.
    if (const json* n = Field(j, at, "name", Need::Required, "a template name")) {
      if (IsName(*n)) {
        p.name = n->get<std::string>();
      } else {
        Error(at / "name", "expected a name of lower-case letters, digits and _ (at most 64), " + Found(*n));
      }
    }
    const json* k = Field(j, at, "kind", Need::Required, "one of " + AllKinds());
    // Without a kind there is no telling which keys belong here, so the reading ends and the
    // template stays without a value.
    if (!k) return p;
    const std::optional<Kind> kind = k->is_string() ? ParseUnitTemplateKind(k->get<std::string>()) : std::nullopt;
    if (!kind) {
      Error(at / "kind", "expected one of " + AllKinds() + ", " + Found(*k));
      return p;
    }
    const std::vector<std::string_view> keys = KeysFor(*kind);
    // An unknown key is an error and not ignored: a misspelt optional field would otherwise leave
    // its default in force unnoticed.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
        Error(at / it.key(), std::string("unknown key for a ") + UnitTemplateKindName(*kind) +
                                 " template (expected one of " + KeyList(keys) + ")");
      }
    }
    switch (*kind) {
      case Kind::Projectile:
      case Kind::Missile:
      case Kind::InstantProjectile: p.value = Build<ProjectileTemplate>(j, at, *kind, p.name); break;
      case Kind::Vfx: p.value = Build<VfxTemplate>(j, at, *kind, p.name); break;
      case Kind::FlyText: p.value = Build<FlyTextTemplate>(j, at, *kind, p.name); break;
      case Kind::HpBar: p.value = Build<HpBarTemplate>(j, at, *kind, p.name); break;
      case Kind::Zombie:
      case Kind::Boss: p.value = Build<ZombieTemplate>(j, at, *kind, p.name); break;
      case Kind::Gun:
      case Kind::FlameGun: p.value = Build<GunTemplate>(j, at, *kind, p.name); break;
      case Kind::Robot:
      case Kind::LaserRobot:
      case Kind::MultiShootRobot: p.value = Build<RobotTemplate>(j, at, *kind, p.name); break;
      case Kind::Skill: p.value = Build<SkillTemplate>(j, at, *kind, p.name); break;
    }
    return p;
  }

  template <class T>
  T Build(const json& j, const Pointer& at, Kind kind, const std::string& name) {
    T t;
    t.name = name;
    // Set before ReadFields, whose overloads look at the kind to tell a missile from a projectile
    // or a boss from a zombie.
    t.kind = kind;
    t.source = source_;
    Number(j, at, "scale", t.scale, POSITIVE, "", Need::Optional);
    if (HasModel(kind)) {
      ModelName(j, at, "model", t.model, Need::Required);
      Color(j, at, "tint", t.tint, Need::Optional);
    }
    if (HasCollider(kind)) ReadCollider(j, at, kind, t);
    // The overload is chosen by T. The kinds that share a struct share an overload and are told
    // apart inside it.
    ReadFields(j, at, t);
    return t;
  }

  void ReadFields(const json& j, const Pointer& at, ProjectileTemplate& t) {
    Number(j, at, "speed", t.speed, {0, 200, true}, "world units per second", Need::Required);
    Number(j, at, "liveTimeMax", t.liveTimeMax, {0, 60, true}, "seconds", Need::Required,
           "every projectile needs a finite lifetime, or one that never hits never returns to its pool");
    Number(j, at, "waitDestroyTime", t.waitDestroyTime, {0, 10}, "seconds", Need::Required);
    Ref(j, at, "hitEffect", t.hitEffect, VFX_KINDS, Need::Optional);
    // The two fields below belong to missiles; for the other kinds KeysFor has left them out, so
    // they would already be unknown keys.
    if (t.kind != Kind::Missile) return;
    // Compared after both numbers are read. With a liveTimeMax of 3 a moveStraightTime of 2.9
    // passes and 3 is refused. If moveStraightTime itself is faulty, Number gives false and there
    // is no second message about it.
    if (Number(j, at, "moveStraightTime", t.moveStraightTime, {0, 10}, "seconds", Need::Required) &&
        t.liveTimeMax > 0 && t.moveStraightTime >= t.liveTimeMax) {
      Error(at / "moveStraightTime", "expected less than liveTimeMax (the missile would never home)");
    }
    Bool(j, at, "autoFindTarget", t.autoFindTarget, Need::Required);
  }

  // Has a name of its own because the FlyTextTemplate overload needs it too: a call to ReadFields
  // from there would pick that same overload again and not return.
  void ReadVfx(const json& j, const Pointer& at, VfxTemplate& t) {
    Bool(j, at, "selfStop", t.selfStop, Need::Required);
    Number(j, at, "waitToStopTime", t.waitToStopTime, SECONDS, "seconds", Need::Optional);
    Number(j, at, "waitToDestroyTime", t.waitToDestroyTime, SECONDS, "seconds", Need::Optional);
  }
  void ReadFields(const json& j, const Pointer& at, VfxTemplate& t) { ReadVfx(j, at, t); }
  void ReadFields(const json& j, const Pointer& at, FlyTextTemplate& t) {
    ReadVfx(j, at, t);
    // Only a written false is reported here, since Bool has already dealt with a missing or
    // non-boolean value. The contains test must come first, because [] on a const json may not be
    // used with an absent key.
    if (j.contains("selfStop") && j["selfStop"].is_boolean() && !t.selfStop) {
      Error(at / "selfStop", "expected true (a floating text returns itself once its flight is over)");
    }
    Number(j, at, "originFontSize", t.originFontSize, {0, 100, true}, "tenths of a world unit", Need::Required);
    Color(j, at, "defaultColor", t.defaultColor, Need::Required);
  }

  void ReadFields(const json& j, const Pointer& at, HpBarTemplate& t) {
    // Remembered so that the filler is measured against a size that was really read. With a faulty
    // size the comparisons are skipped and the one fault is not reported twice more.
    const bool sized = Vec(j, at, "size", &t.size[0], 2, POSITIVE, "world units", Need::Required);
    Vec(j, at, "fillerOffset", &t.fillerOffset[0], 2, OFFSET, "world units", Need::Optional);
    if (Vec(j, at, "fillerRange", &t.fillerRange[0], 2, {0, 20}, "world units", Need::Required)) {
      // x is the filler's width at value 0 and y its width at value 1. For a bar 2 wide, [0, 2]
      // passes, [1, 0.5] fails the first test and [0, 2.1] the second.
      if (t.fillerRange.x > t.fillerRange.y) {
        Error(at / "fillerRange", "expected the width at 0 to be at most the width at 1");
      } else if (sized && t.fillerRange.y > t.size.x) {
        Error(at / "fillerRange" / 1, "expected at most the bar's width size[0] = " + Num(t.size.x));
      }
    }
    if (Number(j, at, "fillerHeight", t.fillerHeight, POSITIVE, "world units", Need::Required) && sized &&
        t.fillerHeight > t.size.y) {
      Error(at / "fillerHeight", "expected at most the bar's height size[1] = " + Num(t.size.y));
    }
    Color(j, at, "backgroundColor", t.backgroundColor, Need::Required);
    Color(j, at, "color", t.color, Need::Required);
    Bool(j, at, "useGradient", t.useGradient, Need::Optional);
    Bool(j, at, "useTween", t.useTween, Need::Optional);
    Number(j, at, "tweenSpeed", t.tweenSpeed, TURN_SPEED, "", Need::Optional);
    // useGradient has to be read before this, because it decides whether the gradient may be left
    // out. A gradient given while it is off is still checked in full.
    const json* g = Field(j, at, "gradient", t.useGradient ? Need::Required : Need::Optional,
                          "an array of two or more {time, color} keys (useGradient is on)");
    if (!g) return;
    if (!g->is_array() || g->size() < 2) {
      Error(at / "gradient", "expected an array of two or more {time, color} keys, " + Found(*g));
      return;
    }
    for (std::size_t i = 0; i < g->size(); ++i) {
      const json& key = (*g)[i];
      const Pointer kAt = at / "gradient" / i;
      if (!Object(key, kAt, {"time", "color"}, "a gradient key {time, color}")) continue;
      GradientKey gk;
      // Equal times pass; only a step back is refused, as with 0, 0.6, 0.4. The first key has
      // nothing to be compared with.
      if (Number(key, kAt, "time", gk.time, {0, 1}, "", Need::Required) && !t.gradient.empty() &&
          gk.time < t.gradient.back().time) {
        Error(kAt / "time", "expected times in ascending order");
      }
      Color(key, kAt, "color", gk.color, Need::Required);
      // Added even if its time or colour was faulty. That does no harm, since the reported error
      // already keeps the template out of the library.
      t.gradient.push_back(gk);
    }
  }

  void ReadFields(const json& j, const Pointer& at, ZombieTemplate& t) {
    Number(j, at, "targetPointHeight", t.targetPointHeight, POSITIVE, "world units", Need::Required);
    ReadShadow(j, at, t.shadow);
    std::map<std::string, engine::AnimationClip> clips;
    // True means that the four required clips were read without a fault, so the [] lookups below
    // find real clips and do not create empty ones.
    if (ReadAnimations(j, at, {"idle", "move", "attack", "die"}, {}, clips)) {
      t.idleClip = clips["idle"];
      t.moveClip = clips["move"];
      t.attackClip = clips["attack"];
      t.dieClip = clips["die"];
    }
    Ref(j, at, "hitEffect", t.hitEffect, VFX_KINDS, Need::Required);
    Ref(j, at, "attackEffect", t.attackEffect, VFX_KINDS, Need::Required);
    Ref(j, at, "disappearEffect", t.disappearEffect, VFX_KINDS, Need::Required);
    Ref(j, at, "critEffect", t.critEffect, VFX_KINDS, Need::Required);
    Ref(j, at, "damageText", t.damageText, FLY_TEXT_KINDS, Need::Required);
    Ref(j, at, "goldText", t.goldText, FLY_TEXT_KINDS, Need::Required);
    Color(j, at, "damageColor", t.damageColor, Need::Required);
    // An ordinary zombie ends here with hpBar and hpBarHeight at their defaults.
    if (t.kind != Kind::Boss) return;
    Ref(j, at, "hpBar", t.hpBar, HP_BAR_KINDS, Need::Required);
    Number(j, at, "hpBarHeight", t.hpBarHeight, {0, 30, true}, "world units", Need::Required);
  }

  void ReadFields(const json& j, const Pointer& at, GunTemplate& t) {
    Vec(j, at, "muzzleOffset", &t.muzzleOffset[0], 3, {-10, 10}, "world units", Need::Required);
    Number(j, at, "rotateSpeed", t.rotateSpeed, TURN_SPEED, "radians per second", Need::Required);
    if (t.kind != Kind::FlameGun) return;
    Number(j, at, "flameDuration", t.flameDuration, {0, 30, true}, "seconds", Need::Required);
    Vec(j, at, "flameTriggerSize", &t.flameTriggerSize[0], 3, {0, 50, true}, "world units", Need::Required);
  }

  void ReadFields(const json& j, const Pointer& at, RobotTemplate& t) {
    const bool laser = t.kind == Kind::LaserRobot;
    const bool multi = t.kind == Kind::MultiShootRobot;
    ReadShadow(j, at, t.shadow);
    Number(j, at, "moveSpeed", t.moveSpeed, {0, 50, true}, "per second", Need::Required);
    Number(j, at, "rotateSpeed", t.rotateSpeed, TURN_SPEED, "radians per second", Need::Required);
    const std::string pointsText = multi ? "an array of 2 to 8 shoot points [x, y, z] from -10 to 10"
                                         : "an array of exactly one shoot point [x, y, z] from -10 to 10";
    if (const json* s = Field(j, at, "shootPoints", Need::Required, pointsText)) {
      // The size is tested by kind: a multi-shoot robot needs 2 to 8 points, the other two robot
      // kinds exactly one. So BuildRobot finds a first point in any robot the library loaded.
      if (!s->is_array() || (multi ? s->size() < 2 || s->size() > 8 : s->size() != 1)) {
        Error(at / "shootPoints", "expected " + pointsText + ", " + Found(*s));
      } else {
        for (std::size_t i = 0; i < s->size(); ++i) {
          glm::vec3 p{0.f};
          // A faulty point is left out, which shifts the ones after it, but its error refuses the
          // template, so the shortened list is not used.
          if (VecValue((*s)[i], at / "shootPoints" / i, &p[0], 3, {-10, 10}, "world units")) t.shootPoints.push_back(p);
        }
      }
    }
    std::map<std::string, engine::AnimationClip> clips;
    // A laser robot has no attack clip, so attackClip stays empty: Clips then gives two clips and
    // HitFrameTime gives 0. An attack role in its animations is reported as an unknown key.
    if (laser) {
      if (ReadAnimations(j, at, {"idle", "move"}, {}, clips)) {
        t.idleClip = clips["idle"];
        t.moveClip = clips["move"];
      }
      ReadLaserBeam(j, at, t);
      return;
    }
    if (ReadAnimations(j, at, {"idle", "move", "attack"}, {}, clips)) {
      t.idleClip = clips["idle"];
      t.moveClip = clips["move"];
      t.attackClip = clips["attack"];
    }
    Number(j, at, "bulletScale", t.bulletScale, {0, 10, true}, "", Need::Optional);
    Ref(j, at, "projectile", t.projectile, PROJECTILE_KINDS, Need::Required);
    MoveType(j, at, "projectileMove", t.projectileMove);
    Ref(j, at, "muzzle", t.muzzle, VFX_KINDS, Need::Required);
  }

  void ReadLaserBeam(const json& j, const Pointer& at, RobotTemplate& t) {
    const json* b = Field(j, at, "laserBeam", Need::Required, "the beam's settings");
    const Pointer bAt = at / "laserBeam";
    if (!b || !Object(*b, bAt,
                      {"beamEndOffset", "textureScrollSpeed", "textureLengthScale", "width", "color", "startEffect",
                       "endEffect"},
                      "the beam's settings")) {
      return;
    }
    LaserBeamTemplate beam;
    Number(*b, bAt, "beamEndOffset", beam.beamEndOffset, {0, 5}, "world units", Need::Required);
    Number(*b, bAt, "textureScrollSpeed", beam.textureScrollSpeed, {0, 100}, "per second", Need::Required);
    Number(*b, bAt, "textureLengthScale", beam.textureLengthScale, {0, 100, true}, "world units", Need::Optional);
    Number(*b, bAt, "width", beam.width, {0, 2, true}, "world units", Need::Required);
    Color(*b, bAt, "color", beam.color, Need::Required);
    Ref(*b, bAt, "startEffect", beam.startEffect, VFX_KINDS, Need::Required);
    Ref(*b, bAt, "endEffect", beam.endEffect, VFX_KINDS, Need::Required);
    // Assigned even when a field was faulty, because the errors already keep the template out.
    // Only a missing block, or one that is not an object, leaves laserBeam empty.
    t.laserBeam = beam;
  }

  void ReadFields(const json& j, const Pointer& at, SkillTemplate& t) {
    Vec(j, at, "shootPoint", &t.shootPoint[0], 3, {-10, 10}, "world units", Need::Required);
    Vec(j, at, "shootRotation", &t.shootRotation[0], 3, {-360, 360}, "degrees", Need::Optional);
    Ref(j, at, "projectile", t.projectile, PROJECTILE_KINDS, Need::Required);
    MoveType(j, at, "projectileMove", t.projectileMove);
    Ref(j, at, "muzzle", t.muzzle, VFX_KINDS, Need::Required);
    Bool(j, at, "spawnProjectileInSequence", t.spawnProjectileInSequence, Need::Required);
    Number(j, at, "spawnInterval", t.spawnInterval, {0, 10}, "seconds", Need::Optional);
    Bool(j, at, "IsRandomAngle", t.IsRandomAngle, Need::Required);
    Number(j, at, "spawnDeltaAngle", t.spawnDeltaAngle, {-180, 180}, "degrees", Need::Required);
    Number(j, at, "rotateSpeed", t.rotateSpeed, TURN_SPEED, "radians per second", Need::Optional);
    std::map<std::string, engine::AnimationClip> clips;
    // The block is optional here and so is its one role, hence the contains test: an empty
    // animations object is accepted and leaves the skill without an attack clip, just as leaving
    // the block out does.
    if (j.contains("animations") && ReadAnimations(j, at, {}, {"attack"}, clips) && clips.contains("attack")) {
      t.attackClip = clips["attack"];
    }
  }

  // ---- parts ----

  template <class T>
  void ReadCollider(const json& j, const Pointer& at, Kind kind, T& t) {
    const Pointer cAt = at / "collider";
    const std::string what = "a collider {shape, ...}";
    const json* c = Field(j, at, "collider", Need::Required, what);
    if (!c) return;
    if (!c->is_object()) {
      Error(cAt, "expected " + what + ", " + Found(*c));
      return;
    }
    ColliderTemplate col;
    const json* s = Field(*c, cAt, "shape", Need::Required, "sphere, box or capsule");
    // A missing shape and one that is not a string both become the empty text, which matches no
    // branch and ends in the else below.
    const std::string shape = s && s->is_string() ? s->get<std::string>() : "";
    // Grows with the shape, so a field of another shape, such as a radius on a box, is reported as
    // unknown and not silently dropped.
    std::vector<std::string_view> keys = {"shape", "center", "trigger"};
    if (shape == "sphere") {
      col.shape = engine::ShapeType::Sphere;
      keys.push_back("radius");
      Number(*c, cAt, "radius", col.radius, POSITIVE, "world units", Need::Required);
    } else if (shape == "box") {
      col.shape = engine::ShapeType::Box;
      keys.push_back("size");
      Vec(*c, cAt, "size", &col.size[0], 3, POSITIVE, "world units", Need::Required);
    } else if (shape == "capsule") {
      col.shape = engine::ShapeType::Capsule;
      keys.insert(keys.end(), {"radius", "height", "direction"});
      Number(*c, cAt, "radius", col.radius, POSITIVE, "world units", Need::Required);
      Number(*c, cAt, "height", col.height, POSITIVE, "world units", Need::Required);
      if (const json* d = Field(*c, cAt, "direction", Need::Optional, "")) {
        // The integer test comes first, so that 1.0 or "1" is refused and not converted.
        if (d->is_number_integer() && d->get<int>() >= 0 && d->get<int>() <= 2) {
          col.direction = d->get<int>();
        } else {
          Error(cAt / "direction", "expected the axis 0 (X), 1 (Y) or 2 (Z), " + Found(*d));
        }
      }
    } else {
      // A missing shape was already reported by Field, so only a wrong one is reported here. The
      // other keys are left unchecked, as without a shape it is not known which of them fit.
      if (s) Error(cAt / "shape", "expected sphere, box or capsule, " + Found(*s));
      return;
    }
    for (auto it = c->begin(); it != c->end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
        Error(cAt / it.key(), "unknown key for a " + shape + " collider (expected one of " + KeyList(keys) + ")");
      }
    }
    Vec(*c, cAt, "center", &col.center[0], 3, OFFSET, "world units", Need::Optional);
    Bool(*c, cAt, "trigger", col.trigger, Need::Optional);
    // Must come after the trigger is read. A solid collider would be well formed, so the kind has
    // to be asked for separately.
    if (IsProjectileKind(kind) && !col.trigger) {
      Error(cAt / "trigger", "expected true (a projectile hits through its trigger)");
    }
    t.collider = col;
  }

  void ReadShadow(const json& j, const Pointer& at, ShadowTemplate& out) {
    const json* s = Field(j, at, "shadow", Need::Required, "a shadow {model, scale}");
    if (!s || !Object(*s, at / "shadow", {"model", "scale"}, "a shadow {model, scale}")) return;
    ModelName(*s, at / "shadow", "model", out.model, Need::Required);
    Number(*s, at / "shadow", "scale", out.scale, POSITIVE, "", Need::Optional);
  }

  // The clips of the roles named; false when the block is missing or malformed.
  bool ReadAnimations(const json& j, const Pointer& at, std::vector<std::string_view> required,
                      std::vector<std::string_view> optional, std::map<std::string, engine::AnimationClip>& out) {
    // Required and optional roles together are the keys the block may have; what is required is
    // decided for each role in the loop.
    std::vector<std::string_view> roles = required;
    roles.insert(roles.end(), optional.begin(), optional.end());
    const std::string what = "an object of the clips " + KeyList(roles);
    const Pointer aAt = at / "animations";
    const json* a = Field(j, at, "animations", Need::Required, what);
    if (!a || !Object(*a, aAt, roles, what)) return false;
    // Compared at the end, so a fault in one clip gives false and the caller takes over none of
    // them.
    const std::size_t before = errors_.size();
    std::set<std::string> names;
    for (std::string_view role : roles) {
      const bool needed = std::find(required.begin(), required.end(), role) != required.end();
      // The temporary string lives until the end of this statement, which is long enough for the
      // key that Field reads through the pointer.
      const json* c = Field(*a, aAt, std::string(role).c_str(), needed ? Need::Required : Need::Optional, "a clip");
      if (!c) continue;
      engine::AnimationClip clip = ReadClip(*c, aAt / std::string(role), role == "attack");
      // insert tells through second whether the name was new. Two roles of a template may thus not
      // share a clip name.
      if (!clip.name.empty() && !names.insert(clip.name).second) {
        Error(aAt / std::string(role) / "name", "duplicate clip name " + Quoted(clip.name));
      }
      // The die clip is not tested here. An idle clip called attack_idle is refused, because it
      // comes before the attack clip and would be taken for it.
      if (!clip.name.empty() && (role == "idle" || role == "move") && HasAttackWord(clip.name)) {
        Error(aAt / std::string(role) / "name",
              "expected a name without \"atk\" or \"attack\" (the attack pace is read from the first clip named so)");
      }
      out[std::string(role)] = std::move(clip);
    }
    return errors_.size() == before;
  }

  engine::AnimationClip ReadClip(const json& c, const Pointer& at, bool attack) {
    engine::AnimationClip clip;
    if (!Object(c, at, {"name", "length", "loop", "events"}, "a clip {name, length, loop, events}")) return clip;
    if (const json* n = Field(c, at, "name", Need::Required, "the clip's name")) {
      if (n->is_string() && !n->get<std::string>().empty()) {
        clip.name = n->get<std::string>();
        if (attack && !HasAttackWord(clip.name)) {
          Error(at / "name", "expected a name holding \"atk\" or \"attack\" (the attack pace is read from it)");
        }
      } else {
        Error(at / "name", "expected a non-empty clip name, " + Found(*n));
      }
    }
    // Remembered because the events below are measured against the length, which is of use only if
    // it was valid.
    const bool timed = Number(c, at, "length", clip.length, {0, 30, true}, "seconds", Need::Required);
    Bool(c, at, "loop", clip.loop, Need::Optional);
    int hits = 0;
    if (const json* ev = Field(c, at, "events", Need::Optional, "")) {
      if (!ev->is_array()) {
        Error(at / "events", "expected an array of events {time, name}, " + Found(*ev));
      } else {
        for (std::size_t i = 0; i < ev->size(); ++i) {
          const Pointer eAt = at / "events" / i;
          if (!Object((*ev)[i], eAt, {"time", "name"}, "an event {time, name}")) continue;
          engine::AnimationEvent e;
          // With a length of 1.2 an event at 0.5 passes and one at 1.3 is refused. If the length
          // was faulty, the limit of 30 for lengths is used, so that one bad length does not bring
          // an error for each event.
          const Range within{0, timed ? clip.length : 30};
          Number((*ev)[i], eAt, "time", e.time, within, "seconds (within the clip)", Need::Required);
          if (const json* n = Field((*ev)[i], eAt, "name", Need::Required, "the event's name")) {
            if (n->is_string() && !n->get<std::string>().empty()) {
              e.name = n->get<std::string>();
            } else {
              Error(eAt / "name", "expected a non-empty event name, " + Found(*n));
            }
          }
          hits += e.name == HIT_FRAME_EVENT ? 1 : 0;
          clip.events.push_back(std::move(e));
        }
      }
    }
    // The hits are counted for each clip but matter for the attack alone. None would leave a blow
    // without its moment, and with two RobotTemplate::HitFrameTime would take the first and pass
    // over the other.
    if (attack && hits != 1) {
      Error(at / "events", "expected exactly one " + Quoted(HIT_FRAME_EVENT) + " event (the hit frame), found " +
                               std::to_string(hits));
    }
    return clip;
  }

  // ---- values ----

  const json* Field(const json& obj, const Pointer& at, const char* key, Need need, const std::string& what) {
    // The pointer leads into the parsed document and is good as long as ReadFile holds it. A key
    // with the value null counts as present, so it is not reported as missing but as a wrong value
    // by the caller.
    const auto it = obj.find(key);
    if (it != obj.end()) return &*it;
    if (need == Need::Required) Error(at / key, "missing (expected " + what + ")");
    return nullptr;
  }

  bool Object(const json& v, const Pointer& at, const std::vector<std::string_view>& keys, const std::string& what) {
    if (!v.is_object()) {
      Error(at, "expected " + what + ", " + Found(v));
      return false;
    }
    // Unknown keys are reported but the answer is still true, so the caller goes on to read the
    // known ones. False means that there is no object to read from.
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
        Error(at / it.key(), "unknown key (expected one of " + KeyList(keys) + ")");
      }
    }
    return true;
  }

  // True when present and valid. A note says why the rule matters; it ends the message.
  bool Number(const json& obj, const Pointer& at, const char* key, float& out, Range range, std::string_view unit,
              Need need, std::string_view note = {}) {
    std::string expected = "a number";
    // Units starting with "per " follow the word number directly: "a number per second above 0 and
    // at most 50". Other units get an "of": "a number of seconds from 0 to 30".
    if (unit.rfind("per ", 0) == 0) {
      expected += " " + std::string(unit);
    } else if (!unit.empty()) {
      expected += " of " + std::string(unit);
    }
    expected += " " + range.Text();
    const std::string tail = note.empty() ? std::string() : "; " + std::string(note);
    const auto it = obj.find(key);
    if (it == obj.end()) {
      if (need == Need::Required) Error(at / key, "missing (expected " + expected + ")" + tail);
      return false;
    }
    // Tested as a double, before it is narrowed to float, so a huge value is refused by the range
    // and does not turn into infinity first. On failure out keeps its default.
    if (!it->is_number() || !range.Holds(it->get<double>())) {
      Error(at / key, "expected " + expected + ", " + Found(*it) + tail);
      return false;
    }
    out = it->get<float>();
    return true;
  }

  bool Bool(const json& obj, const Pointer& at, const char* key, bool& out, Need need) {
    const json* v = Field(obj, at, key, need, "true or false");
    if (!v) return false;
    if (!v->is_boolean()) {
      Error(at / key, "expected true or false, " + Found(*v));
      return false;
    }
    out = v->get<bool>();
    return true;
  }

  // Writes n floats starting at out, so callers pass the address of a vector's first component and
  // its exact size.
  bool VecValue(const json& v, const Pointer& at, float* out, int n, Range range, std::string_view unit) {
    bool ok = v.is_array() && v.size() == static_cast<std::size_t>(n);
    // The loop stops at the first bad element. Nothing has been copied by then, so a half-valid
    // array does not leave a mix of new and default components.
    for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number() && range.Holds(v[i].get<double>());
    if (!ok) {
      Error(at, "expected an array of " + std::to_string(n) + " numbers " + range.Text() + " (" + std::string(unit) +
                    "), " + Found(v));
      return false;
    }
    for (int i = 0; i < n; ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
    return true;
  }

  bool Vec(const json& obj, const Pointer& at, const char* key, float* out, int n, Range range, std::string_view unit,
           Need need) {
    const json* v = Field(obj, at, key, need,
                          "an array of " + std::to_string(n) + " numbers " + range.Text() + " (" + std::string(unit) + ")");
    return v && VecValue(*v, at / key, out, n, range, unit);
  }

  bool Color(const json& obj, const Pointer& at, const char* key, glm::vec4& out, Need need) {
    const std::string what = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
    const json* v = Field(obj, at, key, need, what);
    if (!v) return false;
    // Starts opaque, so a colour without alpha gets alpha 1: [1, 0, 0] becomes (1, 0, 0, 1).
    glm::vec4 c{1.f};
    bool ok = false;
    if (v->is_string()) {
      const std::string text = v->get<std::string>();
      // The # is demanded here, so a string without it is refused whatever ParseHtmlColor would
      // make of it. The empty test protects text[0].
      ok = !text.empty() && text[0] == '#' && engine::ParseHtmlColor(text, c);
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
      ok = true;
      for (std::size_t i = 0; ok && i < v->size(); ++i) {
        // Components run from 0 to 1, so a colour written as [255, 0, 0] is refused at its first
        // element.
        ok = (*v)[i].is_number() && Range{0, 1}.Holds((*v)[i].get<double>());
        if (ok) c[static_cast<int>(i)] = (*v)[i].get<float>();
      }
    }
    if (!ok) {
      Error(at / key, "expected " + what + ", " + Found(*v));
      return false;
    }
    out = c;
    return true;
  }

  void ModelName(const json& obj, const Pointer& at, const char* key, std::string& out, Need need) {
    const json* v = Field(obj, at, key, need, "the name of a model of assets/models");
    if (!v) return;
    if (!v->is_string() || v->get<std::string>().empty()) {
      Error(at / key, "expected the name of a model of assets/models, " + Found(*v));
    } else if (!models_.Find(v->get<std::string>())) {
      // Looked up while reading, so a misspelt model is reported with its place in the file and
      // not found out when a unit is built.
      Error(at / key, "unknown model " + Quoted(v->get<std::string>()) + " (not in assets/models)");
    } else {
      out = v->get<std::string>();
    }
  }

  void Ref(const json& obj, const Pointer& at, const char* key, std::string& out, const std::vector<Kind>& kinds,
           Need need) {
    const std::string what = "the name of a " + KindList(kinds) + " template";
    const json* v = Field(obj, at, key, need, what);
    if (!v) return;
    if (!IsName(*v)) {
      Error(at / key, "expected " + what + ", " + Found(*v));
      return;
    }
    out = v->get<std::string>();
    // Only the form of the name is checked here; whether the target exists is left to Finish,
    // because it may stand further down or in a later file. The address of kinds is stored, so the
    // list passed in has to outlive the batch.
    refs_->push_back({at / key, out, &kinds});
  }

  void MoveType(const json& obj, const Pointer& at, const char* key, ProjectileMoveType& out) {
    const std::string what = "one of " + EnumMemberList<ProjectileMoveType>();
    const json* v = Field(obj, at, key, Need::Required, what);
    if (!v) return;
    // A value that is no string goes the same way as an unknown name: both give nullopt and one
    // message. out keeps its default then.
    const auto parsed = v->is_string() ? ParseEnumName<ProjectileMoveType>(v->get<std::string>()) : std::nullopt;
    if (!parsed) {
      Error(at / key, "expected " + what + ", " + Found(*v));
    } else {
      out = *parsed;
    }
  }

  static bool IsName(const json& v) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    // The comparisons are plain ranges and not isalnum, so the result does not depend on the
    // locale and letters outside ASCII are refused.
    return !s.empty() && s.size() <= MAX_NAME_LENGTH && std::all_of(s.begin(), s.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
  }

  static std::string AllKinds() {
    std::string out;
    for (std::string_view k : KIND_NAMES) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
  }

  // Holds an index and not a pointer, because pending_ grows while files are read and may move its
  // elements.
  struct Claimed {
    std::size_t index;
    std::string where;
  };

  // Not changed before Finish stores the survivors; until then it is only asked for names from
  // earlier loads.
  UnitTemplateLibrary& library_;
  const engine::ModelLibrary& models_;
  std::vector<std::string>& errors_;
  std::string source_;
  std::vector<TemplateRef>* refs_ = nullptr;
  std::vector<Pending> pending_;
  std::map<std::string, Claimed, std::less<>> claims_;
};

// ---- kinds and templates ----

const char* UnitTemplateKindName(UnitTemplateKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  // A value outside the table gives "?" and not a read past its end. data() ends in a null
  // character because the names are string literals.
  return i < KIND_NAMES.size() ? KIND_NAMES[i].data() : "?";
}

std::optional<UnitTemplateKind> ParseUnitTemplateKind(std::string_view name) {
  for (std::size_t i = 0; i < KIND_NAMES.size(); ++i) {
    if (KIND_NAMES[i] == name) return static_cast<UnitTemplateKind>(i);
  }
  return std::nullopt;
}

std::vector<engine::AnimationClip> RobotTemplate::Clips() const {
  std::vector<engine::AnimationClip> clips = {idleClip, moveClip};
  // The attack clip is added last and only if there is one, so idle and move keep places 0 and 1.
  if (attackClip) clips.push_back(*attackClip);
  return clips;
}

// The time of the first hit-frame event in the attack clip. 0 stands both for a robot without an
// attack clip and for a clip without that event; the reader refuses the latter.
float RobotTemplate::HitFrameTime() const {
  if (!attackClip) return 0;
  for (const auto& e : attackClip->events) {
    if (e.name == HIT_FRAME_EVENT) return e.time;
  }
  return 0;
}

// Train heads do not store a template name: the link is made by this pattern alone. Head 3 needs a
// skill template called skill_train_head_3, and a different name there is reported by the check of
// the game data.
std::string TrainHeadSkillTemplateName(int trainHeadId) { return "skill_train_head_" + std::to_string(trainHeadId); }

// ---- library ----

std::vector<std::string> UnitTemplateLibrary::Add(std::span<const UnitTemplateSource> files,
                                                  const engine::ModelLibrary& models) {
  // The batch keeps a reference to this list and adds to it through both passes, so it has to be
  // complete before it is logged. Valid templates are stored even when others fail; a caller that
  // wants all or nothing has to look at the result.
  std::vector<std::string> errors;
  UnitTemplateBatch batch(*this, models, errors);
  for (const UnitTemplateSource& f : files) batch.ReadFile(f);
  batch.Finish();
  for (const std::string& e : errors) engine::Log::Error(LOG_CATEGORY, e);
  return errors;
}

std::vector<std::string> UnitTemplateLibrary::AddJson(std::string_view text, std::string_view sourceName,
                                                      const engine::ModelLibrary& models) {
  // The span covers this one local, which is enough because Add has finished with it when it
  // returns.
  const UnitTemplateSource file{std::string(sourceName), std::string(text)};
  return Add(std::span(&file, 1), models);
}

std::vector<std::string> UnitTemplateLibrary::AddFolder(const std::filesystem::path& folder,
                                                        const engine::ModelLibrary& models) {
  std::error_code ec;
  std::vector<std::filesystem::path> paths;
  // With the error code a folder that cannot be opened does not throw: the loop runs zero times
  // and ec tells the two empty cases apart below.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  }
  if (ec || paths.empty()) {
    const std::string e = "units: " + folder.generic_string() +
                          (ec ? ": cannot list the folder (" + ec.message() + ")" : ": no unit template files (*.json)");
    engine::Log::Error(LOG_CATEGORY, e);
    return {e};
  }
  // The order of a directory listing is unspecified. Sorting makes the order of the messages, and
  // which of two equal names counts as the first, the same on every run.
  std::sort(paths.begin(), paths.end());
  std::vector<UnitTemplateSource> files;
  std::vector<std::string> unreadable;
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    const std::string name = "units/" + p.filename().string();
    // Tested after the read, so it catches a file that did not open as well as one that failed on
    // the way. Such a file is reported and the others are still loaded.
    if (!in || in.bad()) {
      unreadable.push_back(name + ": cannot be read");
      engine::Log::Error(LOG_CATEGORY, unreadable.back());
      continue;
    }
    files.push_back({name, text.str()});
  }
  std::vector<std::string> errors = Add(files, models);
  // These come first in the result and were logged when found; Add has logged its own, so no
  // message is logged twice.
  errors.insert(errors.begin(), unreadable.begin(), unreadable.end());
  return errors;
}

const UnitTemplate* UnitTemplateLibrary::Find(std::string_view name) const {
  const auto it = all_.find(name);
  return it == all_.end() ? nullptr : it->second;
}

namespace {
// Gives null both for an unknown name and for a template of another type, since the typed tables
// are separate. std::less<> lets the map be searched with a string_view without building a
// std::string.
template <class T>
const T* FindIn(const std::map<std::string, T, std::less<>>& table, std::string_view name) {
  const auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}
}  // namespace

const ProjectileTemplate* UnitTemplateLibrary::FindProjectile(std::string_view name) const {
  return FindIn(projectiles_, name);
}
const VfxTemplate* UnitTemplateLibrary::FindVfx(std::string_view name) const { return FindIn(vfxs_, name); }
const FlyTextTemplate* UnitTemplateLibrary::FindFlyText(std::string_view name) const {
  return FindIn(flyTexts_, name);
}
const HpBarTemplate* UnitTemplateLibrary::FindHpBar(std::string_view name) const { return FindIn(hpBars_, name); }
const ZombieTemplate* UnitTemplateLibrary::FindZombie(std::string_view name) const { return FindIn(zombies_, name); }
const GunTemplate* UnitTemplateLibrary::FindGun(std::string_view name) const { return FindIn(guns_, name); }
const RobotTemplate* UnitTemplateLibrary::FindRobot(std::string_view name) const { return FindIn(robots_, name); }
const SkillTemplate* UnitTemplateLibrary::FindSkill(std::string_view name) const { return FindIn(skills_, name); }

std::optional<UnitTemplateKind> UnitTemplateLibrary::KindOf(std::string_view name) const {
  const UnitTemplate* t = Find(name);
  return t ? std::optional(t->kind) : std::nullopt;
}

UnitTemplateLoadResult LoadUnitTemplates(const std::filesystem::path& folder, const engine::ModelLibrary& models) {
  auto library = std::make_shared<UnitTemplateLibrary>();
  UnitTemplateLoadResult result;
  result.errors = library->AddFolder(folder, models);
  // All or nothing, unlike Add: a single error leaves library null, and the half-filled one is
  // thrown away. Callers have to test the errors or the pointer before using it.
  if (result.errors.empty()) result.library = std::move(library);
  return result;
}

// ---- the game data's names ----

namespace {

const std::vector<Kind> GUN_KINDS = {Kind::Gun, Kind::FlameGun};
// Bosses are left out on purpose of the check: a boss in a theme's list of normal zombies, or the
// reverse, is reported as a wrong kind.
const std::vector<Kind> ZOMBIE_KINDS = {Kind::Zombie};
const std::vector<Kind> BOSS_KINDS = {Kind::Boss};
const std::vector<Kind> ROBOT_KINDS = {Kind::Robot, Kind::LaserRobot, Kind::MultiShootRobot};
const std::vector<Kind> SKILL_KINDS = {Kind::Skill};

class GameDataChecker {
 public:
  GameDataChecker(const UnitTemplateLibrary& library, std::vector<std::string>& problems)
      : library_(library), problems_(problems) {}

  // The template of that name when it exists with one of the kinds; else reports and gives null.
  const UnitTemplate* Expect(const std::string& where, const std::string& name, const std::vector<Kind>& kinds) {
    // A template of a wrong kind is answered with null, the same as a missing one, so callers need
    // a single test before they use the result.
    const UnitTemplate* t = library_.Find(name);
    if (!t) {
      problems_.push_back(where + ": no unit template named " + Quoted(name));
    } else if (std::find(kinds.begin(), kinds.end(), t->kind) == kinds.end()) {
      problems_.push_back(where + ": " + Quoted(name) + " is a " + UnitTemplateKindName(t->kind) +
                          " template, expected a " + KindList(kinds) + " template");
      t = nullptr;
    }
    return t;
  }

  void Reach(const std::string& where, const std::string& projectile, float range) {
    const ProjectileTemplate* p = library_.FindProjectile(projectile);
    // An attack range of 8 asks for 1.25 x 8 = 10 units: speed 10 with liveTimeMax 1 just passes,
    // but at range 9 it would need 11.25 and is reported. An unknown projectile is passed over,
    // because its absence is a matter for the check of the name. Instant projectiles are not
    // measured by speed and lifetime.
    if (!p || p->kind == Kind::InstantProjectile || p->speed * p->liveTimeMax >= REACH_MARGIN * range) return;
    problems_.push_back(where + ": projectile " + Quoted(projectile) + " flies at most " +
                        Num(p->speed * p->liveTimeMax) + " units (speed x liveTimeMax), short of " +
                        Num(REACH_MARGIN) + " x its attack range " + Num(range));
  }

  void Wagons(const WagonData& wagons, int variant) {
    for (const RawWagon& w : wagons.rawData.rawWagons) {
      const std::string at = "wagon_data variant " + std::to_string(variant) + " level " + std::to_string(w.Level);
      // The result is kept because the kind of the gun decides whether the projectile's reach
      // matters. The other two names are only checked.
      const UnitTemplate* gun = Expect(at + ": GunTemplate", w.GunTemplate, GUN_KINDS);
      Expect(at + ": ProjectileTemplate", w.ProjectileTemplate, PROJECTILE_KINDS);
      Expect(at + ": MuzzleTemplate", w.MuzzleTemplate, VFX_KINDS);
      // A flamethrower burns through its trigger; it never fires its projectile.
      if (gun && gun->kind == Kind::Gun) Reach(at, w.ProjectileTemplate, w.AttackRange);
    }
  }

  void Themes(const GameConfig& config) {
    for (std::size_t t = 0; t < config.themeZombieData.size(); ++t) {
      const ZombieData& theme = config.themeZombieData[t];
      const std::string at = "game_config themeZombieData[" + std::to_string(t) + "] ";
      for (std::size_t i = 0; i < theme.normalZombieTemplates.size(); ++i) {
        Expect(at + "normalZombieTemplates[" + std::to_string(i) + "]", theme.normalZombieTemplates[i], ZOMBIE_KINDS);
      }
      // The index goes into the message, so a wrong entry can be found in a list where names may
      // repeat.
      for (std::size_t i = 0; i < theme.bossZombieTemplates.size(); ++i) {
        Expect(at + "bossZombieTemplates[" + std::to_string(i) + "]", theme.bossZombieTemplates[i], BOSS_KINDS);
      }
    }
  }

  void Pets(const PetData& pets) {
    for (const auto& [id, pet] : pets.petsData) {
      const std::string at = "pet " + std::to_string(id) + " (" + pet.Bot + "): petTemplate";
      // The cast is sound because ROBOT_KINDS holds just the kinds that are read into a
      // RobotTemplate, and Expect gives null for others. Adding a kind with another struct to that
      // list would break it.
      const auto* robot = static_cast<const RobotTemplate*>(Expect(at, pet.petTemplate, ROBOT_KINDS));
      if (robot && robot->kind == Kind::LaserRobot && pet.DmgType == DamageType::Aoe) {
        problems_.push_back(at + ": " + Quoted(pet.petTemplate) +
                            " is a laser_robot, whose beam hits one target, but the pet deals area damage");
      }
      // A laser robot has no projectile and no attack clip, so neither the reach nor the hit frame
      // can be checked for it.
      if (!robot || robot->kind == Kind::LaserRobot) continue;
      Reach(at, robot->projectile, pet.AttackRange);
      // AtkSpd counts attacks per second, so 2 gives an interval of 0.5 s: a hit frame at 0.4 s
      // passes, one at 0.5 s is reported. The test for above 0 keeps the division sound.
      if (pet.AtkSpd > 0 && robot->HitFrameTime() >= 1.f / pet.AtkSpd) {
        problems_.push_back(at + ": the attack clip's hit frame at " + Num(robot->HitFrameTime()) +
                            " s comes after the pet's attack interval of " + Num(1.f / pet.AtkSpd) + " s");
      }
    }
  }

  void Heads(const TrainHeadData& heads) {
    for (const auto& [id, head] : heads.TrainHeads) {
      // A head without a skill needs no template, so a missing one is not a problem.
      if (head.skillData.Skill == TrainHeadSkillType::None) continue;
      const std::string at =
          "train head " + std::to_string(id) + " (" + head.Name + ", " + EnumName(head.skillData.Skill) + " skill)";
      // The cast relies on SKILL_KINDS holding the one kind that is read into a SkillTemplate.
      const auto* skill = static_cast<const SkillTemplate*>(Expect(at, TrainHeadSkillTemplateName(id), SKILL_KINDS));
      if (skill) Reach(at, skill->projectile, head.skillData.AttackRange);
    }
  }

  // A table that was not loaded counts as a problem, so an empty result really means that the
  // tables were looked at.
  void Missing(const char* table) { problems_.push_back(std::string(table) + ": not loaded, its templates cannot be checked"); }

 private:
  const UnitTemplateLibrary& library_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckGameDataTemplates(const UnitTemplateLibrary& library, const GameDataSet& data) {
  std::vector<std::string> problems;
  GameDataChecker check(library, problems);
  const DataCollection& variants = data.Collection();
  // Each variant of the wagon table is checked by itself, and its number goes into the messages.
  for (int v = 0; v < variants.Count<WagonData>(); ++v) check.Wagons(*variants.GetData<WagonData>(v), v);
  if (variants.Count<WagonData>() == 0) {
    // Used when the collection holds no wagon variants: the single table, if there is one, is
    // checked as variant 0.
    if (const auto wagons = data.Get<WagonData>()) {
      check.Wagons(*wagons, 0);
    } else {
      check.Missing("wagon_data");
    }
  }
  if (const auto config = data.Get<GameConfig>()) {
    check.Themes(*config);
  } else {
    check.Missing("game_config");
  }
  if (const auto pets = data.Get<PetData>()) {
    check.Pets(*pets);
  } else {
    check.Missing("pet_data");
  }
  if (const auto heads = data.Get<TrainHeadData>()) {
    check.Heads(*heads);
  } else {
    check.Missing("train_head_data");
  }
  // Logged here as well as returned, so the caller need not log them again.
  for (const std::string& p : problems) engine::Log::Error(LOG_CATEGORY, p);
  return problems;
}

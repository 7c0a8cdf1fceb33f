/*
 * Merges the field descriptions of several template kinds, or of the collider shapes, into one
 * table per named section. UnitTemplateFieldTables pairs each schema doc with the name of its kind
 * or shape, Union folds the docs into one, and FieldTable turns the result into the section's
 * text. Fields named in COMMON go to the common section and are left out of the tables made
 * through KindTable. Rows only point into the schema docs, which live in static tables for the
 * whole run.
 */
#include "battle/templates/unit_template_docs.h"

#include <algorithm>
#include <set>
#include <string>

#include "battle/templates/unit_template_schema.h"

namespace {

using Kind = UnitTemplateKind;

// Splits the fields between the common table and the others. Union applies it to the collider
// shapes too, so a collider field given one of these names would drop out of the collider table.
const std::set<std::string> COMMON = {"name", "kind", "scale", "model", "tint", "collider"};

std::string Names(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    out += (i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ")) + names[i];
  }
  return out;
}

struct Variant {
  std::string name;  // a kind or a shape
  const SchemaDoc* doc;
};

// One table for several schemas: each field once, in the order first met, said to be only for
// the variants that have it when not all do. A field the variants describe differently gets a
// row per description.
SchemaDoc Union(const std::vector<Variant>& variants, bool common) {
  struct Row {
    const FieldDoc* field;
    std::vector<std::string> variants;
  };
  std::vector<Row> rows;
  SchemaDoc out;
  // The merged doc takes the first variant's type name, so the list must not be empty.
  out.typeName = variants.front().doc->typeName;
  for (const Variant& v : variants) {
    for (const FieldDoc& f : v.doc->fields) {
      if (COMMON.contains(f.name) != common) continue;
      // Two descriptions share a row only when every part agrees; a different default or meaning
      // alone is enough to keep them apart.
      auto same = std::find_if(rows.begin(), rows.end(), [&f](const Row& r) {
        return r.field->name == f.name && r.field->type == f.type && r.field->meaning == f.meaning &&
               r.field->optional == f.optional && r.field->defaultText == f.defaultText;
      });
      if (same == rows.end()) {
        // A second description of a field goes beside the first.
        auto last = std::find_if(rows.rbegin(), rows.rend(), [&f](const Row& r) { return r.field->name == f.name; });
        rows.insert(last.base(), Row{&f, {v.name}});
      } else {
        same->variants.push_back(v.name);
      }
    }
    // Rules are merged by their exact text and, unlike fields, carry no note of which variants
    // they belong to.
    for (const std::string& rule : v.doc->rules) {
      if (std::find(out.rules.begin(), out.rules.end(), rule) == out.rules.end()) out.rules.push_back(rule);
    }
  }
  for (const Row& r : rows) {
    FieldDoc f = *r.field;
    // The note takes the shorter list. Of sphere, box and capsule, size belongs to one and reads
    // "box only: [x, y, z]", while radius belongs to two and reads "not for box: radius".
    if (r.variants.size() < variants.size()) {
      std::vector<std::string> others;
      for (const Variant& v : variants) {
        if (std::find(r.variants.begin(), r.variants.end(), v.name) == r.variants.end()) others.push_back(v.name);
      }
      f.meaning = (r.variants.size() <= others.size() ? Names(r.variants) + " only" : "not for " + Names(others)) +
                  ": " + f.meaning;
    }
    out.fields.push_back(std::move(f));
  }
  return out;
}

std::vector<Variant> Kinds(std::initializer_list<Kind> kinds) {
  std::vector<Variant> out;
  for (Kind k : kinds) out.push_back({UnitTemplateKindName(k), &UnitTemplateDoc(k)});
  return out;
}

std::string KindTable(std::initializer_list<Kind> kinds) { return FieldTable(Union(Kinds(kinds), false)); }

}  // namespace

std::vector<GeneratedSection> UnitTemplateFieldTables() {
  std::vector<Kind> all;
  for (const auto& [kind, name] : EnumMembers<Kind>::ALL) all.push_back(kind);
  std::vector<Variant> every;
  for (Kind k : all) every.push_back({UnitTemplateKindName(k), &UnitTemplateDoc(k)});
  using Shape = engine::ShapeType;
  const std::vector<Variant> shapes = {{"sphere", &ColliderDoc(Shape::Sphere)},
                                       {"box", &ColliderDoc(Shape::Box)},
                                       {"capsule", &ColliderDoc(Shape::Capsule)}};
  return {
      {"fields:common", FieldTable(Union(every, true))},
      {"fields:collider", FieldTable(Union(shapes, false))},
      {"fields:projectile", KindTable({Kind::Projectile, Kind::Missile, Kind::InstantProjectile})},
      {"fields:vfx", KindTable({Kind::Vfx})},
      {"fields:fly_text", KindTable({Kind::FlyText})},
      {"fields:hp_bar", KindTable({Kind::HpBar})},
      {"fields:zombie", KindTable({Kind::Zombie, Kind::Boss})},
      {"fields:clip", FieldTable(ClipDoc())},
      {"fields:gun", KindTable({Kind::Gun, Kind::FlameGun})},
      {"fields:robot", KindTable({Kind::Robot, Kind::LaserRobot, Kind::MultiShootRobot})},
      {"fields:skill", KindTable({Kind::Skill})},
  };
}

#pragma once
// The fields of every kind of unit template, as schemas: the reader checks templates with them and
// the field tables of assets/units/README.md are generated from them.
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "battle/templates/unit_template_data.h"
#include "engine/schema/data_reader.h"
#include "engine/schema/schema_doc.h"

using AnyUnitTemplate = std::variant<ProjectileTemplate, VfxTemplate, FlyTextTemplate, HpBarTemplate, ZombieTemplate,
                                     GunTemplate, RobotTemplate, SkillTemplate>;

// "units/projectiles.json: /templates/4/liveTimeMax: expected ..., found -1".
const ReportStyle& UnitTemplateStyle();

struct UnitTemplateRead {
  std::string name;                      // empty when it has none usable
  std::optional<AnyUnitTemplate> value;  // none when its kind is unknown or it is not an object
};

// Reads one template: its name, its kind, then the fields of that kind. Every problem goes to the
// reader, and so does every reference to another template (Refer, with the KindList of the kinds
// it may lead to as the reference's kind). Models are looked up in the reader's "model" catalogue.
UnitTemplateRead ReadUnitTemplate(DataReader& reader, const nlohmann::json& j, const std::string& path,
                                  const std::string& source);

// For the documentation: the fields of each kind (name and kind included), of each collider shape
// and of an animation clip.
const SchemaDoc& UnitTemplateDoc(UnitTemplateKind kind);
const SchemaDoc& ColliderDoc(engine::ShapeType shape);
const SchemaDoc& ClipDoc();

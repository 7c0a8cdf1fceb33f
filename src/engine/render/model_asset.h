#pragma once
// Low-poly models composed of coloured primitives, authored as JSON (assets/models/*.json):
//
//   { "models": { "zombie": [ { "primitive": "box", "position": [0, 1, 0], "rotation": [0, 45, 0],
//                               "scale": [0.6, 0.8, 0.4], "color": "#6FA04A" }, ... ], ... } }
//
// Primitives are unit sized and centred on the origin (a box spans -0.5..0.5, a cylinder, cone or
// capsule stands along +Y with height 1 and diameter 1, a plane lies in XZ, a wedge rises from
// -Z to +Z). rotation is Euler degrees as the Transform uses them; position, rotation and colour
// alpha are optional; a colour is "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
//
// Loading checks every field and reports the file, the JSON path and what was expected; a model
// with a bad part is dropped whole, the other models of the file stay.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/schema/enum_names.h"

namespace engine {

class Log;

enum class PrimitiveType : std::uint8_t { Box = 0, Cylinder = 1, Cone = 2, Sphere = 3, Capsule = 4, Wedge = 5, Plane = 6 };

// "box", "cylinder", ... ; false for an unknown name.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);
const char* PrimitiveTypeName(PrimitiveType type);

struct ModelPart {
  PrimitiveType primitive = PrimitiveType::Box;
  glm::vec3 position{0.f};
  glm::vec3 rotation{0.f};  // Euler degrees
  glm::vec3 scale{1.f};
  glm::vec4 color{1.f};
};

struct ModelAsset {
  std::string name;
  std::vector<ModelPart> parts;
};

class ModelLibrary {
 public:
  // Adds the models of one JSON text; `source` names it in errors. Returns the number of errors.
  int LoadJson(std::string_view json, const std::string& source, Log& log);
  int LoadFile(const std::filesystem::path& file, Log& log);
  // Every *.json in the folder, in name order.
  int LoadFolder(const std::filesystem::path& folder, Log& log);

  // Null (and no log: callers decide whether a miss is an error) for an unknown name.
  const ModelAsset* Find(std::string_view name) const;
  const std::map<std::string, ModelAsset, std::less<>>& Models() const { return models_; }
  void Add(ModelAsset model);

 private:
  std::map<std::string, ModelAsset, std::less<>> models_;
};

}  // namespace engine

template <>
struct EnumMembers<engine::PrimitiveType> {
  static constexpr std::string_view TYPE_NAME = "PrimitiveType";
  static constexpr std::array<std::pair<engine::PrimitiveType, std::string_view>, 7> ALL{{
      {engine::PrimitiveType::Box, "box"},
      {engine::PrimitiveType::Cylinder, "cylinder"},
      {engine::PrimitiveType::Cone, "cone"},
      {engine::PrimitiveType::Sphere, "sphere"},
      {engine::PrimitiveType::Capsule, "capsule"},
      {engine::PrimitiveType::Wedge, "wedge"},
      {engine::PrimitiveType::Plane, "plane"},
  }};
};

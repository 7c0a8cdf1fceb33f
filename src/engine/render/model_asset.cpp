/*
 * Turns JSON text into named lists of primitive parts and keeps them in a map. LoadFolder feeds
 * files to LoadFile, which hands their text to LoadJson; there each part is checked by ReadPart,
 * and a model reaches Add only when all its parts passed. One Reporter per text logs and counts
 * the errors, and the counts are summed on the way back up, so 0 means nothing was refused. Models
 * added before a later error stay in the library.
 */
#include "engine/render/model_asset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/ui/rich_text.h"

namespace engine {

namespace {
// The order must match PrimitiveType, because names and values are converted by index: "wedge" is
// at index 5, which is PrimitiveType::Wedge. The error text in ReadPart lists the same names.
constexpr std::array<const char*, 7> PRIMITIVE_NAMES = {"box", "cylinder", "cone", "sphere", "capsule", "wedge", "plane"};
constexpr std::string_view CATEGORY = "models";

using nlohmann::json;

struct Reporter {
  const std::string& source;
  Log& log;
  int errors = 0;
  void Fail(const std::string& path, const std::string& expected) {
    ++errors;
    log.Write(LogLevel::Error, CATEGORY, source + ": " + path + ": expected " + expected);
  }
};

// On failure out may be partly written: [1, 2, "x"] sets the first two numbers and then returns
// false. Callers must not use it after a false result.
bool ReadVec3(const json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    if (!std::isfinite(v)) return false;
    out[static_cast<int>(i)] = static_cast<float>(v);
  }
  return true;
}

bool ReadColor(const json& j, glm::vec4& out) {
  if (j.is_string()) {
    const auto text = j.get<std::string>();
    return !text.empty() && text[0] == '#' && ParseHtmlColor(text, out);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  // Alpha starts at 1, so [0.5, 0, 0] becomes (0.5, 0, 0, 1). The result is copied to out only
  // once every number has passed.
  glm::vec4 c{1.f};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(v >= 0 && v <= 1)) return false;
    c[static_cast<int>(i)] = static_cast<float>(v);
  }
  out = c;
  return true;
}

// Carries on after a bad field so that one load reports all the problems of a part. When it
// returns false, part may be half filled and must be dropped.
bool ReadPart(const json& j, const std::string& path, Reporter& r, ModelPart& part) {
  if (!j.is_object()) {
    r.Fail(path, "an object with \"primitive\" and \"scale\"");
    return false;
  }
  bool ok = true;
  // Unknown fields are errors because a misspelt optional one, such as "rotaton", would otherwise
  // leave the default in place without a word.
  for (const auto& [key, value] : j.items()) {
    if (key != "primitive" && key != "position" && key != "rotation" && key != "scale" && key != "color") {
      r.Fail(path + "." + key, "no such field (primitive, position, rotation, scale, color)");
      ok = false;
    }
  }
  const auto prim = j.find("primitive");
  if (prim == j.end() || !prim->is_string() || !ParsePrimitiveType(prim->get<std::string>(), part.primitive)) {
    r.Fail(path + ".primitive", "one of box, cylinder, cone, sphere, capsule, wedge, plane");
    ok = false;
  }
  const auto scale = j.find("scale");
  // The order matters: the iterator is tested before it is read, and the components are compared
  // only after ReadVec3 has filled them. A zero or negative size on one axis refuses the part.
  if (scale == j.end() || !ReadVec3(*scale, part.scale) || part.scale.x <= 0 || part.scale.y <= 0 ||
      part.scale.z <= 0) {
    r.Fail(path + ".scale", "three positive numbers");
    ok = false;
  }
  // Position and rotation may be missing and then keep the zeros of ModelPart; when present they
  // must be valid.
  if (const auto p = j.find("position"); p != j.end() && !ReadVec3(*p, part.position)) {
    r.Fail(path + ".position", "three numbers");
    ok = false;
  }
  if (const auto p = j.find("rotation"); p != j.end() && !ReadVec3(*p, part.rotation)) {
    r.Fail(path + ".rotation", "three numbers (Euler degrees)");
    ok = false;
  }
  const auto color = j.find("color");
  if (color == j.end() || !ReadColor(*color, part.color)) {
    r.Fail(path + ".color", "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1");
    ok = false;
  }
  return ok;
}
}  // namespace

// The match is exact, including case. An unknown name leaves out unchanged.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
  for (std::size_t i = 0; i < PRIMITIVE_NAMES.size(); ++i) {
    if (name == PRIMITIVE_NAMES[i]) {
      out = static_cast<PrimitiveType>(i);
      return true;
    }
  }
  return false;
}

const char* PrimitiveTypeName(PrimitiveType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < PRIMITIVE_NAMES.size() ? PRIMITIVE_NAMES[i] : "?";
}

int ModelLibrary::LoadJson(std::string_view text, const std::string& source, Log& log) {
  Reporter r{source, log};
  // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    r.Fail("$", "valid JSON");
    return r.errors;
  }
  const auto models = doc.is_object() ? doc.find("models") : doc.end();
  if (!doc.is_object() || models == doc.end() || !models->is_object()) {
    r.Fail("$.models", "an object of model name to list of parts");
    return r.errors;
  }
  for (const auto& [name, parts] : models->items()) {
    const std::string path = "$.models." + name;
    if (!parts.is_array() || parts.empty()) {
      r.Fail(path, "a non-empty list of parts");
      continue;
    }
    ModelAsset model{name, {}};
    bool ok = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      ModelPart part;
      // ReadPart stands to the left of && so that it still runs, and reports, for the parts after
      // a bad one.
      ok = ReadPart(parts[i], path + "[" + std::to_string(i) + "]", r, part) && ok;
      model.parts.push_back(part);
    }
    if (!ok) continue;
    // A replacement is only a warning and does not add to the returned count.
    if (models_.contains(name)) log.Write(LogLevel::Warning, CATEGORY, source + ": " + path + ": replaces a model of the same name");
    Add(std::move(model));
  }
  return r.errors;
}

int ModelLibrary::LoadFile(const std::filesystem::path& file, Log& log) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log.Write(LogLevel::Error, CATEGORY, file.string() + ": cannot be read");
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadJson(text.str(), file.string(), log);
}

int ModelLibrary::LoadFolder(const std::filesystem::path& folder, Log& log) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    log.Write(LogLevel::Error, CATEGORY, folder.string() + ": cannot list the model folder (" + ec.message() + ")");
    return 1;
  }
  // Directory order is unspecified. Sorting fixes which file wins when two define the same model:
  // b.json replaces the one from a.json.
  std::sort(files.begin(), files.end());
  int errors = 0;
  for (const auto& f : files) errors += LoadFile(f, log);
  return errors;
}

// The pointer leads into the map and stays valid as other models are added. Loading the same name
// again changes the asset behind it.
const ModelAsset* ModelLibrary::Find(std::string_view name) const {
  const auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

void ModelLibrary::Add(ModelAsset model) {
  // The key is a copy, because moving the name out would leave the stored asset without one.
  auto key = model.name;
  models_.insert_or_assign(std::move(key), std::move(model));
}

}  // namespace engine

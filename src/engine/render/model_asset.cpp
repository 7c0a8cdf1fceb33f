/*
 * Reads model definitions from JSON into a map keyed by model name. LoadFolder passes each file to
 * LoadFile, which reads its text and hands it to LoadJson, where a DataReader gathers the errors
 * and the schemas below check the parts. The schemas and the style are built once, on first use,
 * and shared by later loads. Errors go to the log, and their count travels back up as the return
 * value.
 */
#include "engine/render/model_asset.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/schema/data_reader.h"
#include "engine/schema/object_schema.h"
#include "engine/schema/vector_rules.h"

namespace engine {

namespace {

constexpr std::string_view CATEGORY = "models";

// "models.json: $.models.crate[0].scale: expected three positive numbers".
const ReportStyle& ModelStyle() {
  // Must be static: DataReader keeps only a pointer to its style.
  static const ReportStyle style = [] {
    ReportStyle s;
    s.paths = PathStyle::Dotted;
    s.afterFile = ": ";
    s.missingBefore = "expected ";
    s.unknownField = [](const UnknownField& u) { return "expected no such field (" + JoinNames(u.fields) + ")"; };
    // The parser's own message is dropped, so malformed text gives one error at the root, "$".
    s.invalidJson = [](DataReader& reader, const std::string&, const nlohmann::json::exception&) {
      reader.Error(reader.Root(), "expected valid JSON");
    };
    return s;
  }();
  return style;
}

ValueSpec<glm::vec3> Numbers(std::string expected, std::function<bool(double)> each) {
  return VecWhere<3>(std::move(expected), "[x, y, z]", std::move(each));
}

const ObjectSchema<ModelPart>& PartSchema() {
  static const ObjectSchema<ModelPart> schema = [] {
    const auto any = [](double) { return true; };
    ObjectSchema<ModelPart> s("ModelPart", "One primitive of a model.");
    s.Expected("an object with \"primitive\" and \"scale\"");
    s.Field("primitive", &ModelPart::primitive, EnumOf<PrimitiveType>(), "the unit-sized shape");
    s.Optional("position", &ModelPart::position, Numbers("three numbers", any), glm::vec3(0.f), "offset");
    s.Optional("rotation", &ModelPart::rotation, Numbers("three numbers (Euler degrees)", any), glm::vec3(0.f),
               "Euler degrees, as the Transform applies them");
    // Unlike position and rotation, scale has no default and refuses zero and negative numbers.
    s.Field("scale", &ModelPart::scale, Numbers("three positive numbers", [](double v) { return v > 0; }),
            "size along x, y and z");
    s.Field("color", &ModelPart::color, ColorWhere("\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1"), "colour");
    return s;
  }();
  return schema;
}

const ValueSpec<std::vector<ModelPart>>& PartsSpec() {
  static const auto spec = ArrayOf(PartSchema().Spec(), "a non-empty list of parts", "list of ModelPart", 1);
  return spec;
}

}  // namespace

// On an unknown name, out keeps its old value.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
  const auto type = ParseEnumName<PrimitiveType>(name);
  if (type) out = *type;
  return type.has_value();
}

const char* PrimitiveTypeName(PrimitiveType type) {
  for (const auto& [member, name] : EnumMembers<PrimitiveType>::ALL) {
    // data() can serve as a C string only because the names in ALL are whole string literals.
    if (member == type) return name.data();
  }
  return "?";
}

int ModelLibrary::LoadJson(std::string_view text, const std::string& source, Log& log) {
  DataReader reader(source, ModelStyle());
  // Index of the first error not yet logged. If the first model adds two errors, logged becomes 2
  // and the next call starts at index 2, so no line is written twice.
  std::size_t logged = 0;
  auto logErrors = [&] {
    for (const std::string& line : reader.Lines(logged)) log.Write(LogLevel::Error, CATEGORY, line);
    logged = reader.ErrorCount();
  };
  const std::optional<nlohmann::json> doc = ParseDataDocument(std::string(text), reader);
  if (!doc) {
    logErrors();
    return static_cast<int>(reader.ErrorCount());
  }
  const std::string modelsPath = reader.Child(reader.Root(), "models");
  // A root that is not an object gets end() here, so a wrong root, an absent "models" and a
  // "models" of the wrong type all end in the same message.
  const auto models = doc->is_object() ? doc->find("models") : doc->end();
  if (!doc->is_object() || models == doc->end() || !models->is_object()) {
    reader.Error(modelsPath, "expected an object of model name to list of parts");
    logErrors();
    return static_cast<int>(reader.ErrorCount());
  }
  for (const auto& [name, parts] : models->items()) {
    const std::string path = reader.Child(modelsPath, name);
    ModelAsset model{name, {}};
    const bool ok = PartsSpec().read(reader, parts, path, model.parts);
    logErrors();
    // A rejected model never reaches Add, so an earlier model of the same name stays in place.
    if (!ok) continue;
    // Has to run before Add, after which the name would be found every time. The warning is not
    // counted as an error.
    if (models_.contains(name))
      log.Write(LogLevel::Warning, CATEGORY, source + ": " + path + ": replaces a model of the same name");
    Add(std::move(model));
  }
  return static_cast<int>(reader.ErrorCount());
}

int ModelLibrary::LoadFile(const std::filesystem::path& file, Log& log) {
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    log.Write(LogLevel::Error, CATEGORY, file.string() + ": cannot be read");
    return 1;
  }
  return LoadJson(*text, file.string(), log);
}

int ModelLibrary::LoadFolder(const std::filesystem::path& folder, Log& log) {
  std::error_code ec;
  const std::vector<std::filesystem::path> files = JsonFilesIn(folder, ec);
  if (ec) {
    log.Write(LogLevel::Error, CATEGORY, folder.string() + ": cannot list the model folder (" + ec.message() + ")");
    return 1;
  }
  int errors = 0;
  // Order matters: when a.json and b.json both define "crate", the one from b.json is kept.
  for (const auto& f : files) errors += LoadFile(f, log);
  return errors;
}

const ModelAsset* ModelLibrary::Find(std::string_view name) const {
  const auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

void ModelLibrary::Add(ModelAsset model) {
  // The key is a separate copy because the model is moved into the map and keeps its own name.
  auto key = model.name;
  models_.insert_or_assign(std::move(key), std::move(model));
}

}  // namespace engine

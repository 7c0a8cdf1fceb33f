/*
 * Fills the library from memory or from a folder and looks templates up by name. The ways in all
 * lead to Add, which runs one UnitTemplateBatch over the given files, then logs and returns its
 * errors. Each template is stored in the table of its struct, and all_ points to it there for
 * lookups that do not know the kind. LoadUnitTemplates is the strict way in: it hands out the
 * library only when nothing went wrong.
 */
#include <memory>
#include <optional>

#include "battle/templates/unit_template_batch.h"
#include "engine/log.h"
#include "engine/render/model_asset.h"

namespace {

constexpr std::string_view LOG_CATEGORY = "units";

}  // namespace

// One batch covers all the files, so a template may refer to one in a later file. Finish must
// follow the last ReadFile, because it resolves the references and stores the templates. Sound
// templates are stored even when others are refused.
std::vector<std::string> UnitTemplateLibrary::Add(std::span<const UnitTemplateSource> files,
                                                  const engine::ModelLibrary& models) {
  std::vector<std::string> errors;
  UnitTemplateBatch batch(*this, models, errors);
  for (const UnitTemplateSource& f : files) batch.ReadFile(f);
  batch.Finish();
  for (const std::string& e : errors) engine::Log::Error(LOG_CATEGORY, e);
  return errors;
}

std::vector<std::string> UnitTemplateLibrary::AddJson(std::string_view text, std::string_view sourceName,
                                                      const engine::ModelLibrary& models) {
  const UnitTemplateSource file{std::string(sourceName), std::string(text)};
  return Add(std::span(&file, 1), models);
}

std::vector<std::string> UnitTemplateLibrary::AddFolder(const std::filesystem::path& folder,
                                                        const engine::ModelLibrary& models) {
  std::error_code ec;
  const std::vector<std::filesystem::path> paths = JsonFilesIn(folder, ec);
  // An empty folder counts as an error too, so a wrong path does not pass as a library without
  // templates.
  if (ec || paths.empty()) {
    const std::string e =
        "units: " + folder.generic_string() +
        (ec ? ": cannot list the folder (" + ec.message() + ")" : ": no unit template files (*.json)");
    engine::Log::Error(LOG_CATEGORY, e);
    return {e};
  }
  std::vector<UnitTemplateSource> files;
  std::vector<std::string> unreadable;
  for (const auto& p : paths) {
    const std::string name = "units/" + p.filename().string();
    std::optional<std::string> text = ReadTextFile(p);
    // One unreadable file does not stop the rest. It is logged here because Add logs only the
    // errors of its own batch.
    if (!text) {
      unreadable.push_back(name + ": cannot be read");
      engine::Log::Error(LOG_CATEGORY, unreadable.back());
      continue;
    }
    files.push_back({name, std::move(*text)});
  }
  std::vector<std::string> errors = Add(files, models);
  // Unreadable files come first, as they may be the cause of the unknown names reported after
  // them.
  errors.insert(errors.begin(), unreadable.begin(), unreadable.end());
  return errors;
}

const UnitTemplate* UnitTemplateLibrary::Find(std::string_view name) const {
  const auto it = all_.find(name);
  return it == all_.end() ? nullptr : it->second;
}

namespace {
// The transparent std::less<> lets a string_view be looked up without building a string.
template <class T>
const T* FindIn(const std::map<std::string, T, std::less<>>& table, std::string_view name) {
  const auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}
}  // namespace

// Kinds that share a struct share a table, so this also finds missiles and instant projectiles. A
// name held by another struct's table gives null.
const ProjectileTemplate* UnitTemplateLibrary::FindProjectile(std::string_view name) const {
  return FindIn(projectiles_, name);
}
const VfxTemplate* UnitTemplateLibrary::FindVfx(std::string_view name) const { return FindIn(vfxs_, name); }
const FlyTextTemplate* UnitTemplateLibrary::FindFlyText(std::string_view name) const { return FindIn(flyTexts_, name); }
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
  // A single error leaves the result without a library, though the sound templates were stored in
  // it.
  if (result.errors.empty()) result.library = std::move(library);
  return result;
}

/*
 * Loads the battle's content in order of dependence: models first, because the unit templates and
 * the maps are checked against them, then units, state machines, the unit builders that need both,
 * and the maps. A failing step does not end the load; its problems join one list and later steps
 * run on whatever is there, so a single start shows as many problems as possible.
 */
#include "battle/battle_content.h"

#include <cassert>
#include <utility>

#include "battle/templates/unit_template_builders.h"
#include "battle/templates/unit_template_data.h"
#include "battle/units/zombie_fsm.h"
#include "core/fsm/fsm_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/model_asset.h"

namespace {

// `from` is taken by value, so a caller can move a list in or pass a copy and keep its own.
void Append(std::vector<std::string>& to, std::vector<std::string> from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// The model library reports to a log only; a private one collects its errors, and everything it
// wrote goes on to the engine's log as written.
std::shared_ptr<const engine::ModelLibrary> LoadModels(const std::filesystem::path& folder, engine::Engine& eng,
                                                       std::vector<std::string>& errors) {
  auto models = std::make_shared<engine::ModelLibrary>();
  engine::Log collected(false);
  models->LoadFolder(folder, collected);
  for (const engine::LogRecord& r : collected.Records()) {
    eng.GetLog().Write(r.level, r.category, r.text);
    if (r.level == engine::LogLevel::Error) errors.push_back(r.text);
  }
  return models;
}

std::shared_ptr<const ZombieMachines> LoadMachines(const std::filesystem::path& assetsDir, engine::Engine& eng) {
  auto& registry = eng.Service<Kestrel::FSM::FsmRegistry>();
  // A second load in the same engine finds them registered already.
  if (!registry.HasAction(ZombieFsm::START_MOVE_ACTION)) RegisterZombieFsm(registry);
  return std::make_shared<const ZombieMachines>(LoadZombieMachines(assetsDir, registry));
}

}  // namespace

BattleContent LoadBattleContent(const std::filesystem::path& assetsDir, engine::Engine& eng, const GameDataSet* data,
                                const MapSceneRegistration& registerMaps) {
  assert(&engine::Engine::Current() == &eng && "the battle's content is loaded into the current engine");
  BattleContent content;

  content.models = LoadModels(assetsDir / "models", eng, content.errors);

  UnitTemplateLoadResult units = LoadUnitTemplates(assetsDir / "units", *content.models);
  Append(content.errors, std::move(units.errors));
  // Null here means the unit files had problems; the data check and the registration below are
  // then skipped.
  content.units = units.library;
  if (content.units && data) Append(content.errors, CheckGameDataTemplates(*content.units, *data));

  // Loaded even without units, so that problems in the machine files are reported in the same run.
  content.machines = LoadMachines(assetsDir, eng);
  // The machines are shared as const, so their errors are copied and stay readable there too.
  Append(content.errors, content.machines->errors);

  if (content.units) {
    UnitTemplateRegistration registration = RegisterUnitTemplates(eng.GetResources(), *content.units, content.machines);
    content.registered = std::move(registration.registered);
    Append(content.errors, std::move(registration.errors));
  }

  // The maps come last: they are checked against the models loaded above.
  if (registerMaps) Append(content.errors, registerMaps(eng, assetsDir, content.models.get()));

  // Only the count is logged here. The content is returned either way, and the caller must ask
  // Ok() before using it.
  if (!content.Ok()) {
    engine::Log::Error("battle", "The battle's content has " + std::to_string(content.errors.size()) +
                                     " problem(s); the game cannot start on it");
  }
  return content;
}

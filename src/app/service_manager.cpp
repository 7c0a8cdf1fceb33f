/*
 * Keeps the start-up steps in an engine service and runs them when the scene's manager is
 * initialised. SetInitSteps has to reach the same engine before Init, or there is nothing to walk.
 */
#include "app/service_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "app/game_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

struct ServiceInitSteps {
  std::vector<ServiceManager::InitStep> steps;
};

}  // namespace

void ServiceManager::SetInitSteps(engine::Engine& eng, std::vector<InitStep> steps) {
  eng.Service<ServiceInitSteps>().steps = std::move(steps);
}

// The span views the stored vector, so a later SetInitSteps on that engine leaves it dangling.
std::span<const ServiceManager::InitStep> ServiceManager::InitOrder() {
  return engine::Engine::Current().Service<ServiceInitSteps>().steps;
}

void ServiceManager::Init() { InitServices(); }

void ServiceManager::InitServices() {
  // A copy: a step may not change the list under the walk.
  const std::vector<InitStep> steps = GetEngine().Service<ServiceInitSteps>().steps;
  for (const InitStep& step : steps) {
    engine::Log::Debug("app", "ServiceManager init " + std::string(step.name));
    // A step with an empty function is logged but not run.
    if (step.run) step.run(*this);
  }
}

void ServiceManager::Start() { GameManager::Instance()->isInGameplay = true; }

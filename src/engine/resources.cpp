/*
 * Keeps builder functions by name and runs them on new objects. Instantiate looks the name up
 * before it asks the engine for an object, so an unknown name leaves nothing behind.
 */
#include "engine/resources.h"

#include "engine/engine.h"

namespace engine {

// Registering a name again replaces its builder; objects already built stay as they are.
void Resources::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Resources::Has(std::string_view name) const { return builders_.find(std::string(name)) != builders_.end(); }

void Resources::Unregister(std::string_view name) { builders_.erase(std::string(name)); }

GameObject* Resources::Instantiate(std::string_view name, Scene* scene) {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) return nullptr;
  GameObject& go = engine_.CreateGameObject(std::string(name), scene);
  // The builder runs in place inside the map, so it must not unregister or replace its own name
  // while it runs.
  it->second(go);
  return &go;
}

GameObject* Resources::Instantiate(std::string_view name, Transform& parent) {
  auto it = builders_.find(std::string(name));
  if (it == builders_.end()) return nullptr;
  GameObject& go = engine_.CreateGameObject(std::string(name), parent);
  it->second(go);
  return &go;
}

}  // namespace engine

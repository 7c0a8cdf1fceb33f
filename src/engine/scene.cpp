/*
 * Keeps root objects in insertion order without duplicates; removing an absent one changes
 * nothing.
 */
#include "engine/scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* go) {
  if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) { std::erase(roots_, go); }

}  // namespace engine

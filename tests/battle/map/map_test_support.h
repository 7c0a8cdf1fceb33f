#pragma once
// The shipped maps and models, read once for all map tests, and lookups in a built map scene.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/map/map_asset.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/model_asset.h"
#include "engine/transform.h"
#include "support/shipped_assets.h"

namespace maptest {

using test_support::ShippedAssets;

inline const engine::ModelLibrary& ShippedModels() {
  static const engine::ModelLibrary models = [] {
    engine::Log quiet(false);
    engine::ModelLibrary m;
    m.LoadFolder(ShippedAssets() / "models", quiet);
    return m;
  }();
  return models;
}

inline const MapFolderLoadResult& ShippedMaps() {
  static const MapFolderLoadResult result = MapAssetLoader::LoadFolder(ShippedAssets() / "maps", &ShippedModels());
  return result;
}

inline std::shared_ptr<const MapAsset> ShippedMap(const std::string& name) {
  for (const auto& m : ShippedMaps().maps) {
    if (m->name == name) return m;
  }
  return nullptr;
}

// A direct child of `parent` by name.
inline engine::GameObject* ChildNamed(const engine::GameObject& parent, const std::string& name) {
  engine::Transform* t = parent.GetTransform().Find(name);
  return t ? &t->GetGameObject() : nullptr;
}

}  // namespace maptest

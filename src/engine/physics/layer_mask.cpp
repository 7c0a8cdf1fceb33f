/*
 * Keeps the table of layer names and turns names into layer numbers and bit masks. GetMask looks
 * up each name through NameToLayer in the current engine's table and joins the resulting bits.
 * SetLayerName keeps non-empty names unique, so a name leads to at most one layer.
 */
#include "engine/physics/layer_mask.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

LayerNames::LayerNames() {
  names_[DEFAULT] = "Default";
  names_[ALLY] = "Ally";
  names_[ENEMY] = "Enemy";
  names_[ENVIRONMENT] = "Environment";
  names_[BARRIER] = "Barrier";
}

LayerNames& LayerNames::Current() { return Engine::Current().Service<LayerNames>(); }

int LayerNames::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (!name.empty()) {
    for (int i = 0; i < LAYER_COUNT; ++i) {
      if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
  }
  Log::Error("physics", "Layer '" + std::string(name) + "' is not defined");
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string empty;
  if (layer < 0 || layer >= LAYER_COUNT) return empty;
  return names_[static_cast<std::size_t>(layer)];
}

bool LayerNames::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= LAYER_COUNT) {
    Log::Error("physics", "Layer " + std::to_string(layer) + " is outside 0-31 and can't be named");
    return false;
  }
  if (!name.empty()) {
    for (int i = 0; i < LAYER_COUNT; ++i) {
      // Skipping the layer itself lets it be given its present name again.
      if (i != layer && names_[static_cast<std::size_t>(i)] == name) {
        Log::Error("physics", "Layer name '" + name + "' is already used by layer " + std::to_string(i));
        return false;
      }
    }
  }
  names_[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const LayerNames& table = LayerNames::Current();
  int mask = NOTHING;
  for (std::string_view name : names) {
    const int layer = table.NameToLayer(name);
    // Ally and Enemy give 64 | 128 = 192.
    if (layer >= 0) mask |= MaskOf(layer);
  }
  return mask;
}

}  // namespace engine

#pragma once
// Physics layers 0-31 and masks of them. Names live in a per-engine table that starts with the
// layers the game relies on (0 Default, 6 Ally, 7 Enemy, 8 Environment, 10 Barrier); a mask is a
// plain int with bit n for layer n, as the game's data stores it.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr int DEFAULT = 0;
  static constexpr int ALLY = 6;
  static constexpr int ENEMY = 7;
  static constexpr int ENVIRONMENT = 8;
  static constexpr int BARRIER = 10;

  LayerNames();
  // The table of the current engine.
  static LayerNames& Current();

  // -1 (and an error in the log) for a name no layer has.
  int NameToLayer(std::string_view name) const;
  // Empty for an unnamed layer or one outside 0-31.
  const std::string& LayerToName(int layer) const;
  // Names (or, with an empty name, unnames) a layer; refused for a layer outside 0-31 or a name
  // another layer already has.
  bool SetLayerName(int layer, std::string name);

 private:
  std::array<std::string, LAYER_COUNT> names_;
};

struct LayerMask {
  static constexpr int NOTHING = 0;
  static constexpr int EVERYTHING = -1;

  int value = NOTHING;

  LayerMask() = default;
  LayerMask(int v) : value(v) {}
  operator int() const { return value; }

  // The mask of the named layers of the current engine; an unknown name is reported and left out.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  static int NameToLayer(std::string_view name) { return LayerNames::Current().NameToLayer(name); }
  static const std::string& LayerToName(int layer) { return LayerNames::Current().LayerToName(layer); }

  // True when the layer is one of 0-31 and its bit is set in the mask.
  static bool Contains(int mask, int layer) {
    return layer >= 0 && layer < LayerNames::LAYER_COUNT && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }
  static int MaskOf(int layer) {
    return layer >= 0 && layer < LayerNames::LAYER_COUNT ? static_cast<int>(1u << layer) : NOTHING;
  }
};

}  // namespace engine

#pragma once
// The root of a UI tree, drawn over the world. A root canvas (one with no Canvas above it) fills
// the screen: its rectangle is the screen size in canvas units, centred on its origin, and it
// scales a reference layout (1080 x 1920, portrait) to the window as a game engine's "scale with
// screen size" does.
//
// Match mode. The game defaults to Expand: the scale is the smaller of width / 1080 and
// height / 1920, so the whole reference layout is always on screen whatever the window's shape,
// and the extra room goes to the longer side, where stretched anchors use it. In a resizable
// desktop window that is often wider than 9:16, matching the width would push the top and bottom
// bars off screen; matching the height would cut the sides off a window taller than 9:16.
// MatchWidthOrHeight blends the two logarithmically (0 width, 1 height); Shrink takes the larger.
//
// A root canvas keeps its own Transform at the identity, so the Transform positions of UI objects
// under a canvas at the top of the scene are canvas units.
//
// Draw and hit order: canvases by ascending sorting order (ties: the one enabled later on top);
// inside a canvas, depth first, later siblings on top. A nested canvas with OverrideSorting is
// drawn with its own sorting order, otherwise it is part of its parent canvas.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Engine;
class RectTransform;

enum class CanvasScaleMode : std::uint8_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.f;
  static constexpr float REFERENCE_HEIGHT = 1920.f;

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // Only for a nested canvas: draw it with its own sorting order.
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on);

  CanvasScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(CanvasScaleMode mode);
  glm::vec2 ReferenceResolution() const { return referenceResolution_; }
  // Both sides must be positive; anything else is refused with a warning.
  bool SetReferenceResolution(glm::vec2 resolution);
  ScreenMatchMode MatchMode() const { return matchMode_; }
  void SetMatchMode(ScreenMatchMode mode);
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);  // clamped to [0, 1]
  // The scale of ConstantPixelSize (screen pixels per canvas unit); must be positive.
  float ConstantScaleFactor() const { return constantScale_; }
  bool SetConstantScaleFactor(float scale);

  // Screen pixels per canvas unit (of the root canvas for a nested one).
  float ScaleFactor() const;
  // The root canvas's size in canvas units.
  glm::vec2 CanvasSize() const;
  engine::Rect CanvasBounds() const;

  bool IsRootCanvas() const;
  Canvas* RootCanvas() const;
  // The sorting order it is drawn with (the root's, unless it overrides sorting).
  int EffectiveSortingOrder() const;
  // Draws as a batch of its own (a root canvas, or a nested one that overrides sorting).
  bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting_; }
  std::uint64_t EnableSequence() const { return enableSequence_; }

  // Screen points (pixels, origin bottom left) to the root canvas's units and back.
  glm::vec2 ScreenToCanvasPoint(glm::vec2 screenPoint) const;
  glm::vec2 CanvasToScreenPoint(glm::vec2 canvasPoint) const;

  // Runs the layout of every canvas now (normally done before rendering when something changed).
  static void ForceUpdateCanvases(Engine& engine);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  void Changed();
  // Makes the object's rectangle the screen while this is an enabled root canvas.
  void RefreshDriving();
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  ScreenMatchMode matchMode_ = ScreenMatchMode::Expand;
  float match_ = 0.5f;
  float constantScale_ = 1.f;
  std::uint64_t enableSequence_ = 0;
};

}  // namespace engine

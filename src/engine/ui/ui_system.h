#pragma once
// The per-engine state of the UI kit (Engine::Current().Service<UISystem>(), or Of(engine)): the
// enabled canvases, the text measurer, and the layout pass. Layout (layout groups, content size
// fitters, the Transform positions of every UI object) is recomputed before rendering when
// something changed: a rectangle, a layout setting, an object enabled or disabled, the screen
// size, or the children of a layout group.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/text_measurer.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class LayoutGroup;

// One graphic in draw order, with the canvas batch it is drawn in and the root canvas whose units
// its geometry is in.
struct UIDrawItem {
  Graphic* graphic = nullptr;
  Canvas* sortingCanvas = nullptr;
  Canvas* rootCanvas = nullptr;
};

class UISystem {
 public:
  // Runs the layout in the render phase, before anything that draws (default order 0).
  static constexpr int LAYOUT_HOOK_ORDER = -1000;

  UISystem();
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  static UISystem& Of(Engine& engine);
  static UISystem& Current();

  const ITextMeasurer& TextMeasurer() const {
    if (measurer_) return *measurer_;
    return defaultMeasurer_;
  }
  // Null restores the headless default. Every text is laid out again.
  void SetTextMeasurer(std::unique_ptr<ITextMeasurer> measurer);
  // Bumped whenever the measurer changes (texts key their cached layout on it).
  std::uint64_t MeasurerGeneration() const { return measurerGeneration_; }

  void MarkLayoutDirty() {
    if (!inLayout_) dirty_ = true;
  }
  bool LayoutDirty() const { return dirty_; }
  bool InLayoutPass() const { return inLayout_; }
  // The layout pass, when something changed since the last one.
  void UpdateCanvases();
  void ForceUpdateCanvases();

  // Enabled canvases that draw as their own batch, in draw order (back to front).
  std::vector<Canvas*> SortingRoots() const;
  // Every enabled graphic on an active object under an enabled canvas, back to front.
  std::vector<UIDrawItem> DrawOrder() const;

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddLayoutGroup(LayoutGroup& group);
  void RemoveLayoutGroup(LayoutGroup& group);

 private:
  void Bind(Engine& engine);
  bool LayoutGroupsChanged() const;

  Engine* engine_ = nullptr;
  std::uint64_t hook_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<LayoutGroup*> groups_;
  std::uint64_t nextSequence_ = 1;
  bool dirty_ = true;
  bool inLayout_ = false;
  unsigned screenGeneration_ = ~0u;
  FixedAdvanceTextMeasurer defaultMeasurer_;
  std::unique_ptr<ITextMeasurer> measurer_;
  std::uint64_t measurerGeneration_ = 1;
};

}  // namespace engine

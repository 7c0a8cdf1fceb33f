#pragma once
// A long list shown through a fixed pool of item views: it sits next to a ScrollRect (on the same
// object) and keeps only as many views as can be in sight at once (the viewport's length over the
// item stride, plus one), re-binding them to data indices as the content scrolls. Items have one
// size along the scroll axis; views are stretched across it.
//
// The list drives the content's anchors, pivot and length along the scroll axis and the views'
// rectangles. Views come from the view factory (for example a resource template instantiated
// under the content); Bind's function fills a view for an index whenever it is given one.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class ScrollRect;
class Transform;

class RecyclingList : public Component {
 public:
  using ViewFactory = std::function<GameObject*(Transform& content)>;
  using Binder = std::function<void(GameObject& view, int index)>;

  void SetViewFactory(ViewFactory factory) { factory_ = std::move(factory); }
  void Bind(Binder binder) { binder_ = std::move(binder); }

  float ItemSize() const { return itemSize_; }
  bool SetItemSize(float size);  // positive; anything else is refused with a warning
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  float PaddingStart() const { return paddingStart_; }
  float PaddingEnd() const { return paddingEnd_; }
  void SetPadding(float start, float end);

  int Count() const { return count_; }
  // Sets the number of items and re-binds every shown view (the data may have changed).
  // A negative count is refused with a warning.
  void SetCount(int count, bool resetPosition = false);
  void RefreshShown();
  // Scrolls so that the item's leading edge sits `offset` inside the viewport's leading edge
  // (top, or left), as far as the content allows.
  void ScrollToIndex(int index, float offset = 0);

  // The view showing an index, or null when it is not shown.
  GameObject* ViewForIndex(int index) const;
  std::vector<int> ShownIndices() const;
  int ViewCount() const { return static_cast<int>(views_.size()); }
  // The most views that can be in sight at once for the current viewport.
  int MaxViews() const;

  ScrollRect* Scroll() const;
  bool IsVertical() const;

  void LateUpdate() override;

 private:
  struct View {
    Handle<GameObject> go;
    int index = -1;
  };
  float Stride() const { return itemSize_ + spacing_; }
  float ViewportLength() const;
  float Scrolled() const;
  void SizeContent();
  void Refresh(bool rebindAll);
  void Place(GameObject& view, int index) const;

  ViewFactory factory_;
  Binder binder_;
  float itemSize_ = 100.f;
  float spacing_ = 0.f;
  float paddingStart_ = 0.f;
  float paddingEnd_ = 0.f;
  int count_ = 0;
  std::vector<View> views_;
  bool factoryFailed_ = false;
};

}  // namespace engine

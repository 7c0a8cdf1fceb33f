/*
 * Turns a scroll position into a range of item indices and keeps a pool of views on that range.
 * SetCount sizes the content and then refreshes; scrolling is picked up by LateUpdate, which
 * refreshes without rebinding views that keep their index. Refresh frees the views that left the
 * range, gives them to newly visible indices, calls the factory only when none is free, then
 * places and binds. A pooled view with index -1 shows no item. Without a ScrollRect that has
 * content, a refresh does nothing.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

ScrollRect* RecyclingList::Scroll() const { return GetGameObject().GetComponent<ScrollRect>(); }

bool RecyclingList::IsVertical() const {
  ScrollRect* s = Scroll();
  // Only a ScrollRect that scrolls horizontally and not vertically makes the list horizontal; with
  // both axes on, or no ScrollRect, it is vertical.
  return !s || s->Vertical() || !s->Horizontal();
}

bool RecyclingList::SetItemSize(float size) {
  // Written as a negated comparison so that NaN is refused too. Keeping the size above zero also
  // keeps Stride(), a divisor below, above zero.
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Warning("ui", "Recycling list item size must be positive; keeping " + std::to_string(itemSize_));
    return false;
  }
  itemSize_ = size;
  Refresh(false);
  return true;
}

void RecyclingList::SetSpacing(float spacing) {
  spacing_ = std::isfinite(spacing) ? std::max(0.f, spacing) : spacing_;
  Refresh(false);
}

void RecyclingList::SetPadding(float start, float end) {
  paddingStart_ = std::isfinite(start) ? std::max(0.f, start) : paddingStart_;
  paddingEnd_ = std::isfinite(end) ? std::max(0.f, end) : paddingEnd_;
  Refresh(false);
}

float RecyclingList::ViewportLength() const {
  ScrollRect* s = Scroll();
  if (!s) return 0;
  const glm::vec2 size = s->ViewBounds().Size();
  return IsVertical() ? size.y : size.x;
}

int RecyclingList::MaxViews() const {
  const float view = ViewportLength();
  if (view <= 0) return 0;
  // A viewport of 250 with a stride of 100 gives ceil(2.5) + 1 = 4 views. The small subtraction
  // stops rounding noise on an exact multiple, such as 300 / 100, from adding another view.
  return std::min(count_, static_cast<int>(std::ceil(view / Stride() - 1e-4f)) + 1);
}

float RecyclingList::Scrolled() const {
  ScrollRect* s = Scroll();
  if (!s || !s->Content()) return 0;
  const engine::Rect view = s->ViewBounds();
  const engine::Rect content = s->ContentBounds();
  // How far the content's leading edge has moved past the viewport's. With y up, vertical content
  // rises as it scrolls, so its top goes above the view's top; horizontal content moves left.
  return IsVertical() ? content.YMax() - view.YMax() : view.x - content.x;
}

void RecyclingList::SizeContent() {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->Content() : nullptr;
  if (!content) return;
  // Spacing lies between items only: 3 items of 100 with spacing 10 and paddings of 5 give 10 +
  // 300 + 20 = 330.
  const float length =
      count_ > 0 ? paddingStart_ + paddingEnd_ + count_ * itemSize_ + (count_ - 1) * spacing_ : paddingStart_ + paddingEnd_;
  const glm::vec2 position = content->AnchoredPosition();
  if (IsVertical()) {
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetSizeDelta({0.f, length});
  } else {
    content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content->SetPivot({0.f, 0.5f});
    content->SetSizeDelta({length, 0.f});
  }
  content->SetAnchoredPosition(position);
}

void RecyclingList::Place(GameObject& view, int index) const {
  RectTransform& rt = RectTransformOf(view);
  const float lead = paddingStart_ + index * Stride();
  if (IsVertical()) {
    rt.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rt.SetPivot({0.5f, 1.f});
    rt.SetSizeDelta({0.f, itemSize_});
    // Negated because y points up and the item hangs down from the content's top edge.
    rt.SetAnchoredPosition({0.f, -lead});
  } else {
    rt.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    rt.SetPivot({0.f, 0.5f});
    rt.SetSizeDelta({itemSize_, 0.f});
    rt.SetAnchoredPosition({lead, 0.f});
  }
}

void RecyclingList::SetCount(int count, bool resetPosition) {
  if (count < 0) {
    Log::Warning("ui", "Recycling list count must not be negative; got " + std::to_string(count));
    return;
  }
  count_ = count;
  SizeContent();
  if (ScrollRect* s = Scroll(); s && s->Content()) {
    RectTransform* content = s->Content();
    glm::vec2 position = content->AnchoredPosition();
    if (resetPosition) {
      position[IsVertical() ? 1 : 0] = 0.f;
      s->StopMovement();
    }
    // A shorter list may leave the content out of bounds: the scroll view puts it back.
    s->SetContentAnchoredPosition(position);
  }
  Refresh(true);
}

void RecyclingList::RefreshShown() { Refresh(true); }

void RecyclingList::ScrollToIndex(int index, float offset) {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->Content() : nullptr;
  if (!content || count_ == 0) return;
  index = std::clamp(index, 0, count_ - 1);
  // The scroll distance that puts the item at the offset. With no padding, a stride of 100, index
  // 5 and offset 20 it is 480; from a current 100 the content then moves by 380, up in y or left
  // in x.
  const float want = paddingStart_ + index * Stride() - offset;
  const float delta = want - Scrolled();
  glm::vec2 position = content->AnchoredPosition();
  if (IsVertical()) {
    position.y += delta;
  } else {
    position.x -= delta;
  }
  s->StopMovement();
  s->SetContentAnchoredPosition(position);
  Refresh(false);
}

GameObject* RecyclingList::ViewForIndex(int index) const {
  for (const View& v : views_) {
    // The index >= 0 test keeps a query for -1 from returning a free view.
    if (v.index == index && index >= 0) return v.go.Get();
  }
  return nullptr;
}

std::vector<int> RecyclingList::ShownIndices() const {
  std::vector<int> out;
  for (const View& v : views_) {
    if (v.index >= 0 && v.go) out.push_back(v.index);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void RecyclingList::Refresh(bool rebindAll) {
  ScrollRect* s = Scroll();
  RectTransform* content = s ? s->Content() : nullptr;
  if (!content) return;
  // Drops views whose object is gone before anything below stores positions in views_, since
  // erasing later would shift them.
  std::erase_if(views_, [](const View& v) { return !v.go; });

  // This empty range stands when there are no items or the viewport has no length, so every view
  // is freed and hidden.
  int first = 0, last = -1;
  const float view = ViewportLength();
  if (count_ > 0 && view > 0) {
    const float scrolled = Scrolled();
    // With items of 100, no spacing or padding, a viewport of 300 and a scroll of 250, first is
    // floor(1.5) + 1 = 2 and last is ceil(5.5) - 1 = 5. An item that only touches the viewport's
    // edge is left out.
    first = static_cast<int>(std::floor((scrolled - paddingStart_ - itemSize_) / Stride())) + 1;
    last = static_cast<int>(std::ceil((scrolled + view - paddingStart_) / Stride())) - 1;
    first = std::clamp(first, 0, count_ - 1);
    // The lower bound of first - 1 allows an empty range, for example when only the start padding
    // is in sight.
    last = std::clamp(last, first - 1, count_ - 1);
    // Never more views than can be in sight, whatever rounding says.
    last = std::min(last, first + MaxViews() - 1);
  }

  std::vector<int> missing;
  for (int i = first; i <= last; ++i) {
    if (!ViewForIndex(i)) missing.push_back(i);
  }
  std::vector<std::size_t> free, fresh;
  for (std::size_t k = 0; k < views_.size(); ++k) {
    if (views_[k].index < first || views_[k].index > last) {
      views_[k].index = -1;
      free.push_back(k);
    }
  }
  for (int index : missing) {
    std::size_t k = 0;
    if (!free.empty()) {
      k = free.back();
      free.pop_back();
    } else {
      GameObject* go = factory_ ? factory_(content->GetTransform()) : nullptr;
      if (!go) {
        if (!factoryFailed_) {
          Log::Error("ui", "Recycling list on '" + GetGameObject().Name() +
                               (factory_ ? "' got no view from its factory" : "' has no view factory"));
        }
        // Stops the error from being logged again on each later refresh. The indices left over
        // stay without a view and are tried again next time.
        factoryFailed_ = true;
        break;
      }
      if (go->GetTransform().Parent() != &content->GetTransform()) go->GetTransform().SetParent(&content->GetTransform(), false);
      views_.push_back({Handle<GameObject>(go), -1});
      k = views_.size() - 1;
    }
    views_[k].index = index;
    fresh.push_back(k);
  }
  // Views nobody took are deactivated but stay in the pool for a later refresh.
  for (std::size_t k : free) {
    if (GameObject* go = views_[k].go.Get()) go->SetActive(false);
  }
  for (std::size_t k = 0; k < views_.size(); ++k) {
    GameObject* go = views_[k].go.Get();
    const int index = views_[k].index;
    if (!go || index < 0) continue;
    if (!go->ActiveSelf()) go->SetActive(true);
    Place(*go, index);
    const bool isFresh = std::find(fresh.begin(), fresh.end(), k) != fresh.end();
    // A view that keeps its index is placed again but not rebound, unless the caller asked for a
    // full rebind. Binding comes last, so the binder gets an active view already in position.
    if ((isFresh || rebindAll) && binder_) binder_(*go, index);
  }
}

void RecyclingList::LateUpdate() { Refresh(false); }

}  // namespace engine

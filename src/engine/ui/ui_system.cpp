/*
 * Keeps the registered canvases and layout groups, and runs the layout pass from a render-phase
 * frame hook. Changes only set a dirty flag; the hook compares the screen generation and the
 * groups' children as well, and skips the pass when nothing differs. Drawing order is built on
 * request from the sorted batch canvases, walking the object tree under each.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine {

UISystem::UISystem() = default;

UISystem::~UISystem() {
  // hook_ stays 0 until Bind, so a system that was never bound has nothing to remove.
  if (engine_ && hook_) engine_->RemoveFrameHook(hook_);
}

UISystem& UISystem::Of(Engine& engine) {
  UISystem& ui = engine.Service<UISystem>();
  // The constructor knows no engine, so the first access through Of binds the system and installs
  // the hook, once.
  if (!ui.engine_) ui.Bind(engine);
  return ui;
}

UISystem& UISystem::Current() { return Of(Engine::Current()); }

void UISystem::Bind(Engine& engine) {
  engine_ = &engine;
  hook_ = engine.AddFrameHook(FramePhase::Render, [this] { UpdateCanvases(); }, LAYOUT_HOOK_ORDER);
}

void UISystem::SetTextMeasurer(std::unique_ptr<ITextMeasurer> measurer) {
  measurer_ = std::move(measurer);
  ++measurerGeneration_;
  dirty_ = true;
}

void UISystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // Each registration takes a new number, so a canvas removed and added again sorts after its
  // equals.
  canvas.enableSequence_ = nextSequence_++;
  canvases_.push_back(&canvas);
  dirty_ = true;
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  dirty_ = true;
}

void UISystem::AddLayoutGroup(LayoutGroup& group) {
  if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end()) groups_.push_back(&group);
}

void UISystem::RemoveLayoutGroup(LayoutGroup& group) { std::erase(groups_, &group); }

bool UISystem::LayoutGroupsChanged() const {
  for (LayoutGroup* g : groups_) {
    if (g->ChildrenChanged()) return true;
  }
  return false;
}

void UISystem::UpdateCanvases() {
  if (!engine_) return;
  const unsigned generation = Screen::Of(*engine_).Generation();
  if (generation != screenGeneration_) {
    screenGeneration_ = generation;
    dirty_ = true;
  }
  if (!dirty_ && !LayoutGroupsChanged()) return;
  ForceUpdateCanvases();
}

void UISystem::ForceUpdateCanvases() {
  if (!engine_) return;
  // Recorded here too, because a forced pass does not go through UpdateCanvases and would
  // otherwise be repeated at the next hook.
  screenGeneration_ = Screen::Of(*engine_).Generation();
  // While set, MarkLayoutDirty does nothing, so rectangles changed by the pass itself do not
  // request another one.
  inLayout_ = true;
  // Both loops walk a copy, so a change to the registered list during the pass does not invalidate
  // them.
  const auto canvases = canvases_;
  // Every canvas is refreshed before the first root is rebuilt.
  for (Canvas* c : canvases) c->RefreshDriving();
  for (Canvas* c : canvases) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) RebuildLayout(RectTransformOf(c->GetGameObject()));
  }
  // Groups outside any canvas were not laid out; they must not ask for a pass every frame.
  for (LayoutGroup* g : groups_) g->RememberChildren();
  inLayout_ = false;
  dirty_ = false;
}

std::vector<Canvas*> UISystem::SortingRoots() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled() && c->IsSortingRoot()) roots.push_back(c);
  }
  // Equal sorting orders fall back to the enable sequence, so the canvas enabled later is drawn in
  // front.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->EffectiveSortingOrder() != b->EffectiveSortingOrder()) {
      return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
    }
    return a->EnableSequence() < b->EnableSequence();
  });
  return roots;
}

namespace {
// Adds an object's graphics before those of its children, so children are drawn over their parent
// and later siblings over earlier ones. An inactive object cuts off its whole subtree.
void Collect(const Transform& t, Canvas* batch, Canvas* root, std::vector<UIDrawItem>& out) {
  const GameObject& go = t.GetGameObject();
  if (!go.ActiveSelf() || go.IsDestroying()) return;
  // A nested canvas with its own sorting is left out of this batch along with its subtree. The
  // comparison with batch keeps the walk from stopping at the canvas it started from.
  if (auto* c = go.GetComponent<Canvas>(); c && c != batch && c->Enabled() && c->OverrideSorting()) return;
  for (const auto& component : go.Components()) {
    auto* g = dynamic_cast<Graphic*>(component.get());
    if (g && g->Enabled() && !g->IsDestroying()) out.push_back({g, batch, root});
  }
  for (const Transform* child : t.Children()) Collect(*child, batch, root, out);
}
}  // namespace

std::vector<UIDrawItem> UISystem::DrawOrder() const {
  std::vector<UIDrawItem> out;
  for (Canvas* batch : SortingRoots()) Collect(batch->GetTransform(), batch, batch->RootCanvas(), out);
  return out;
}

}  // namespace engine

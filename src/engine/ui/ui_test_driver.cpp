/*
 * Finds UI objects by trailing path and acts on them through the EventSystem. The string queries
 * go through Find, which demands a single match and records the reason for a failure in
 * lastError_. Click and Drag then bring the layout up to date, ask WhyHidden for an obstacle and
 * send pointer events at the object's centre. Click also raycasts first, to report what would
 * really receive the pointer.
 */
#include "engine/ui/ui_test_driver.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utils.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Empty parts are skipped, so "/Panel//Button/" gives Panel and Button. The parts are views into
// the query and must not outlive it.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    if (slash != 0) parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// Compares names from the last part upwards, so "Panel/Button" matches Root/Panel/Button. It fails
// when the parents run out before the parts do.
bool EndsWithPath(const GameObject& go, const std::vector<std::string_view>& parts) {
  const Transform* t = &go.GetTransform();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!t || t->GetGameObject().Name() != *it) return false;
    t = t->Parent();
  }
  return true;
}

void Search(const Transform& t, const std::vector<std::string_view>& parts, std::vector<GameObject*>& out) {
  GameObject& go = t.GetGameObject();
  if (go.IsDestroying()) return;
  // Only objects with a RectTransform can match, but the search still descends through the others.
  // Activity is not checked.
  if (go.GetComponent<RectTransform>() && EndsWithPath(go, parts)) out.push_back(&go);
  for (const Transform* child : t.Children()) Search(*child, parts, out);
}

std::string Describe(const GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return "'" + rt->Path() + "'";
  return "'" + go.Name() + "'";
}

}  // namespace

std::vector<GameObject*> UiTestDriver::FindAll(std::string_view query, const Transform* root) const {
  const auto parts = Split(query);
  std::vector<GameObject*> out;
  // A query that is empty or only slashes would otherwise match every UI object, as there is no
  // name to compare.
  if (parts.empty()) return out;
  if (root) {
    Search(*root, parts, out);
    return out;
  }
  for (const auto& scene : engine_.Scenes()) {
    for (GameObject* r : scene->RootObjects()) Search(r->GetTransform(), parts, out);
  }
  return out;
}

GameObject* UiTestDriver::Find(std::string_view query, const Transform* root) const {
  const auto all = FindAll(query, root);
  if (all.size() == 1) {
    // Success clears the message, so LastError never shows the failure of an earlier lookup after
    // a good one.
    lastError_.clear();
    return all.front();
  }
  if (all.empty()) {
    lastError_ = "No UI object matches '" + std::string(query) + "'";
  } else {
    lastError_ = "'" + std::string(query) + "' is ambiguous:";
    // Lists the path of each match, which shows what to add to the query to make it unique.
    for (GameObject* go : all) lastError_ += " " + Describe(*go);
  }
  return nullptr;
}

bool UiTestDriver::ScreenCenter(const GameObject& go, glm::vec2& screenPoint) const {
  auto* rt = go.GetComponent<RectTransform>();
  return rt && RectTransformUtils::CenterOnScreen(*rt, screenPoint);
}

// Returns the first reason found, or an empty string when the object counts as visible. The order
// matters: the canvas test also ensures that rt and canvas are not null for the rectangle tests
// further down.
std::string UiTestDriver::WhyHidden(const GameObject& go) const {
  if (go.IsDestroying()) return "it is being destroyed";
  if (!go.ActiveInHierarchy()) return "it is inactive in the hierarchy";
  auto* rt = go.GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
  if (!canvas || !canvas->IsActiveAndEnabled()) return "it is under no enabled canvas";
  if (CanvasGroup::InheritedAlpha(go) <= 0.f) return "a CanvasGroup above it has alpha 0";
  if (auto* g = go.GetComponent<Graphic>(); g && g->Enabled() && g->EffectiveColor().a <= 0.f) {
    // A transparent control still shows when something drawn below it (a label) does.
    bool childShows = false;
    std::vector<Graphic*> below;
    go.GetComponentsInChildren(below);
    // The object's own graphic is excluded, since it is already known to be transparent.
    for (Graphic* b : below) childShows = childShows || (b != g && b->Enabled() && b->EffectiveColor().a > 0.f);
    if (!childShows) return "its graphic is fully transparent";
  }
  // The rectangles read next are only current after a pending layout pass has run.
  UISystem::Of(engine_).UpdateCanvases();
  const engine::Rect r = rt->CanvasRect();
  const engine::Rect bounds = canvas->CanvasBounds();
  // An object without area cannot overlap anything, so its centre point is tested instead. The
  // mask test below does the same.
  const bool inside = r.width > 0 && r.height > 0 ? r.Overlaps(bounds) : bounds.Contains(r.Center());
  if (!inside) return "it lies outside its canvas";
  bool clipped = false;
  const engine::Rect clip = RectMask2D::ClipRect(go, clipped);
  if (clipped && !(r.width > 0 && r.height > 0 ? r.Overlaps(clip) : clip.Contains(r.Center()))) {
    return "a RectMask2D above it clips it away";
  }
  return {};
}

bool UiTestDriver::IsVisible(const GameObject& go) const { return WhyHidden(go).empty(); }

bool UiTestDriver::IsVisible(std::string_view query) const {
  GameObject* go = Find(query);
  return go && IsVisible(*go);
}

ClickResult UiTestDriver::Click(std::string_view query) {
  GameObject* go = Find(query);
  if (!go) return {ClickOutcome::NotFound, lastError_, nullptr, nullptr};
  return Click(*go);
}

ClickResult UiTestDriver::Click(GameObject& target) {
  ClickResult result;
  result.target = &target;
  // Taken before the pointer events, because a click may destroy the target.
  const std::string name = Describe(target);
  UISystem::Of(engine_).UpdateCanvases();
  if (const std::string why = WhyHidden(target); !why.empty()) {
    result.outcome = ClickOutcome::NotVisible;
    result.message = "Cannot click " + name + ": " + why;
    return result;
  }
  glm::vec2 point;
  ScreenCenter(target, point);
  EventSystem& events = EventSystem::Of(engine_);
  const auto hit = events.Raycast(point);
  if (!hit) {
    result.outcome = ClickOutcome::NoClickHandler;
    result.message = "Nothing catches the pointer at the centre of " + name;
    return result;
  }
  // A hit on the target, below it, or on a parent that it does not cover itself (a label on a
  // button) reaches it; anything else lies on top of it.
  const Transform& hitT = hit->gameObject->GetTransform();
  // For a button with a label, clicking the button may hit the label below it, and clicking the
  // label may hit the button above it; both pass. A sibling panel is neither, so it blocks.
  if (!hitT.IsChildOf(target.GetTransform()) && !target.GetTransform().IsChildOf(hitT)) {
    result.outcome = ClickOutcome::Blocked;
    result.blockedBy = hit->gameObject;
    result.message = "Click on " + name + " was blocked by " + Describe(*hit->gameObject);
    return result;
  }
  // Looked up from the object that was hit, not from the target, so the message names the control
  // that takes the click.
  GameObject* handler = EventSystem::FindHandler<IPointerClickHandler>(hit->gameObject);
  // Read before the click: a button may disable, hide or destroy itself when clicked.
  const auto* selectable = handler ? handler->GetComponent<Selectable>() : nullptr;
  // A handler without a Selectable has no interactable state and counts as interactable.
  const bool interactable = !selectable || selectable->IsInteractable();
  const std::string handlerName = handler ? Describe(*handler) : std::string();
  // The events are sent even without a handler or with a control that is not interactable, as a
  // real press would be. The outcome is then reported from the values read above.
  events.PointerDown(point);
  events.PointerUp(point);
  if (!handler) {
    result.outcome = ClickOutcome::NoClickHandler;
    result.message = "Nothing at the centre of " + name + " handles clicks";
    return result;
  }
  if (!interactable) {
    result.outcome = ClickOutcome::NotInteractable;
    result.message = handlerName + " is not interactable";
    return result;
  }
  result.outcome = ClickOutcome::Clicked;
  result.message = "Clicked " + handlerName;
  return result;
}

bool UiTestDriver::Drag(std::string_view query, glm::vec2 canvasDelta, int steps) {
  GameObject* go = Find(query);
  if (!go) return false;
  UISystem::Of(engine_).UpdateCanvases();
  if (const std::string why = WhyHidden(*go); !why.empty()) {
    lastError_ = "Cannot drag " + Describe(*go) + ": " + why;
    return false;
  }
  glm::vec2 start;
  ScreenCenter(*go, start);
  Canvas* canvas = go->GetComponent<RectTransform>()->RootCanvas();
  // Pointer events use screen coordinates: at a scale factor of 2, a delta of 10 canvas units
  // moves the pointer by 20.
  const glm::vec2 delta = canvasDelta * canvas->ScaleFactor();
  EventSystem& events = EventSystem::Of(engine_);
  // At least one move is sent, which also avoids dividing by zero.
  steps = std::max(1, steps);
  events.PointerDown(start);
  // Moves are evenly spaced from the start: a delta of 100 in 5 steps visits 20, 40, 60, 80 and
  // 100, so the last move is already at the release point.
  for (int i = 1; i <= steps; ++i) events.PointerMove(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
  events.PointerUp(start + delta);
  return true;
}

std::string UiTestDriver::TextOf(std::string_view query) const {
  GameObject* go = Find(query);
  if (!go) return {};
  Text* text = go->GetComponent<Text>();
  if (!text) text = go->GetComponentInChildren<Text>(true);
  if (!text) {
    // Tells a missing Text apart from one that is simply empty, as both return an empty string.
    lastError_ = Describe(*go) + " has no Text";
    return {};
  }
  return text->PlainText();
}

std::string UiTestDriver::RichTextOf(std::string_view query) const {
  GameObject* go = Find(query);
  if (!go) return {};
  Text* text = go->GetComponent<Text>();
  if (!text) text = go->GetComponentInChildren<Text>(true);
  // The source string with its markup, taken from the same Text that TextOf would read.
  return text ? text->GetText() : std::string{};
}

std::optional<glm::vec4> UiTestDriver::ColorOf(std::string_view query) const {
  GameObject* go = Find(query);
  if (!go) return std::nullopt;
  auto* g = go->GetComponent<Graphic>();
  if (!g) {
    lastError_ = Describe(*go) + " has no Graphic";
    return std::nullopt;
  }
  // The graphic's own colour, whereas WhyHidden judges transparency by EffectiveColor.
  return g->Color();
}

bool UiTestDriver::IsInteractable(std::string_view query) const {
  GameObject* go = Find(query);
  if (!go) return false;
  auto* s = go->GetComponentInParent<Selectable>();
  // Looks only at the control's state; whether the object is visible or covered is not tested, so
  // a click may still fail.
  return s && s->IsActiveAndEnabled() && s->IsInteractable();
}

}  // namespace engine

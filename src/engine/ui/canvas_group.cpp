/*
 * Works out what the CanvasGroups on an object and its ancestors add up to. Each query walks the
 * Transform chain again through ForGroups and nothing is cached, so a changed setting shows in the
 * next query.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine {

namespace {
// Calls f on every enabled group at and above go, nearest first, until one ignores its parents
// or f returns false.
template <class F>
void ForGroups(const GameObject& go, F&& f) {
  std::vector<CanvasGroup*> groups;
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
    groups.clear();
    t->GetGameObject().GetComponents(groups);
    bool stop = false;
    for (CanvasGroup* g : groups) {
      if (!g->Enabled()) continue;
      if (!f(*g)) return;
      // The walk ends only after the remaining groups on this object have been seen, so groups
      // that share an object all count.
      stop = stop || g->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

// NaN would pass through clamp and spread into the products below, so a non-finite value keeps the
// old alpha.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.f, 1.f) : alpha_; }

float CanvasGroup::InheritedAlpha(const GameObject& go) {
  float a = 1.f;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= g.alpha_;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) {
    ok = g.interactable_;
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts_;
    return ok;
  });
  return ok;
}

}  // namespace engine

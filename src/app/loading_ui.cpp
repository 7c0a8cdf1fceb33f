/*
 * Builds two cloud banks from plain UI images and moves them with tweens to hide a loading step.
 * Create assembles the hierarchy and leaves the panel hidden; CoLoading shows it, closes the banks
 * through CoMoveClouds, awaits the caller's routine and opens them again. Objects are held through
 * handles and looked up anew after each wait, since they may be gone by then.
 */
#include "app/loading_ui.h"

#include <glm/vec2.hpp>

#include <string>

#include <glm/vec4.hpp>

#include "engine/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

// Animates x alone: each step reads the current y back, so the vertical position is preserved.
engine::Tween MoveX(engine::RectTransform& rt, float x, float seconds, engine::Ease ease) {
  engine::Handle<engine::RectTransform> handle(&rt);
  return engine::TweenManager::Instance()
      .To([handle] { return handle->AnchoredPosition().x; },
          [handle](const float& v) { handle->SetAnchoredPosition({v, handle->AnchoredPosition().y}); }, x, seconds,
          engine::TweenTarget::Of(rt))
      .SetEase(ease);
}

void PlaceX(engine::RectTransform* rt, float x) {
  if (rt) rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
}

// Anchors on opposite corners with no extra size make the rectangle follow its parent's size.
void Stretch(engine::GameObject& go) {
  engine::RectTransform& rt = engine::RectTransformOf(go);
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetSizeDelta({0.f, 0.f});
  rt.SetAnchoredPosition({0.f, 0.f});
}

constexpr float CLOUD_WIDTH = 1300;
constexpr float CLOUD_HEIGHT = 2400;
constexpr float PUFF_SIZE = 360;
constexpr int PUFF_COUNT = 9;
const glm::vec4 CLOUD_WHITE{0.97f, 0.98f, 1.f, 1.f};
const glm::vec4 CLOUD_SHADE{0.84f, 0.89f, 0.97f, 1.f};

void AddImage(engine::GameObject& go, const char* sprite, glm::vec4 color) {
  auto* img = go.AddComponent<engine::Image>();
  if (*sprite) img->SetSprite({sprite, {128.f, 128.f}, glm::vec4(0.f)});
  img->SetColor(color);
}

// One cloud bank: a tall body with a row of round puffs along its inner edge (side -1: the left
// bank, whose inner edge is its right side). Anchored at the screen's centre, so at x = 0 the two
// banks meet there and their puffs overlap.
engine::RectTransform& BuildCloud(engine::Transform& parent, const char* name, float side) {
  engine::GameObject& cloud = engine::CreateUIObject(name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(cloud);
  // The pivot sits on the inner edge, so the anchored x is the distance of that edge from the
  // screen's centre.
  rt.SetPivot({side < 0 ? 1.f : 0.f, 0.5f});
  rt.SetSizeDelta({CLOUD_WIDTH, CLOUD_HEIGHT});
  AddImage(cloud, "", CLOUD_WHITE);
  const float edge = side < 0 ? CLOUD_WIDTH : 0.f;  // inner edge, from the cloud's left side
  for (int i = 0; i < PUFF_COUNT; ++i) {
    // Shaded puffs behind, white ones in front a little further in, alternating in height.
    for (int layer = 0; layer < 2; ++layer) {
      engine::GameObject& puff =
          engine::CreateUIObject(std::string(name) + "Puff" + std::to_string(layer) + std::to_string(i), cloud.GetTransform());
      engine::RectTransform& p = engine::RectTransformOf(puff);
      p.SetAnchors({0.f, 0.f}, {0.f, 0.f});
      p.SetPivot({0.5f, 0.5f});
      const float size = PUFF_SIZE * (i % 2 == 0 ? 1.f : 0.8f) * (layer == 0 ? 1.1f : 1.f);
      const float inward = layer == 0 ? 0.f : 70.f;
      // Measured from the cloud's lower left corner. For the left bank the edge is 1300, which
      // puts shaded puffs at x = 1340 and white ones at 1270. The largest shaded puff is 396 wide
      // and so reaches 238 beyond the edge. Heights run from 120 to 2280, inside the 2400 of the
      // body.
      p.SetAnchoredPosition({edge - side * (40.f - inward), 120.f + 270.f * static_cast<float>(i)});
      p.SetSizeDelta({size, size});
      AddImage(puff, "circle", layer == 0 ? CLOUD_SHADE : CLOUD_WHITE);
    }
  }
  return rt;
}

}  // namespace

LoadingUI& LoadingUI::Create(engine::Transform& parent) {
  engine::GameObject& root = engine::CreateUIObject("LoadingUI", parent);
  Stretch(root);
  auto* ui = root.AddComponent<LoadingUI>();
  engine::GameObject& panelObject = engine::CreateUIObject("Panel", root.GetTransform());
  Stretch(panelObject);
  ui->panel = &panelObject;
  ui->leftCloud = &BuildCloud(panelObject.GetTransform(), "LeftCloud", -1.f);
  ui->rightCloud = &BuildCloud(panelObject.GetTransform(), "RightCloud", 1.f);
  PlaceX(ui->leftCloud.Get(), -ui->cloudStartX);
  PlaceX(ui->rightCloud.Get(), ui->cloudStartX);
  panelObject.SetActive(false);
  return *ui;
}

// Reports the panel's own active flag, so an inactive parent does not change the answer; a
// destroyed panel counts as hidden.
bool LoadingUI::IsShown() const {
  engine::GameObject* p = panel.Get();
  return p && p->ActiveSelf();
}

engine::Routine LoadingUI::CoMoveClouds(float leftX, float rightX, bool inward) {
  // The back easings go past the range: closing, the banks overshoot the centre and settle;
  // opening, they first press a little further together.
  const engine::Ease ease = inward ? engine::Ease::OutBack : engine::Ease::InBack;
  engine::Tween left, right;
  if (auto* rt = leftCloud.Get()) left = MoveX(*rt, leftX, cloudMoveTime, ease);
  if (auto* rt = rightCloud.Get()) right = MoveX(*rt, rightX, cloudMoveTime, ease);
  // Both tweens are already running, so waiting for them one after the other takes only as long as
  // the slower one.
  co_await left.WaitForCompletion();
  co_await right.WaitForCompletion();
}

// The action is taken by value so that it lives in the routine's own frame across the waits; the
// caller's copy may be gone by then.
engine::Routine LoadingUI::CoLoading(std::function<engine::Routine()> loadAction) {
  if (auto* p = panel.Get()) p->SetActive(true);
  // Starting positions are set on each run, so a transition that was cut short does not leave the
  // clouds halfway for the next one.
  PlaceX(leftCloud.Get(), -cloudStartX);
  PlaceX(rightCloud.Get(), cloudStartX);
  co_await CoMoveClouds(0, 0, true);
  // Runs while the banks are closed, which hides the change; with an empty action they simply
  // close and open.
  if (loadAction) co_await loadAction();
  co_await CoMoveClouds(-cloudStartX, cloudStartX, false);
  if (auto* p = panel.Get()) p->SetActive(false);
}

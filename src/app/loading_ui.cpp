#include "app/loading_ui.h"

#include <glm/vec2.hpp>

#include "engine/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"

namespace {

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

}  // namespace

LoadingUI& LoadingUI::Create(engine::Transform& parent) {
  engine::GameObject& root = engine::CreateUIObject("LoadingUI", parent);
  auto* ui = root.AddComponent<LoadingUI>();
  engine::GameObject& panelObject = engine::CreateUIObject("Panel", root.GetTransform());
  ui->panel = &panelObject;
  ui->leftCloud = &engine::RectTransformOf(engine::CreateUIObject("LeftCloud", panelObject.GetTransform()));
  ui->rightCloud = &engine::RectTransformOf(engine::CreateUIObject("RightCloud", panelObject.GetTransform()));
  PlaceX(ui->leftCloud.Get(), -ui->cloudStartX);
  PlaceX(ui->rightCloud.Get(), ui->cloudStartX);
  panelObject.SetActive(false);
  return *ui;
}

bool LoadingUI::IsShown() const {
  engine::GameObject* p = panel.Get();
  return p && p->ActiveSelf();
}

engine::Routine LoadingUI::CoMoveClouds(float leftX, float rightX, bool inward) {
  const engine::Ease ease = inward ? engine::Ease::OutBack : engine::Ease::InBack;
  engine::Tween left, right;
  if (auto* rt = leftCloud.Get()) left = MoveX(*rt, leftX, cloudMoveTime, ease);
  if (auto* rt = rightCloud.Get()) right = MoveX(*rt, rightX, cloudMoveTime, ease);
  co_await left.WaitForCompletion();
  co_await right.WaitForCompletion();
}

engine::Routine LoadingUI::CoLoading(std::function<engine::Routine()> loadAction) {
  if (auto* p = panel.Get()) p->SetActive(true);
  PlaceX(leftCloud.Get(), -cloudStartX);
  PlaceX(rightCloud.Get(), cloudStartX);
  co_await CoMoveClouds(0, 0, true);
  if (loadAction) co_await loadAction();
  co_await CoMoveClouds(-cloudStartX, cloudStartX, false);
  if (auto* p = panel.Get()) p->SetActive(false);
}

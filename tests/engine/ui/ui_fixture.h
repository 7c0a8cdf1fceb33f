#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

// A fresh engine with a 540 x 960 window (half the reference layout) and one root canvas.
// Table tests make one per case; UiTest is the same as a fixture.
class UiWorld {
 public:
  UiWorld() {
    engine::Screen::Of(eng).SetSize(540, 960);
    canvas = &MakeCanvas("Canvas");
  }

  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* c = eng.CreateGameObject(name).AddComponent<engine::Canvas>();
    c->SetSortingOrder(sortingOrder);
    return *c;
  }

  engine::Transform& Root() { return canvas->GetTransform(); }

  // A UI object with centred anchors and pivot, at `position` (canvas units) with `size`.
  engine::GameObject& Box(const std::string& name, engine::Transform& parent, glm::vec2 position, glm::vec2 size) {
    engine::GameObject& go = engine::CreateUIObject(name, parent);
    auto& rt = engine::RectTransformOf(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return go;
  }

  // A box with an image that catches the pointer.
  engine::Image& ImageBox(const std::string& name, engine::Transform& parent, glm::vec2 position, glm::vec2 size) {
    return *Box(name, parent, position, size).AddComponent<engine::Image>();
  }

  // Fills its parent.
  static void Stretch(engine::GameObject& go) {
    auto& rt = engine::RectTransformOf(go);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
  }

  // Screen point of a canvas point of the root canvas.
  glm::vec2 Screen(glm::vec2 canvasPoint) const { return canvas->CanvasToScreenPoint(canvasPoint); }

  engine::EventSystem& Events() { return engine::EventSystem::Of(eng); }

  void Tap(glm::vec2 canvasPoint) {
    Events().PointerDown(Screen(canvasPoint));
    Events().PointerUp(Screen(canvasPoint));
  }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  engine::Canvas* canvas = nullptr;
};

class UiTest : public ::testing::Test, public UiWorld {};

inline ::testing::AssertionResult RectNear(const engine::Rect& actual, const engine::Rect& expected, float tol = 1e-3f) {
  const bool ok = std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
                  std::abs(actual.width - expected.width) <= tol && std::abs(actual.height - expected.height) <= tol;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                       << actual.height << ") expected (" << expected.x << ", " << expected.y << ", "
                                       << expected.width << ", " << expected.height << ")";
}

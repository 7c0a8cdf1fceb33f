#pragma once
// A canvas world for the panel framework: a pool manager (toasts and particles come from pools),
// a process runner advanced with game time each frame (as the game manager does), and panels
// that record their hooks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pool/fast_pool_manager.h"
#include "core/process/process_manager.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_driver.h"
#include "engine/ui/ui_fixture.h"
#include "ui/kit/base_ui.h"
#include "ui/ui_game_hooks.h"

// Records its hooks as "<name>:in-start" etc. into a shared journal.
class RecordingPanel : public Kestrel::UI::BaseUI {
 public:
  std::vector<std::string>* journal = nullptr;
  void OnInAnimationStart() override { Note("in-start"); }
  void OnInAnimationFinish() override { Note("in-finish"); }
  void OnOutAnimationStart() override { Note("out-start"); }
  void OnOutAnimationFinish() override { Note("out-finish"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(GetGameObject().Name() + ":" + what);
  }
};

class UiFwWorld : public UiWorld {
 public:
  UiFwWorld() : driver(eng) {
    eng.CreateGameObject("Pools").AddComponent<Kestrel::Core::Runtime::FastPoolManager>();
    UIGameHooks::Of(eng).processRunner = [this] { return &runner; };
    eng.AddFrameHook(engine::FramePhase::Update, [this] { runner.UpdateProcesses(eng.GetTime().DeltaTime()); });
  }

  // A full-screen panel, hidden, with a "Close" button that hides it.
  template <class T = RecordingPanel>
  T& MakePanel(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject& go = Box(name, parent ? *parent : Root(), {0, 0}, {1080, 1920});
    go.SetActive(false);
    go.AddComponent<engine::Image>();
    T* panel = go.template AddComponent<T>();
    if constexpr (std::is_base_of_v<RecordingPanel, T>) panel->journal = &journal;
    engine::GameObject& close = Box(name + "Close", go.GetTransform(), {400, 800}, {120, 120});
    close.AddComponent<engine::Image>();
    engine::Handle<T> h(panel);
    close.AddComponent<engine::Button>()->OnClick().AddListener([h] {
      if (h) h->Hide();
    });
    return *panel;
  }

  // Clicks like a player: the element must be visible, reachable and interactable when pressed.
  ::testing::AssertionResult Press(std::string_view query) {
    const engine::ClickResult r = driver.Click(query);
    if (r.Clicked()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message;
  }

  // Steps frames of 1/60 s for `seconds`.
  void Advance(float seconds) {
    const int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) eng.Step(1.f / 60.f);
  }

  std::size_t Errors(std::string_view text) { return eng.GetLog().Count(engine::LogLevel::Error, text); }

  Kestrel::Core::Runtime::ProcessManager runner;
  engine::UiTestDriver driver;
  std::vector<std::string> journal;
};

class UiFwTest : public ::testing::Test, public UiFwWorld {};

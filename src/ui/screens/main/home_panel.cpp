/*
 * Builds a hidden full-canvas panel with one start button and turns a press into calls through
 * `links`. The links are filled in after Build, and until startBattle is set a press only logs an
 * error.
 */
#include "ui/screens/main/home_panel.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/main/hud_widgets.h"

HomePanel& HomePanel::Build(engine::Transform& canvas) {
  using namespace hud;
  engine::GameObject& root = Fill(canvas, "HomePanel");
  auto* home = root.AddComponent<HomePanel>();
  engine::GameObject& start = Place(root.GetTransform(), START_BUTTON_NAME, {0.5f, 0.f}, {0.5f, 0.f},
                                    {0.f, 640.f}, {520.f, 160.f});
  // The listener keeps a handle instead of the raw pointer, so a click that outlives the panel
  // does nothing.
  engine::Handle<HomePanel> self(home);
  MakeButton(start, "pill", GREEN, 64.f).OnClick().AddListener([self] {
    if (self) self->OnStartClicked();
  });
  Label(start.GetTransform(), "Label", "PLAY", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 4.f}, {500.f, 140.f}, 90.f, CREAM);
  home->HideWithoutQueue(true);
  return *home;
}

// Both refusals return before anything changes, so the panel keeps its state and a later press can
// still succeed.
bool HomePanel::OnStartClicked() {
  if (links.isBattleRunning && links.isBattleRunning()) {
    engine::Log::Warning("HomePanel: a battle is already running; start ignored");
    return false;
  }
  if (!links.startBattle) {
    engine::Log::Error("HomePanel: no battle to start");
    return false;
  }
  links.startBattle();
  Hide();
  if (links.showBattlePanel) links.showBattlePanel();
  return true;
}

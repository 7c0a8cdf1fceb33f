/*
 * Builds the hidden start panel and turns a press on its button into a battle start. The press
 * goes through the link callbacks set on the panel after Build, so the panel itself holds no
 * battle state.
 */
#include "ui/screens/main/home_panel.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

HomePanel& HomePanel::Build(engine::Transform& canvas) {
  engine::GameObject& root = widgets::Fill(canvas, "HomePanel");
  auto* home = root.AddComponent<HomePanel>();
  engine::Button& start = widgets::Button(root.GetTransform(), {.name = START_BUTTON_NAME, .anchor = {0.5f, 0.f},
                                                                .pivot = {0.5f, 0.f}, .position = {0.f, 640.f},
                                                                .size = {520.f, 160.f}, .color = theme::GREEN});
  engine::Handle<HomePanel> self(home);
  start.OnClick().AddListener([self] {
    if (self) self->OnStartClicked();
  });
  widgets::Label(start.GetTransform(),
                 {.name = "Label", .text = "PLAY", .position = {0.f, 4.f}, .size = {500.f, 140.f}, .fontSize = 90.f});
  home->HideWithoutQueue(true);
  return *home;
}

// The running check comes before the missing-link check, and both return before anything changes,
// so a refused press leaves the panel on screen. On success the battle starts first, then this
// panel hides, then the HUD shows if its link is set.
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

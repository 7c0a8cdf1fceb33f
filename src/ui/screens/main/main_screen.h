#pragma once
// The main screen of the normal mode in every gameplay scene: the top bar (currencies, player
// level, power), the wagon counter with its limit popup, the four upgrade buttons, the bottom tab
// bar, the home panel and the battle HUD, on a 1080x1920 canvas. Once the scene wakes, the battle
// controller's screen hooks of these panels, the power calculator's display links and the profile
// events are connected.
//
// Call once per engine after RegisterBattle (its gameplay objects come first in the scene).
namespace engine {
class Engine;
class Scene;
}  // namespace engine

void RegisterMainScreen(engine::Engine& eng);

// The main screen's objects of one gameplay scene (what RegisterMainScreen adds to every one).
void BuildMainScreen(engine::Scene& scene);

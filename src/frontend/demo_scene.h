#pragma once
// A showcase battle built from code, for the GUI smoke test and for judging the renderer: ground,
// a looping track with the train head and four wagons riding it, guns firing at ~20 zombies of
// several kinds walking to the barrier, a boss, a pet robot, trees and rocks, a framing camera,
// and the battle HUD (top bar with currencies, bottom tabs). It plays no game rules.
namespace engine { class Engine; }

namespace frontend {

constexpr int DEMO_WAGON_COUNT = 4;
constexpr int DEMO_ZOMBIE_COUNT = 20;

// Fills the engine's active scene; call before the first frame.
void BuildDemoScene(engine::Engine& engine);
// The HUD part alone (BuildDemoScene calls it).
void BuildDemoHud(engine::Engine& engine);

}  // namespace frontend

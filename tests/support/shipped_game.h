#pragma once
// The shipped game put together by the assembly root on an engine the test owns, as the game
// binary puts it together, with the screens the test asks for. Tests may change the data between
// Register and the gameplay scene's load (the controller reads it on its first frame).
#include <string>
#include <vector>

#include "app/startup_data.h"
#include "game/game.h"

class GameManager;

namespace engine {
class Engine;
}

namespace test_support {

class ShippedGame {
 public:
  // Loads the shipped data and registers the game; false, with every problem in `errors`, when
  // the data or the battle content cannot be used.
  bool Register(engine::Engine& eng, game::GameScreens screens);
  // Start-up without the splash scene: the GameManager takes the data set and loads the profiles.
  GameManager& StartWithoutSplash();

  app::StartupData startup;
  std::vector<std::string> errors;
};

}  // namespace test_support

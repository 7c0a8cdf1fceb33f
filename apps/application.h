#pragma once
// The game process: settings, data directory, preference store and the main loop.
#include <string>
#include <vector>

namespace app {

// Runs the game binary with these arguments (without the program name); returns the exit status.
int RunApplication(const std::vector<std::string>& args);

}  // namespace app

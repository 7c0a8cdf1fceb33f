/*
 * Passes the arguments after the program name to app::RunApplication and returns its status.
 */
#include <string>
#include <vector>

#include "application.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunApplication(args);
}

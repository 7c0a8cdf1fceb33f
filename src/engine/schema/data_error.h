#pragma once
// One problem found in a data file: the file (as the game names it), the place in it (a JSON
// pointer; the whole document is "/") and what was expected there.
#include <string>
#include <vector>

struct DataError {
  std::string file;
  std::string path;
  std::string message;
  bool aboutFile = false;  // said of the whole file, without a place ("cannot be read")

  // "data/enemy_data.json /enemies/3/BaseHp: expected a number from 1 to 1000000, found -5"
  std::string ToString() const;
};

// One error per line, in the order found.
std::string JoinDataErrors(const std::vector<DataError>& errors);

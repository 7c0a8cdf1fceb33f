/*
 * Formats data errors as text, showing an empty path as "/" and ending each joined entry with a
 * newline.
 */
#include "data/schema/data_error.h"

std::string DataError::ToString() const {
  return file + " " + (path.empty() ? std::string("/") : path) + ": " + message;
}

std::string JoinDataErrors(const std::vector<DataError>& errors) {
  std::string out;
  for (const auto& error : errors) {
    out += error.ToString();
    out += '\n';
  }
  return out;
}

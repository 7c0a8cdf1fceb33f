#pragma once
// The authored list of red-dot type names (what dots report as and aggregate).
#include <string>
#include <vector>

struct NotiTypeData {
  std::vector<std::string> NotiTypes;
};

#include "data/growth.h"

#include <limits>

int GrowthPercent(float factor) {
  const float scaled = factor * 100.0f;
  // Beyond int the cut has no value; the tables' ranges keep factors far below that.
  if (!(scaled < static_cast<float>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
  if (!(scaled > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
  return static_cast<int>(scaled);
}

float PercentStep(float percent) { return 1.0f + percent / 100.0f; }

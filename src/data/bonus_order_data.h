#pragma once
// How bonus sources combine: sources in one layer add up, layers multiply.
#include <string_view>
#include <vector>

#include "data/enums/bonus_enums.h"

class BonusOrderData {
 public:
  static constexpr std::string_view TYPE_NAME = "BonusOrderData";

  std::vector<std::vector<BonusFeatureType>> BonusOrders;
};

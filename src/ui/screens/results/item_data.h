#pragma once
// One reward as the result screens show it: what (type, and the pet, weapon or train head id where
// it names one), how much and in which frame colour.
#include "data/enums/item_enums.h"
#include "engine/big_integer.h"

struct ItemData {
  int Id = 0;
  ItemType type = ItemType::Gold;
  engine::BigInteger value;
  ItemTier tier = ItemTier::Common;
};

/*
 * Looks up wagon rows by 1-based level and gives out copies whose Level comes from the request,
 * whatever the row itself stores.
 */
#include "data/wagon_data.h"

const RawWagon* WagonData::GetWagonData(int level) const {
  if (level < 1 || level > static_cast<int>(rawData.rawWagons.size())) return nullptr;
  return &rawData.rawWagons[static_cast<std::size_t>(level - 1)];
}

std::optional<RawWagon> WagonData::CloneWagonData(int level) const {
  const RawWagon* row = GetWagonData(level);
  if (row == nullptr) return std::nullopt;
  RawWagon copy = *row;
  copy.Level = level;
  return copy;
}

/*
 * Finds a booster's row by its type in the map and hands out a pointer into that map, so the
 * pointer lasts as long as the entry does.
 */
#include "data/boosters_base_data.h"

#include <string>

#include "engine/log.h"

const BoosterBaseData* BoostersBaseData::GetBoosterData(BoosterType type) const {
  if (auto it = BoostersData.find(type); it != BoostersData.end()) return &it->second;
  engine::Log::Error("No booster data for " + EnumName(type));
  return nullptr;
}

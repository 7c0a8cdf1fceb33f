#pragma once
// The wagon levels 1 to WAGON_MAX_LEVEL: each level's gun, projectile, look and power.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/battle_enums.h"

struct RawWagon {
  int Level = 0;
  float Damage = 0;
  float AttackSpeed = 0;
  float AttackRange = 0;
  ::DamageType DamageType = ::DamageType::Single;
  float AoeRange = 0;
  std::string WagonMaterial;  // the wagon's look; empty keeps the default body
  std::string GunTemplate;
  float GunScale = 1;
  std::string GunMaterial;
  std::string ProjectileTemplate;
  ProjectileMoveType ProjectileMove = ProjectileMoveType::Straight;
  std::string MuzzleTemplate;
  int BasePower = 0;
};

struct RawWagonData {
  std::vector<RawWagon> rawWagons;  // level L at position L - 1
};

class WagonData {
 public:
  static constexpr std::string_view TYPE_NAME = "WagonData";
  // Merging tops out here: two wagons of this level never merge.
  static constexpr int WAGON_MAX_LEVEL = 12;

  RawWagonData rawData;

  // nullptr for a level below 1 or beyond the table.
  const RawWagon* GetWagonData(int level) const;
  // A private copy of that level's row with Level set to `level`; nullopt when out of range.
  std::optional<RawWagon> CloneWagonData(int level) const;
};

#pragma once
// What the upgrades ask of the running battle. The battle sets itself on the UpgradeManager when it
// starts and clears it when it ends; without one no wagon is bought or merged.
//
// Contract:
// - AddWagons spawns as many level-1 wagons as the current BuyWagon bonus and stores the train's
//   wagons in the player profile.
// - MergeWagons starts a merge pass of up to the current MergeWagon bonus of adjacent equal pairs;
//   false when no pass could start (nothing merged).
// - CanMerge: some two adjacent wagons have the same level below the top one and no merge is running.
// - WagonCount: the wagons on the train now.
class IUpgradeBattle {
 public:
  virtual ~IUpgradeBattle() = default;
  virtual void AddWagons() = 0;
  virtual bool MergeWagons() = 0;
  virtual bool CanMerge() const = 0;
  virtual int WagonCount() const = 0;
};

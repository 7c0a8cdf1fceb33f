#pragma once
// The player's "power" shown on the main screen: the train (head and wagons) and the equipped
// pets, raised by the attack multiplier and by the critical chance and damage.
//
// Promises:
// - All in whole numbers: P = train + pets; a = attack multiplier x 100 cut toward zero;
//   A = P x a / 100; total = A + A x critical damage x critical rate / 10000 (the two cut toward
//   zero first), never below zero.
// - Init computes both bases and the total (no popup) and subscribes to WagonChangeEvent, which
//   recomputes the train power and the total with the change popup.
// - Every total goes to the currency panel's power display; a total that differs from the last
//   one, when asked to check, also opens the power-change popup with the old and new values.
// - The train head's power is the skill power of the head in use (TrainHeadManager), and the
//   pets' power the sum of PetData.GetPetPower(id, level) over the equipped pets (PetManager);
//   links may replace either. Without an initialised manager the head is the catalogue's default
//   head at level 1 and no pet is equipped.
// - OnPetUpdated and OnTrainHeadChanged (called by the bonus calculator after it has recomputed
//   the stats for those events) recompute their base and the total with the change popup.
//
// One per engine (Instance()); the service manager calls Init after the bonus calculator's.
#include <functional>

#include "engine/big_integer.h"
#include "profiles/player_profile_events.h"

namespace Kestrel::Core::Runtime {
class EventManager;
}

class PowerCalculator {
 public:
  static PowerCalculator& Instance();

  PowerCalculator() = default;
  ~PowerCalculator();
  PowerCalculator(const PowerCalculator&) = delete;
  PowerCalculator& operator=(const PowerCalculator&) = delete;

  struct Links {
    // TotalPowerPanel.SetInfo(old, new). Unset: no popup.
    std::function<void(const engine::BigInteger& oldPower, const engine::BigInteger& newPower)> showPowerChange;
    // CurencyPanel.SetPower. Unset: not shown.
    std::function<void(const engine::BigInteger& power)> setPower;
    // Replaces TrainHeadManager.GetCurrentTrainHeadPower.
    std::function<engine::BigInteger()> trainHeadPower;
    // Replaces the pet manager's sum of PetData.GetPetPower over the equipped pets.
    std::function<engine::BigInteger()> petPower;
  };
  Links links;

  engine::BigInteger TotalPower;
  engine::BigInteger baseTrainPower;
  engine::BigInteger basePetPower;

  void Init();
  bool IsInitialized() const { return initialized_; }
  engine::BigInteger CalculateBaseTrainPower() const;
  engine::BigInteger CalculateBasePetPower() const;
  void CalculateTotalPower(bool checkChangePower);

  void OnWagonChanged(WagonChangeEvent& e);
  void OnPetUpdated();
  void OnTrainHeadChanged();

  // The skill power of TrainHeadData's default head at level 1; 0 without the catalogue, an
  // unknown default id or a head without a skill.
  static engine::BigInteger DefaultTrainHeadPower();

 private:
  bool initialized_ = false;
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};

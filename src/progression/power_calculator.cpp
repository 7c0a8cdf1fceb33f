/*
 * Caches two bases, one for the train and one for the pets, and folds them with the attack and
 * critical stats into a whole-number total that goes out through the links. Each change handler
 * refreshes only the base it concerns and then calls CalculateTotalPower, which takes the other
 * base as last stored. The stats are read from BonusStatCalculator at that moment, so they have to
 * be up to date before a handler runs. Init comes first: it fills both bases and registers the
 * wagon listener that the destructor removes.
 */
#include "progression/power_calculator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/pet/pet_manager.h"
#include "progression/train_head/train_head_manager.h"

using Kestrel::Core::Runtime::EventManager;

namespace {

// Cut toward zero, saturated at the 32-bit range (NaN gives 0).
std::int32_t CutToInt32(float value) {
  if (std::isnan(value)) return 0;
  // Converting an out-of-range float to an integer is undefined, so the bounds are tested before
  // the cast. The upper test uses 2147483648 because a float cannot hold 2147483647 exactly.
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

}  // namespace

PowerCalculator& PowerCalculator::Instance() {
  // The bus first, so that it outlives the calculator's listener.
  EventManager::Instance();
  return engine::Engine::Current().Service<PowerCalculator>();
}

PowerCalculator::~PowerCalculator() {
  // bus_ stays null until Init, so a calculator that was never initialised has no listener to
  // remove.
  if (bus_) bus_->RemoveListener(this, &PowerCalculator::OnWagonChanged);
}

void PowerCalculator::Init() {
  baseTrainPower = CalculateBaseTrainPower();
  basePetPower = CalculateBasePetPower();
  CalculateTotalPower(false);
  initialized_ = true;
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &PowerCalculator::OnWagonChanged);
}

engine::BigInteger PowerCalculator::DefaultTrainHeadPower() {
  GameManager* gm = GameManager::ExistingInstance();
  std::shared_ptr<TrainHeadData> heads = gm ? gm->GetData<TrainHeadData>() : nullptr;
  if (!heads) return 0;
  const TrainHeadSingleData* head = heads->GetTrainHeadById(heads->defaultTrainHeadId);
  if (!head) {
    engine::Log::Error("PowerCalculator : the default train head " + std::to_string(heads->defaultTrainHeadId) +
                       " is not in TrainHeadData; its power counts 0");
    return 0;
  }
  if (head->skillData.Skill == TrainHeadSkillType::None) return 0;
  return engine::BigInteger(CutToInt32(head->skillData.BasePower));
}

engine::BigInteger PowerCalculator::CalculateBaseTrainPower() const {
  engine::BigInteger power;
  // The sources are tried in order: the link, then the manager if it is ready, then the
  // catalogue's default head.
  if (links.trainHeadPower) {
    power = links.trainHeadPower();
  } else if (const TrainHeadManager& heads = TrainHeadManager::Instance(); heads.IsReady()) {
    power = heads.GetCurrentTrainHeadPower();
  } else {
    power = DefaultTrainHeadPower();
  }
  GameManager* gm = GameManager::ExistingInstance();
  std::shared_ptr<PlayerProfile> player = gm ? gm->GetProfile<PlayerProfile>() : nullptr;
  if (!player || player->wagons.empty()) return power;
  std::shared_ptr<WagonData> wagonData = gm->GetData<WagonData>();
  if (!wagonData) {
    engine::Log::Error("PowerCalculator : no WagonData; the wagons add no power");
    return power;
  }
  // Each entry is the level of one wagon, so levels 3, 3 and 5 add the power of level 3 twice. An
  // unknown level is skipped and the rest still count.
  for (int level : player->wagons) {
    const RawWagon* wagon = wagonData->GetWagonData(level);
    if (!wagon) {
      engine::Log::Error("PowerCalculator : no wagon of level " + std::to_string(level) +
                         " in WagonData; that wagon adds no power");
      continue;
    }
    power += wagon->BasePower;
  }
  return power;
}

engine::BigInteger PowerCalculator::CalculateBasePetPower() const {
  if (links.petPower) return links.petPower();
  const PetManager& pets = PetManager::Instance();
  return pets.IsReady() ? pets.GetEquippedPetsPower() : engine::BigInteger(0);
}

void PowerCalculator::CalculateTotalPower(bool checkChangePower) {
  const BonusStatCalculator& bonus = BonusStatCalculator::Instance();
  const engine::BigInteger p = baseTrainPower + basePetPower;
  const engine::BigInteger cr = CutToInt32(bonus.GetCriticalRate());
  const engine::BigInteger cd = CutToInt32(bonus.GetCriticalDamagePercent());
  const engine::BigInteger a = CutToInt32(bonus.GetBonusAttack() * 100.f);
  // Multiplying before dividing keeps the fraction of the multiplier: with p = 7 and a = 150 this
  // gives 1050 / 100 = 10, where 150 / 100 first would leave 7.
  const engine::BigInteger attack = p * a / 100;
  // For example p = 1000, a = 150, cd = 200 and cr = 10 give attack 1500, a critical share of 1500
  // x 200 x 10 / 10000 = 300, and a total of 1800.
  engine::BigInteger total = attack + attack * cd * cr / 10000;
  if (total.Sign() < 0) {
    engine::Log::Warning("PowerCalculator : the power came out as " + total.ToString() +
                         " (a negative bonus); it shows as 0");
    total = 0;
  }
  // This must run before TotalPower is overwritten, since the popup needs the old value, and total
  // is moved from only after both links have used it.
  if (checkChangePower && total != TotalPower && links.showPowerChange) links.showPowerChange(TotalPower, total);
  if (links.setPower) links.setPower(total);
  TotalPower = std::move(total);
}

void PowerCalculator::OnWagonChanged(WagonChangeEvent&) {
  baseTrainPower = CalculateBaseTrainPower();
  CalculateTotalPower(true);
}

void PowerCalculator::OnPetUpdated() {
  basePetPower = CalculateBasePetPower();
  CalculateTotalPower(true);
}

void PowerCalculator::OnTrainHeadChanged() {
  baseTrainPower = CalculateBaseTrainPower();
  CalculateTotalPower(true);
}

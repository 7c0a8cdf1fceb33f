#pragma once
// What the train needs from features that are not built yet, in one place each feature will take
// over:
// - the pet manager: which pets are equipped (equippedPets; empty: no pet rides along);
// - the train-head profile: which head is in use and at which level (usingTrainHeadId /
//   usingTrainHeadLevel; unset: TrainHeadData's defaultTrainHeadId at level 1).
// One set per Engine, so a test starts from the defaults.
//
//   TrainFeatureSeams::Current().equippedPets = {{.petId = 2, .level = 3}};
//   train->OnPetsChanged();
#include <optional>
#include <vector>

namespace engine {
class Engine;
}

struct EquippedPet {
  int petId = 0;
  int level = 1;
};

struct TrainFeatureSeams {
  static constexpr int DEFAULT_TRAIN_HEAD_LEVEL = 1;

  std::vector<EquippedPet> equippedPets;
  std::optional<int> usingTrainHeadId;
  std::optional<int> usingTrainHeadLevel;

  // The head in use: the set id, else TrainHeadData's defaultTrainHeadId (1 without the data).
  int UsingTrainHeadId() const;
  int UsingTrainHeadLevel() const { return usingTrainHeadLevel.value_or(DEFAULT_TRAIN_HEAD_LEVEL); }

  static TrainFeatureSeams& Of(engine::Engine& eng);
  static TrainFeatureSeams& Current();
};

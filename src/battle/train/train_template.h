#pragma once
// The train and wagon templates, built from code and the game's data:
//
//   "train": a SplineFollower and the Train on the root; the body (model "train_head"); the upgrade
//     effect; one TrainHead child per head of TrainHeadData (read from the GameManager when the
//     train is built), each carrying an instance of its skill template "skill_train_head_<id>";
//     the walk and fly bot slots.
//   "wagon": the Wagon with its SplinePositioner, body (model "wagon_1", re-dressed per level),
//     level text and gun point.
//   "fx_wagon_level_up": the effect played on a new or merged wagon, unless a template of that name
//     is registered already.
//
// A head whose skill template is not registered is built without a skill (a warning; a head whose
// skill is None needs none). Without TrainHeadData the train has no head (an error).
//
//   RegisterTrainTemplate(eng.GetResources());
//   engine::GameObject* go = eng.GetResources().Instantiate(TRAIN_TEMPLATE_NAME);
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "data/slot_equip_data.h"

namespace engine {
class Resources;
}

inline constexpr std::string_view TRAIN_TEMPLATE_NAME = "train";
inline constexpr std::string_view WAGON_TEMPLATE_NAME = "wagon";
inline constexpr std::string_view WAGON_LEVEL_UP_EFFECT_NAME = "fx_wagon_level_up";
inline constexpr std::string_view TRAIN_BODY_MODEL = "train_head";
inline constexpr std::string_view WAGON_BODY_MODEL = "wagon_1";

// Sized on the models of assets/models/train.json: the head reaches 1.1 behind its origin, a wagon
// is at most 2.05 long (wagon_4), and 0.3 of coupling is left between bodies, so wagon n (from 1)
// sits at headOffset + wagonDistance * n = 2.45, 4.8, 7.15, ... behind the follower.
struct TrainTemplateSettings {
  float accelerateSpeed = 2.f;
  float headOffset = 0.1f;
  float wagonDistance = 2.35f;
  // Every pet equip slot may hold a walking or a flying pet: each kind has a bot slot per equip slot.
  int walkSlotCount = SlotEquipPetBaseData::SLOT_COUNT;
  int flySlotCount = SlotEquipPetBaseData::SLOT_COUNT;
  // Beside the train (its half width is 1.02) on the left, where the guns face; fliers above.
  glm::vec2 walkSlotOffset{-1.9f, 0.f};
  glm::vec2 flySlotOffset{-1.9f, 2.2f};
  std::string moveSound = "train_move";
  std::string mergeSound = "wagon_merge";
};

void RegisterTrainTemplate(engine::Resources& resources, const TrainTemplateSettings& settings = {});

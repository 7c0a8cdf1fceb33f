#pragma once
// One head model at the front of the train, with its skill. The train keeps one per train head id
// and activates only the one in use.
//
// Promises:
// - SetMoving(true) starts the head's animators one after another, MOVE_STAGGER_SECONDS apart
//   (the parts set off in turn); SetMoving(false) stops them all at once and cancels a start
//   still under way. The skill is told at once either way.
// - A head without a skill (or whose skill was destroyed) takes every call and does nothing more.
#include <vector>

#include "profiles/train_head_skill_info.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
}

class TrainHeadSkill;

class TrainHead : public engine::Component {
 public:
  static constexpr float MOVE_STAGGER_SECONDS = 0.3f;

  std::vector<engine::Animator*> animators;  // set by the template, in start order

  TrainHeadSkill* Skill() const { return skill_.Get(); }
  void SetSkill(TrainHeadSkill* skill) { skill_.Reset(skill); }

  void SetInfo(const TrainHeadSkillInfo& skillInfo, bool isMoving, bool canFire);
  void SetMoving(bool isMoving);
  void SetFire(bool canFire);

 private:
  engine::Routine StartAnimatorsInTurn();
  void SetAnimatorsMoving(bool isMoving);

  engine::Handle<TrainHeadSkill> skill_;
  engine::RoutineHandle staggeredStart_;
};

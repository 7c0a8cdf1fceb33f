/*
 * Passes the train's moving and fire state to one head's animators and skill; the animators may
 * start in turn through a routine, whose handle is kept so that a later change can cancel it.
 */
#include "battle/train/train_head.h"

#include "battle/train/animator_parameters.h"
#include "battle/units/train_head_skill.h"
#include "engine/anim/animator.h"

void TrainHead::SetInfo(const TrainHeadSkillInfo& skillInfo, bool isMoving, bool canFire) {
  // A head switched in while the train runs joins it at once.
  StopRoutine(staggeredStart_);
  staggeredStart_ = {};
  SetAnimatorsMoving(isMoving);
  if (TrainHeadSkill* skill = Skill()) skill->SetInfo(skillInfo, isMoving, canFire);
}

void TrainHead::SetMoving(bool isMoving) {
  // Stopped first, or the remaining steps of an earlier start would set animators moving again
  // after a stop.
  StopRoutine(staggeredStart_);
  staggeredStart_ = {};
  if (!isMoving) {
    SetAnimatorsMoving(false);
  } else if (IsActiveAndEnabled()) {
    staggeredStart_ = StartRoutine(StartAnimatorsInTurn());
  } else {
    SetAnimatorsMoving(true);  // an inactive head has no time to wait in
  }
  if (TrainHeadSkill* skill = Skill()) skill->SetMoving(isMoving);
}

void TrainHead::SetFire(bool canFire) {
  if (TrainHeadSkill* skill = Skill()) skill->SetFire(canFire);
}

void TrainHead::SetAnimatorsMoving(bool isMoving) {
  for (engine::Animator* animator : animators) {
    if (animator) animator->SetBool(AnimatorParameters::Move, isMoving);
  }
}

engine::Routine TrainHead::StartAnimatorsInTurn() {
  for (std::size_t i = 0; i < animators.size(); ++i) {
    // The first animator does not wait, so three of them start at about 0, 0.3 and 0.6 s.
    if (i > 0) co_await engine::WaitSeconds{MOVE_STAGGER_SECONDS};
    if (engine::Animator* animator = animators[i]) animator->SetBool(AnimatorParameters::Move, true);
  }
}

/*
 * Fills the shared constants at program start by hashing a text equal to each constant's own name.
 * The hashing may run as dynamic initialization, so static initializers of other source files must
 * not read these values: they could still be 0.
 */
#include "battle/train/animator_parameters.h"

#include "engine/anim/animator_controller.h"

namespace AnimatorParameters {

const int Idle = engine::AnimatorStringToHash("Idle");
const int AttackSpeed = engine::AnimatorStringToHash("AttackSpeed");
const int Die = engine::AnimatorStringToHash("Die");
const int Move = engine::AnimatorStringToHash("Move");
const int Attack = engine::AnimatorStringToHash("Attack");
const int Win = engine::AnimatorStringToHash("Win");
const int Lose = engine::AnimatorStringToHash("Lose");
const int WinType = engine::AnimatorStringToHash("WinType");
const int DieType = engine::AnimatorStringToHash("DieType");
const int RunType = engine::AnimatorStringToHash("RunType");
const int Shoot = engine::AnimatorStringToHash("Shoot");

}  // namespace AnimatorParameters

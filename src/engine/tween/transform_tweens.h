#pragma once
// Tweens of a Transform, named as in the usual tween libraries. Each one targets the transform
// (TweenManager::Kill(&transform) or DOKill(transform) stops them) and stops by itself, touching
// nothing, once the transform's game object is destroyed. They run on that object's engine.
//
// Single-axis moves and scales change only their axis and keep the others as they are each frame,
// so they combine with a tween of another axis (or with a shake started before them).
#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace engine {

class Transform;

Tween DOMove(Transform& t, const glm::vec3& to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, const glm::vec3& to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);

// Local scale.
Tween DOScale(Transform& t, const glm::vec3& to, float duration);
Tween DOScale(Transform& t, float to, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);

// Euler angles in degrees (the engine's Z, X, Y order).
Tween DORotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Shakes the local position around where it is when the shake starts and ends exactly there:
// `vibrato` swings per second, each new swing within `randomness` degrees (0..180) of straight
// back through the centre, shrinking to nothing with fadeOut. The path is drawn from the engine's
// Random when the shake starts, so a seed replays it.
Tween DOShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90.f,
                      bool fadeOut = true);

// Punches the local scale (or local position) by `punch` and springs back to where it was:
// `vibrato` swings per second, elasticity 0..1 how far each swing goes past the rest value.
Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);
Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.f);

// Moves to `to` in `jumps` hops, each rising `jumpPower` above the straight line (world or local).
Tween DOJump(Transform& t, const glm::vec3& to, float jumpPower, int jumps, float duration);
Tween DOLocalJump(Transform& t, const glm::vec3& to, float jumpPower, int jumps, float duration);

// Kills the transform's tweens; returns how many.
int DOKill(Transform& t, bool complete = false);

}  // namespace engine

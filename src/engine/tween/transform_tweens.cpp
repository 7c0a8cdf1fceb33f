/*
 * Builds tweens that read and write a Transform through small getter and setter closures, and
 * hands them to the tween manager of that object's engine. The public functions pick world or
 * local accessors and pass them to shared builders for vectors, single axes, rotations, offset
 * paths and jumps. The closures hold a bare Transform pointer, so the builders also set a target
 * whose guard watches the game object, and the tween code tests that guard before rendering.
 * Shakes and punches hand over a function that computes their path, not the path itself.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/tween/tween_kinds.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {

TweenManager& ManagerOf(const Transform& t) { return t.GetGameObject().GetEngine().Service<TweenManager>(); }

using Vec3Get = std::function<glm::vec3()>;
using Vec3Set = std::function<void(const glm::vec3&)>;

// The target passed here does two jobs: its key lets DOKill find the tween, and its guard stops
// the closures from being called on a destroyed transform.
Tween Vec3(Transform& t, Vec3Get get, Vec3Set set, const glm::vec3& to, float duration) {
  return ManagerOf(t).To(std::move(get), std::move(set), to, duration, TweenTarget::Of(t));
}

Tween Axis(Transform& t, std::function<float()> get, std::function<void(const float&)> set, float to,
           float duration) {
  return ManagerOf(t).To(std::move(get), std::move(set), to, duration, TweenTarget::Of(t));
}

Vec3Get WorldPosition(Transform* t) {
  return [t] { return t->Position(); };
}
Vec3Set SetWorldPosition(Transform* t) {
  return [t](const glm::vec3& p) { t->SetPosition(p); };
}
Vec3Get LocalPosition(Transform* t) {
  return [t] { return t->LocalPosition(); };
}
Vec3Set SetLocalPosition(Transform* t) {
  return [t](const glm::vec3& p) { t->SetLocalPosition(p); };
}
Vec3Get LocalScale(Transform* t) {
  return [t] { return t->LocalScale(); };
}
Vec3Set SetLocalScale(Transform* t) {
  return [t](const glm::vec3& s) { t->SetLocalScale(s); };
}

// One component of a vector accessor pair.
Tween AxisOf(Transform& t, Vec3Get get, Vec3Set set, int axis, float to, float duration) {
  // The setter reads the whole vector again on each write and replaces one component. With x
  // driven to 5 while another tween has just set y to 2, it writes (5, 2, z); a vector captured
  // once would undo the other tween's work. axis must be 0, 1 or 2.
  return Axis(
      t, [get, axis] { return get()[axis]; },
      [get, set, axis](const float& v) {
        glm::vec3 p = get();
        p[axis] = v;
        set(p);
      },
      to, duration);
}

// The Euler angles and the mode are passed on unconverted; only the accessors differ between local
// and world space. The state is filled in completely before Add receives it, as in the other
// builders here that make their own state.
Tween Rotation(Transform& t, bool local, const glm::vec3& euler, float duration, RotateMode mode) {
  auto state = std::make_shared<detail::RotationTween>();
  Transform* tp = &t;
  if (local) {
    state->getter = [tp] { return tp->LocalRotation(); };
    state->setter = [tp](const glm::quat& q) { tp->SetLocalRotation(q); };
  } else {
    state->getter = [tp] { return tp->Rotation(); };
    state->setter = [tp](const glm::quat& q) { tp->SetRotation(q); };
  }
  state->endEuler = euler;
  state->mode = mode;
  state->duration = detail::CheckedDuration(duration);
  state->target = TweenTarget::Of(t);
  return ManagerOf(t).Add(std::move(state));
}

// build is stored, not called, so anything it draws or computes happens when the tween asks for
// the path.
Tween OffsetPath(Transform& t, Vec3Get get, Vec3Set set, float duration,
                 std::function<std::vector<glm::vec3>()> build) {
  auto state = std::make_shared<detail::OffsetPathTween>();
  state->getter = std::move(get);
  state->setter = std::move(set);
  state->buildPath = std::move(build);
  state->duration = detail::CheckedDuration(duration);
  state->target = TweenTarget::Of(t);
  return ManagerOf(t).Add(std::move(state));
}

// Gives the number of path points, the final rest point included. 10 per second over 0.45 s is
// 4.5, cut to 4; over 0.05 s it would be 0 and is raised to 2. Both path builders divide by count
// - 1 and need at least one swing before the rest point, so the minimum of 2 must stay.
int Swings(int vibrato, float duration) {
  const float n = static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.f);
  return std::max(2, static_cast<int>(n));
}

std::vector<glm::vec3> ShakePath(Random& rng, int count, const glm::vec3& strength, float randomness, bool fadeOut) {
  // Filled with zeros, and the loop below leaves the last point untouched, so the path ends with
  // no offset.
  std::vector<glm::vec3> path(static_cast<std::size_t>(count), glm::vec3(0.f));
  glm::vec3 dir = rng.OnUnitSphere();
  for (int i = 0; i + 1 < count; ++i) {
    if (i > 0) {
      // Back through the centre, turned by up to `randomness` degrees about a random axis.
      glm::vec3 axis = glm::cross(dir, rng.OnUnitSphere());
      // If the random vector is nearly parallel to dir, the cross product is almost zero and
      // normalizing it would be meaningless. The y axis is tried next; if dir lies along y as
      // well, x is certain to be perpendicular enough.
      if (glm::length(axis) < 1e-3f) axis = glm::cross(dir, glm::vec3(0.f, 1.f, 0.f));
      if (glm::length(axis) < 1e-3f) axis = glm::vec3(1.f, 0.f, 0.f);
      const float angle = glm::radians(rng.Range(-randomness, randomness));
      dir = glm::angleAxis(angle, glm::normalize(axis)) * -dir;
    }
    // With 5 points the four swings are scaled by 1, 0.75, 0.5 and 0.25.
    const float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.f;
    // Strength scales each component after the turn, so an axis of strength 0 stays still while
    // dir remains a unit vector for the next swing.
    path[static_cast<std::size_t>(i)] = dir * strength * fade;
  }
  return path;
}

// Even points go along the punch and odd ones against it, both fading linearly. With 5 points, a
// punch of 1 and elasticity 0.5 the offsets are 1, -0.375, 0.5, -0.125 and 0. Elasticity 0 makes
// the odd points 0, so the value returns to rest without passing it.
std::vector<glm::vec3> PunchPath(int count, const glm::vec3& punch, float elasticity) {
  std::vector<glm::vec3> path(static_cast<std::size_t>(count), glm::vec3(0.f));
  for (int i = 0; i + 1 < count; ++i) {
    const float decay = 1.f - static_cast<float>(i) / static_cast<float>(count - 1);
    path[static_cast<std::size_t>(i)] = (i % 2 == 0 ? punch : -punch * elasticity) * decay;
  }
  return path;
}

Tween Jump(Transform& t, Vec3Get get, Vec3Set set, const glm::vec3& to, float power, int jumps, float duration) {
  auto state = std::make_shared<detail::JumpTween>();
  state->getter = std::move(get);
  state->setter = std::move(set);
  state->endValue = to;
  state->power = power;
  // A negative count is treated as zero hops.
  state->jumps = std::max(jumps, 0);
  state->duration = detail::CheckedDuration(duration);
  state->target = TweenTarget::Of(t);
  return ManagerOf(t).Add(std::move(state));
}

}  // namespace

Tween DOMove(Transform& t, const glm::vec3& to, float duration) {
  return Vec3(t, WorldPosition(&t), SetWorldPosition(&t), to, duration);
}
Tween DOMoveX(Transform& t, float to, float duration) {
  return AxisOf(t, WorldPosition(&t), SetWorldPosition(&t), 0, to, duration);
}
Tween DOMoveY(Transform& t, float to, float duration) {
  return AxisOf(t, WorldPosition(&t), SetWorldPosition(&t), 1, to, duration);
}
Tween DOMoveZ(Transform& t, float to, float duration) {
  return AxisOf(t, WorldPosition(&t), SetWorldPosition(&t), 2, to, duration);
}
Tween DOLocalMove(Transform& t, const glm::vec3& to, float duration) {
  return Vec3(t, LocalPosition(&t), SetLocalPosition(&t), to, duration);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) {
  return AxisOf(t, LocalPosition(&t), SetLocalPosition(&t), 0, to, duration);
}
Tween DOLocalMoveY(Transform& t, float to, float duration) {
  return AxisOf(t, LocalPosition(&t), SetLocalPosition(&t), 1, to, duration);
}
Tween DOLocalMoveZ(Transform& t, float to, float duration) {
  return AxisOf(t, LocalPosition(&t), SetLocalPosition(&t), 2, to, duration);
}

Tween DOScale(Transform& t, const glm::vec3& to, float duration) {
  return Vec3(t, LocalScale(&t), SetLocalScale(&t), to, duration);
}
// Repeats the one number on all three axes.
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, glm::vec3(to), duration); }
Tween DOScaleX(Transform& t, float to, float duration) {
  return AxisOf(t, LocalScale(&t), SetLocalScale(&t), 0, to, duration);
}
Tween DOScaleY(Transform& t, float to, float duration) {
  return AxisOf(t, LocalScale(&t), SetLocalScale(&t), 1, to, duration);
}
Tween DOScaleZ(Transform& t, float to, float duration) {
  return AxisOf(t, LocalScale(&t), SetLocalScale(&t), 2, to, duration);
}

Tween DORotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  return Rotation(t, false, eulerDegrees, duration, mode);
}
Tween DOLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
  return Rotation(t, true, eulerDegrees, duration, mode);
}

Tween DOShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
  // The point count and the clamped spread are fixed at the call, while the random numbers are
  // drawn when the closure runs.
  const int count = Swings(vibrato, duration);
  const float spread = std::clamp(randomness, 0.f, 180.f);
  Random* rng = &t.GetGameObject().GetEngine().GetRandom();
  return OffsetPath(t, LocalPosition(&t), SetLocalPosition(&t), duration,
                    [rng, count, strength, spread, fadeOut] { return ShakePath(*rng, count, strength, spread, fadeOut); });
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // The single strength applies equally to x, y and z.
  return DOShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  const int count = Swings(vibrato, duration);
  // Above 1 the backward swings could outgrow the punch itself, and below 0 they would point the
  // same way as it.
  const float e = std::clamp(elasticity, 0.f, 1.f);
  return OffsetPath(t, LocalScale(&t), SetLocalScale(&t), duration, [count, punch, e] { return PunchPath(count, punch, e); });
}

Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  const int count = Swings(vibrato, duration);
  const float e = std::clamp(elasticity, 0.f, 1.f);
  return OffsetPath(t, LocalPosition(&t), SetLocalPosition(&t), duration,
                    [count, punch, e] { return PunchPath(count, punch, e); });
}

Tween DOJump(Transform& t, const glm::vec3& to, float jumpPower, int jumps, float duration) {
  return Jump(t, WorldPosition(&t), SetWorldPosition(&t), to, jumpPower, jumps, duration);
}

Tween DOLocalJump(Transform& t, const glm::vec3& to, float jumpPower, int jumps, float duration) {
  return Jump(t, LocalPosition(&t), SetLocalPosition(&t), to, jumpPower, jumps, duration);
}

// The address must be that of the Transform, not of its game object, because TweenTarget::Of
// stores the transform's address as the key.
int DOKill(Transform& t, bool complete) { return ManagerOf(t).Kill(&t, complete); }

}  // namespace engine

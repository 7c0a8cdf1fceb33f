/*
 * Offers static shortcuts to the PhysicsWorld of the current engine. The class holds no state:
 * each call looks the world up again and passes its arguments on, so the same call follows a
 * change of current engine. The overloads and defaults differ in which arguments may be left out,
 * and the NonAlloc queries write into an array that the caller owns.
 */
#pragma once
// The game's entry to physics queries, on the current engine's PhysicsWorld (see there for what
// the queries see, their order and what triggers report).
//
//   engine::Collider* found[10];
//   int n = engine::Physics::OverlapSphereNonAlloc(gunPos, range, found, 10, 1 << 7);
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(from, forward, attackRange, 1 << 10, hit)) { ... hit.point ... }
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class Physics {
 public:
  // All 32 bits are set, so LayerMask::Contains is true for every layer from 0 to 31.
  static constexpr int ALL_LAYERS = LayerMask::EVERYTHING;
  // Taken from the world so that both share one value.
  static constexpr float INFINITE_DISTANCE = PhysicsWorld::INFINITE_DISTANCE;
  using QTI = QueryTriggerInteraction;

  // The nearest hit along the ray.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QTI q = QTI::UseGlobal) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, hit, q);
  }
  // Takes the hit before the optional arguments, so a plain call needs neither a distance nor a
  // mask.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = INFINITE_DISTANCE, int layerMask = ALL_LAYERS, QTI q = QTI::UseGlobal) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, hit, q);
  }
  // Answers yes or no and drops the hit details. The third argument is the distance: passing 1 <<
  // 10 there compiles, but means a range of 1024 on all layers, so a mask must follow an explicit
  // distance.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = ALL_LAYERS, QTI q = QTI::UseGlobal) {
    RaycastHit hit;
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, hit, q);
  }
  // Every hit along the ray, nearest first.
  static int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* results, int size,
                             float maxDistance = INFINITE_DISTANCE, int layerMask = ALL_LAYERS,
                             QTI q = QTI::UseGlobal) {
    return PhysicsWorld::Current().RaycastNonAlloc(origin, direction, results, size, maxDistance, layerMask, q);
  }
  // `size` must not exceed the number of pointers `results` can hold, as the array carries no
  // length of its own.
  static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int size,
                                   int layerMask = ALL_LAYERS, QTI q = QTI::UseGlobal) {
    return PhysicsWorld::Current().OverlapSphereNonAlloc(center, radius, results, size, layerMask, q);
  }
  static int OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1, float radius, Collider** results,
                                    int size, int layerMask = ALL_LAYERS, QTI q = QTI::UseGlobal) {
    return PhysicsWorld::Current().OverlapCapsuleNonAlloc(point0, point1, radius, results, size, layerMask, q);
  }
  // The default orientation is the identity, with w first. It comes before layerMask, so a call
  // that sets a mask has to give an orientation too.
  static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results, int size,
                                const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = ALL_LAYERS,
                                QTI q = QTI::UseGlobal) {
    return PhysicsWorld::Current().OverlapBoxNonAlloc(center, halfExtents, results, size, orientation, layerMask, q);
  }

  static void SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
  static bool QueriesHitTriggers() { return PhysicsWorld::Current().QueriesHitTriggers(); }
  // Changes the current engine's world and stays in force after the call; code that needs it
  // briefly should read the old value and put it back.
  static void SetQueriesHitTriggers(bool v) { PhysicsWorld::Current().SetQueriesHitTriggers(v); }
};

}  // namespace engine

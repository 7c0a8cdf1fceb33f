#pragma once
// The physics of one Engine (a per-engine service: PhysicsWorld::Of(engine), or
// engine.Service<PhysicsWorld>()). It holds every enabled collider on an active object, answers
// ray casts and overlap queries, and reports trigger contacts.
//
// Keeping up with movement. The game moves objects through Transform::SetPosition as well as
// through Rigidbody::MovePosition, and a Transform does not tell anyone it moved. So at every fixed
// step (the engine's FixedStep hook, after FixedUpdate) the world re-reads the pose of every
// collider whose Transform chain changed since it last looked (Transform::WorldVersion; map pieces
// that never move cost nothing) and updates the grid cells of those that moved to other cells. Queries therefore see
// objects where they were at the last fixed step, where they were when their collider was
// enabled, or when a shape setting changed, as game engines do; SyncTransforms() (or
// SetAutoSyncTransforms(true), meant for tests and tools) brings the world up to date between
// steps. Removal is never late: a collider disabled, deactivated or destroyed leaves the world
// before the call returns.
//
// Queries fill the caller's buffer and return how many they wrote, at most its size. They allocate
// nothing once the world has warmed up. Overlap results come in ascending PhysicsId() (the order in
// which the colliders were first enabled); when more colliders match than the buffer holds, those
// with the lowest ids are kept. Ray hits come nearest first (ties by id). A ray that starts inside
// a collider does not hit it. A collider's layer is its GameObject's layer; a collider whose
// object is on a layer outside 0-31 matches no mask.
//
// Trigger contacts. At every fixed step the world finds the pairs of touching colliders of which
// at least one is a trigger. Unlike some engines it does not require a Rigidbody on either side:
// the battle's projectiles and units are moved by the game, and a static trigger meets a unit
// moved through its Transform just as well. Two colliders on the same object, or on the same
// Rigidbody, never make a pair; layers do not filter pairs (handlers look at the other collider's
// layer or tag, as the game's projectiles do). A pair's first step touching calls OnTriggerEnter(other) and its
// first step apart calls OnTriggerExit(other), each once, on every component of each collider's
// object (and of its Rigidbody's object when that is another one), in ascending order of
// (lower id, higher id), exits before enters. Only components that are enabled on an active
// object that is not being destroyed hear them.
// A collider that is disabled, deactivated, destroyed or returned to a pool while touching gives
// its exits at once, from inside that call (the other collider hears OnTriggerExit while this
// one still exists); enabled again and still touching, it enters again at the next fixed step.
// Moves through Rigidbody::MovePosition are swept from where the body was: a collider that
// crossed another during the step touches it in that step (exactly for spheres, in steps of half
// their thickness for capsules and boxes), and leaves it at the next one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/geometry.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/spatial_grid.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;
  Transform* GetTransform() const;
};

class PhysicsWorld {
 public:
  // Units of 0.5-2 m and query radii of 3-25 m on a map of about 100 m: 8 m cells measured best.
  static constexpr float DEFAULT_CELL_SIZE = 8.f;
  static constexpr int FIXED_STEP_HOOK_ORDER = 1000;  // after the game's own fixed-step hooks
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Engine& engine);
  static PhysicsWorld& Current();

  // --- settings ------------------------------------------------------------------------------
  float CellSize() const { return cellSize_; }
  // Rebuilds the grid; a size that is not a positive finite number is refused with an error.
  void SetCellSize(float cellSize);
  // Whether queries with QueryTriggerInteraction::UseGlobal return triggers (default true).
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool v) { queriesHitTriggers_ = v; }
  bool AutoSyncTransforms() const { return autoSync_; }
  void SetAutoSyncTransforms(bool v) { autoSync_ = v; }

  // --- queries -------------------------------------------------------------------------------
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Whether Raycast would hit anything, without finding the nearest hit: it stops at the first.
  bool RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  int RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* results, int size,
                      float maxDistance = INFINITE_DISTANCE, int layerMask = LayerMask::EVERYTHING,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int size,
                            int layerMask = LayerMask::EVERYTHING,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  int OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1, float radius, Collider** results,
                             int size, int layerMask = LayerMask::EVERYTHING,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results, int size,
                         const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = LayerMask::EVERYTHING,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

  // Re-reads every collider's pose now.
  void SyncTransforms();
  // One fixed step: sync, then trigger contacts. The engine's FixedStep hook calls it.
  void Simulate();

  // --- inspection ----------------------------------------------------------------------------
  std::size_t ColliderCount() const { return liveCount_; }
  // Pairs currently inside each other (entered and not yet exited).
  std::size_t ContactCount() const { return contacts_.size(); }
  bool AreTouching(const Collider& a, const Collider& b) const;
  // Memory held by the world's tables and scratch buffers; stays flat in a steady state.
  std::size_t ReservedBytes() const;

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Entry {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    std::uint32_t id = 0;
    bool trigger = false;
    bool inGrid = false;
    bool oversized = false;
    bool finite = true;
    std::uint8_t gridLayer = 0;  // the grid it is listed in, while inGrid
    std::uint32_t poseVersion = 0;  // the Transform's WorldVersion the shape was computed from
    WorldShape shape;
    glm::vec3 sweep{0.f};  // how far its body moved through MovePosition since the last step
    CellRange cells;
    Bounds listed;  // the ground box it is listed under in the grid (a little larger than its bounds)
  };
  // Full world bounds for the candidates the grid cannot sort out on the ground alone, and the
  // mark that keeps a ray from testing a collider twice.
  struct Hot {
    Bounds bounds;  // world bounds, grown to cover the sweep
    std::uint32_t stamp = 0;
  };
  // What an overlap query reads first for each candidate, packed for the cache; spheres are
  // tested from here alone.
  struct Probe {
    glm::vec3 center{0.f};
    float radius = 0.f;
    const GameObject* object = nullptr;
    std::uint32_t id = 0;
    ShapeType type = ShapeType::Sphere;
    bool trigger = false;
  };
  struct Contact {
    std::uint64_t key = 0;  // lower id << 32 | higher id
    Collider* a = nullptr;  // the lower id
    Collider* b = nullptr;
    bool enteredA = false;  // an enter was delivered to a's side and its exit is owed
    bool enteredB = false;
  };

  void Bind(Engine& engine);
  void Register(Collider& c);
  void Unregister(Collider& c, bool notify);
  void ShapeChanged(Collider& c);
  void BodyChanged(GameObject& root);
  void NoteSweep(Rigidbody& body);
  void ForgetBody(Rigidbody& body);

  void SyncEntry(std::uint32_t slot);
  void Place(std::uint32_t slot, const Bounds& bounds);
  void Unplace(std::uint32_t slot);
  void EncapsulateWorld(const Bounds& b);
  std::uint32_t NextStamp();
  // Brings layerBits_ up to date after objects changed layer (Engine::LayerChanges).
  void RefreshLayerBits();
  bool OnMask(std::uint32_t slot, std::uint32_t mask) const { return (layerBits_[slot] & mask) != 0; }
  bool Touching(const Entry& x, const Entry& y) const;
  void FindContacts();
  void ProcessContacts();
  void DrainExits();
  void DeliverEnter(std::uint64_t key);
  void Deliver(Collider& self, Collider& other, bool enter);
  void DeliverTo(GameObject& go, Collider& other, bool enter);
  std::size_t FindContact(std::uint64_t key) const;

  int Overlap(const WorldShape& query, Collider** results, int size, int layerMask, QueryTriggerInteraction q);
  bool QueryPrologue(const void* results, int size);
  // Checks a ray (bad ones reported), brings the world up to date for it and gives its unit
  // direction; false when it can hit nothing.
  bool RayPrologue(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& dir);
  // Whether a collider met by a ray is one the query asks for (layer, trigger).
  bool RayWants(std::uint32_t slot, int layerMask, bool triggers) const;
  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
  }
  template <class Visit>
  void WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const float* best,
               std::uint32_t mask, Visit&& visit);
  SpatialGrid& GridOf(int layerIndex);
  // The grid of a layer bit: the layer's number, or NO_LAYER_GRID for none.
  static int GridIndex(std::uint32_t layerBit);

  Engine* engine_ = nullptr;
  std::uint64_t hookId_ = 0;
  // One grid per layer, made when the first collider on it comes: a query walks only the cells of
  // the layers it asks for (a gun looking for zombies does not pass over the map's pieces). Trigger
  // contacts look in all of them.
  static constexpr int NO_LAYER_GRID = 32;  // objects on a layer outside 0-31
  float cellSize_ = DEFAULT_CELL_SIZE;
  std::array<std::unique_ptr<SpatialGrid>, NO_LAYER_GRID + 1> grids_;
  bool queriesHitTriggers_ = true;
  bool autoSync_ = false;
  bool simulating_ = false;

  std::vector<Entry> entries_;
  std::vector<Hot> hot_;
  std::vector<Probe> probes_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> oversized_;
  std::size_t liveCount_ = 0;
  std::uint32_t nextId_ = 1;
  std::uint32_t stamp_ = 0;
  Bounds worldBounds_;
  bool hasWorldBounds_ = false;

  // Per slot, 1 << its object's layer (0 for a layer outside 0-31 or an empty slot), so that
  // queries sort candidates by layer without reading their objects.
  std::vector<std::uint32_t> layerBits_;
  std::uint64_t layerBitsAt_ = 0;  // Engine::LayerChanges when they were last read

  std::vector<std::uint64_t> hits_;  // overlap results as id << 32 | slot
  std::vector<std::uint32_t> candidates_;
  struct RayCandidate {
    float distance;
    std::uint32_t id;
    std::uint32_t slot;
    glm::vec3 point, normal;
  };
  std::vector<RayCandidate> rayHits_;
  std::vector<Rigidbody*> sweptBodies_;
  std::vector<Collider*> scratchColliders_;

  std::vector<Contact> contacts_;  // sorted by key
  std::vector<Contact> found_;     // this step's touching pairs
  std::vector<Contact> merged_;
  std::vector<Contact> pendingExits_;  // exits being delivered; nested removals drain them too
  std::size_t exitCursor_ = 0;
  int drainDepth_ = 0;
  std::vector<std::uint64_t> pendingEnters_;
};

}  // namespace engine

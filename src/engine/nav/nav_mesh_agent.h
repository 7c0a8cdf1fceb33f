#pragma once
// A unit that walks on the navmesh, moved by the navigation world's crowd.
//
// Enabling adds it to the crowd at its transform's position snapped to the mesh (a warning if no
// mesh is near); disabling or destroying removes it and forgets its path. Each frame the crowd's
// position is written into the Transform (updatePosition) and the body turns towards where it
// moves, at most angularSpeed degrees per second (updateRotation). Moving the Transform from game
// code puts the agent there (snapped), keeping its destination.
//
// Paths are searched at once: after SetDestination, pathPending is false and hasPath true. On
// arrival (within stoppingDistance) the path is done: hasPath false, remainingDistance 0. An agent
// that is stopped, has arrived or has no path holds its position: other agents neither push it
// nor leave it a velocity, so it stays exactly where it stopped.
//
// The mesh keeps its build's agentRadius from obstacles; a larger agent brushes them.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/nav/navigation_world.h"

struct dtCrowdAgentParams;

namespace engine {

// Local avoidance between moving agents. None still keeps agents apart by separation (weight
// separationWeight) and the crowd's collision resolution. It is the default: a horde walks one way
// to the barrier, where separation is enough, for three quarters of the cost of LowQuality.
enum class ObstacleAvoidanceType : std::uint8_t {
  None = 0,
  LowQuality = 1,
  MediumQuality = 2,
  GoodQuality = 3,
  HighQuality = 4,
};

class NavMeshAgent : public Component {
 public:
  static constexpr float DEFAULT_SPEED = 3.5f;
  static constexpr float DEFAULT_ACCELERATION = 8.f;
  static constexpr float DEFAULT_ANGULAR_SPEED = 120.f;
  static constexpr float DEFAULT_RADIUS = 0.5f;
  static constexpr float DEFAULT_HEIGHT = 2.f;
  static constexpr float DEFAULT_SEPARATION_WEIGHT = 2.f;
  static constexpr ObstacleAvoidanceType DEFAULT_AVOIDANCE = ObstacleAvoidanceType::None;
  // Closer than this to the destination counts as arrived even with stoppingDistance 0 (the
  // crowd's arrival slows down ever more and never lands exactly).
  static constexpr float ARRIVAL_TOLERANCE = 0.02f;

  NavMeshAgent() = default;

  // Searches a path to the mesh point nearest `point` (within the world's search extents) and
  // follows it unless stopped. False, with nothing changed, when the agent is not on a mesh or
  // no mesh is near the point. An unreachable point gives a partial path to the closest spot.
  bool SetDestination(const glm::vec3& point);
  // The destination on the mesh, as last set.
  const glm::vec3& Destination() const { return destination_; }
  // Moves the agent to the mesh point nearest `point` at once, dropping its path. False with
  // nothing changed when no mesh is near.
  bool Warp(const glm::vec3& point);
  void ResetPath();

  bool IsStopped() const { return isStopped_; }
  // Stopping halts the agent where it is and keeps its destination; allowing movement again
  // searches a fresh path from there to it.
  void SetIsStopped(bool stopped);

  float Speed() const { return speed_; }
  void SetSpeed(float metresPerSecond);
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float metresPerSecond2);
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  float Radius() const { return radius_; }
  void SetRadius(float metres);
  float Height() const { return height_; }
  void SetHeight(float metres);
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float metres);
  float SeparationWeight() const { return separationWeight_; }
  void SetSeparationWeight(float weight);
  ObstacleAvoidanceType ObstacleAvoidance() const { return avoidance_; }
  void SetObstacleAvoidance(ObstacleAvoidanceType type);

  bool UpdatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool on) { updatePosition_ = on; }
  bool UpdateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }

  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
  bool HasPath() const { return hasPath_; }
  bool PathPending() const;
  NavMeshPathStatus PathStatus() const { return hasPath_ ? pathStatus_ : NavMeshPathStatus::PathInvalid; }
  // Along the path, 0 without one.
  float RemainingDistance() const;
  glm::vec3 Velocity() const;
  // The simulated position (what the Transform gets when updatePosition is on).
  glm::vec3 NextPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;

  void FillParams(dtCrowdAgentParams& params) const;
  void PushParams();
  // Plans from the agent's position to destination_ and, unless stopped, follows the path.
  bool Plan(const glm::vec3& point, bool logFailure);
  void Pin();
  void BeforeCrowdStep();
  void AfterCrowdStep(float dt);
  void WriteTransform(float dt);
  bool Positive(float v, const char* what, bool allowZero);

  NavigationWorld* world_ = nullptr;
  int crowdIndex_ = -1;

  float speed_ = DEFAULT_SPEED;
  float acceleration_ = DEFAULT_ACCELERATION;
  float angularSpeed_ = DEFAULT_ANGULAR_SPEED;
  float radius_ = DEFAULT_RADIUS;
  float height_ = DEFAULT_HEIGHT;
  float stoppingDistance_ = 0;
  float separationWeight_ = DEFAULT_SEPARATION_WEIGHT;
  ObstacleAvoidanceType avoidance_ = DEFAULT_AVOIDANCE;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;

  bool hasPath_ = false;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
  glm::vec3 destination_{0.f};
  std::uint32_t destinationRef_ = 0;

  // Holding still: the crowd agent is put back here after every step.
  bool nearGoal_ = false;  // within the slow-down zone of its destination: no separation
  bool pinned_ = true;
  glm::vec3 pinPosition_{0.f};
  std::uint32_t pinRef_ = 0;
  glm::vec3 lastWritten_{0.f};
};

}  // namespace engine

/*
 * Drives one game object across a navigation mesh as a member of a shared Detour crowd. A
 * destination is snapped to the mesh and routed at once, and the finished corridor is written
 * straight into the crowd agent, which then steers along it. The world must call BeforeCrowdStep
 * ahead of the crowd update and AfterCrowdStep behind it: the first picks up transforms moved by
 * game code, the second detects arrival and writes position and yaw back. An agent that has
 * arrived, been stopped or lost its path is pinned, meaning held at a recorded point without a
 * target. A negative crowd index marks an agent that is not in the crowd.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace engine {

namespace {
constexpr std::string_view CATEGORY = "nav";
// Compared with a squared distance, so no root is needed: a 0.5 mm shift gives 0.25e-6 and is
// ignored, a 2 mm shift gives 4e-6 and counts as a move.
constexpr float MOVED_BY_GAME_SQ = 1e-6f;  // (1 mm)^2: farther than float round trips through parents

std::string Describe(const glm::vec3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// Sums the segments of the string-pulled path through the polygon corridor. The first point
// returned is the start itself, so it adds zero; if no points come back, the length is 0.
float StraightLength(const dtNavMeshQuery& query, const glm::vec3& start, const glm::vec3& end,
                     const dtPolyRef* path, int count) {
  float points[NavigationWorld::MAX_PATH_POLYGONS * 3];
  int n = 0;
  query.findStraightPath(&start.x, &end.x, path, count, points, nullptr, nullptr, &n,
                         NavigationWorld::MAX_PATH_POLYGONS);
  float length = 0;
  glm::vec3 prev = start;
  for (int i = 0; i < n; ++i) {
    const glm::vec3 p = ToVec(&points[i * 3]);
    length += glm::distance(prev, p);
    prev = p;
  }
  return length;
}
}  // namespace

// --- lifecycle -------------------------------------------------------------------------------

void NavMeshAgent::OnEnable() { NavigationWorld::Of(GetEngine()).Register(*this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->Unregister(*this);
}

// --- parameters ------------------------------------------------------------------------------

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) const {
  p = dtCrowdAgentParams{};
  p.radius = radius_;
  p.height = height_;
  p.maxAcceleration = acceleration_;
  p.maxSpeed = speed_;
  // Neighbours and walls within 4 radii: enough to separate and avoid at zombie speeds, and
  // half the cost of the usual 8 radii with 300 agents (the neighbour search dominates).
  p.collisionQueryRange = radius_ * 4.f;
  p.pathOptimizationRange = radius_ * 30.f;
  p.separationWeight = separationWeight_;
  unsigned char flags = DT_CROWD_ANTICIPATE_TURNS;
  if (avoidance_ != ObstacleAvoidanceType::None) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Separation depends on nearGoal_ as well as the weight, so AfterCrowdStep has to push the
  // parameters again whenever that flag flips.
  if (separationWeight_ > 0 && !nearGoal_) flags |= DT_CROWD_SEPARATION;
  p.updateFlags = flags;
  // The crowd indexes its avoidance presets from 0, while the enum reserves a value for None,
  // hence the shift by one: enum value 1 selects preset 0. With None the index is irrelevant
  // because the avoidance flag is left off.
  p.obstacleAvoidanceType =
      avoidance_ == ObstacleAvoidanceType::None ? 0 : static_cast<unsigned char>(static_cast<int>(avoidance_) - 1);
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(this);
}

void NavMeshAgent::PushParams() {
  // Outside the crowd there is nothing to update; the new value simply stays in its field, where
  // FillParams reads it.
  if (crowdIndex_ < 0 || !world_->crowd_) return;
  dtCrowdAgentParams p;
  FillParams(p);
  world_->crowd_->updateAgentParameters(crowdIndex_, &p);
}

bool NavMeshAgent::Positive(float v, const char* what, bool allowZero) {
  // The finiteness test rejects NaN and infinity before they can reach the crowd simulation.
  // Callers return on false, so the previous value stays in force.
  if (std::isfinite(v) && (v > 0 || (allowZero && v == 0))) return true;
  Log::Error(CATEGORY, "NavMeshAgent '" + GetGameObject().Name() + "': " + what + " must be a finite number " +
                           (allowZero ? ">= 0" : "> 0") + ", got " + std::to_string(v));
  return false;
}

void NavMeshAgent::SetSpeed(float v) {
  if (!Positive(v, "speed", true)) return;
  speed_ = v;
  PushParams();
}

void NavMeshAgent::SetAcceleration(float v) {
  if (!Positive(v, "acceleration", true)) return;
  acceleration_ = v;
  PushParams();
}

void NavMeshAgent::SetAngularSpeed(float v) {
  // Turning is done in WriteTransform and not by the crowd, so no parameters are pushed.
  if (Positive(v, "angularSpeed", true)) angularSpeed_ = v;
}

void NavMeshAgent::SetRadius(float v) {
  if (!Positive(v, "radius", false)) return;
  radius_ = v;
  PushParams();
}

void NavMeshAgent::SetHeight(float v) {
  if (!Positive(v, "height", false)) return;
  height_ = v;
  PushParams();
}

void NavMeshAgent::SetStoppingDistance(float v) {
  if (Positive(v, "stoppingDistance", true)) stoppingDistance_ = v;
}

void NavMeshAgent::SetSeparationWeight(float v) {
  if (!Positive(v, "separationWeight", true)) return;
  separationWeight_ = v;
  PushParams();
}

void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidanceType type) {
  if (static_cast<int>(type) > static_cast<int>(ObstacleAvoidanceType::HighQuality)) {
    Log::Error(CATEGORY, "NavMeshAgent '" + GetGameObject().Name() + "': unknown obstacle avoidance type " +
                             std::to_string(static_cast<int>(type)));
    return;
  }
  avoidance_ = type;
  PushParams();
}

// --- movement --------------------------------------------------------------------------------

void NavMeshAgent::Pin() {
  // Requires a valid crowd index. Records the current point and polygon as the hold position,
  // which AfterCrowdStep restores after each step. hasPath_ is left alone, so a stopped agent can
  // keep its destination while callers that end the path clear the flag themselves.
  dtCrowd& crowd = *world_->crowd_;
  crowd.resetMoveTarget(crowdIndex_);
  dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
  pinned_ = true;
  pinPosition_ = ToVec(ag->npos);
  pinRef_ = ag->corridor.getFirstPoly();
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  ag->desiredSpeed = 0;
}

// Finds the route synchronously. Each refusal returns before any member or crowd state is written,
// so a failed call leaves the earlier destination and movement as they were.
bool NavMeshAgent::Plan(const glm::vec3& point, bool logFailure) {
  auto refuse = [&](const std::string& why) {
    if (logFailure) Log::Warning(CATEGORY, "NavMeshAgent '" + GetGameObject().Name() + "': " + why);
    return false;
  };
  if (crowdIndex_ < 0 || !world_ || !world_->crowd_) {
    return refuse("SetDestination can only be called on an active agent that has been placed on a NavMesh");
  }
  unsigned int endRef = 0;
  glm::vec3 end;
  if (!world_->FindNearest(point, world_->searchExtents_, endRef, end)) {
    return refuse("no NavMesh near the destination " + Describe(point));
  }
  dtCrowd& crowd = *world_->crowd_;
  const dtCrowdAgent* ag = crowd.getAgent(crowdIndex_);
  const glm::vec3 start = ToVec(ag->npos);
  dtPolyRef path[NavigationWorld::MAX_PATH_POLYGONS];
  int count = 0;
  const dtStatus status = world_->query_->findPath(ag->corridor.getFirstPoly(), endRef, &start.x, &end.x,
                                                   world_->filter_.get(), path, &count,
                                                   NavigationWorld::MAX_PATH_POLYGONS);
  if (dtStatusFailed(status) || count == 0) return refuse("no path to " + Describe(point));

  // When the goal cannot be reached, Detour returns the route to the polygon nearest to it, so the
  // last polygon differs from the requested one.
  const bool reached = path[count - 1] == endRef;
  // A path longer than the corridor holds is cut short; the crowd extends it as the agent nears
  // the cut, so it still counts as complete.
  const bool truncated = !reached && dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  glm::vec3 corridorEnd = end;
  if (!reached) world_->query_->closestPointOnPoly(path[count - 1], &end.x, &corridorEnd.x, nullptr);

  destination_ = end;
  destinationRef_ = endRef;
  hasPath_ = true;
  pathStatus_ = reached || truncated ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  // While stopped, only the destination is stored; SetIsStopped(false) plans again from it, since
  // the agent holds no corridor in the meantime.
  if (isStopped_) {
    if (!pinned_) Pin();
    return true;
  }
  // Hand the crowd the finished corridor, as its own path request would once complete.
  dtCrowdAgent* e = crowd.getEditableAgent(crowdIndex_);
  e->corridor.setCorridor(&corridorEnd.x, path, count);
  e->boundary.reset();
  e->partial = !reached;
  // The crowd replans when the corridor's end is near and its last polygon is not targetRef.
  // Keeping endRef for a truncated path triggers that extension; naming the last polygon of a
  // partial path prevents endless replanning towards an unreachable goal.
  e->targetRef = truncated ? endRef : path[count - 1];
  dtVcopy(e->targetPos, truncated ? &end.x : &corridorEnd.x);
  e->targetPathqRef = DT_PATHQ_INVALID;
  e->targetReplan = false;
  e->targetReplanTime = 0;
  e->targetState = DT_CROWDAGENT_TARGET_VALID;
  pinned_ = false;
  return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& point) { return Plan(point, true); }

bool NavMeshAgent::Warp(const glm::vec3& point) {
  auto refuse = [&](const std::string& why) {
    Log::Warning(CATEGORY, "NavMeshAgent '" + GetGameObject().Name() + "': " + why);
    return false;
  };
  if (!world_ || !world_->crowd_) return refuse("Warp needs an active agent and a NavMesh");
  unsigned int ref = 0;
  glm::vec3 nearest;
  // The lookup comes before the removal, so a point far from the mesh leaves the agent and its
  // path in place.
  if (!world_->FindNearest(point, world_->searchExtents_, ref, nearest)) {
    return refuse("no NavMesh near the warp point " + Describe(point));
  }
  world_->Remove(*this);
  hasPath_ = false;
  if (!world_->Place(*this, nearest)) return refuse("could not be placed at " + Describe(nearest));
  return true;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  // Pinning again would record a new hold position, so an agent already pinned is left alone.
  if (crowdIndex_ >= 0 && !pinned_) Pin();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  isStopped_ = stopped;
  if (crowdIndex_ < 0) return;
  if (stopped) {
    if (!pinned_) Pin();
  } else if (hasPath_ && pinned_ && !Plan(destination_, false)) {
    hasPath_ = false;
  }
}

// --- crowd step ------------------------------------------------------------------------------

void NavMeshAgent::BeforeCrowdStep() {
  if (!updatePosition_) return;
  const glm::vec3 p = GetTransform().Position();
  const glm::vec3 d = p - lastWritten_;
  if (glm::dot(d, d) <= MOVED_BY_GAME_SQ) return;
  // Moved by game code: the agent follows, keeping where it was going.
  const bool wasOnMesh = crowdIndex_ >= 0;
  const bool hadPath = hasPath_;
  world_->Remove(*this);
  if (!world_->Place(*this, p)) {
    lastWritten_ = p;  // retried only when moved again
    hasPath_ = false;
    // Only the change from on the mesh to off it is reported; an agent that was already off stays
    // quiet.
    if (wasOnMesh) {
      Log::Warning(CATEGORY,
                   "NavMeshAgent '" + GetGameObject().Name() + "' was moved off the NavMesh to " + Describe(p));
    }
    return;
  }
  if (hadPath && !Plan(destination_, false)) hasPath_ = false;
}

void NavMeshAgent::AfterCrowdStep(float dt) {
  dtCrowdAgent* ag = world_->crowd_->getEditableAgent(crowdIndex_);
  if (pinned_) {
    // Other agents can still push one without a target during the crowd's collision pass. The
    // corridor must be reset along with the position, or the two would disagree about which
    // polygon the agent is on.
    if (ag->npos[0] != pinPosition_.x || ag->npos[1] != pinPosition_.y || ag->npos[2] != pinPosition_.z) {
      ag->corridor.reset(pinRef_, &pinPosition_.x);
      dtVcopy(ag->npos, &pinPosition_.x);
    }
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
  } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
    hasPath_ = false;
    Pin();
  } else {
    bool nearGoal = false;
    // Distance is measured only when the corner list reaches the real end: the crowd keeps just a
    // few corners ahead, and a truncated corridor ends short of the goal. Without both tests the
    // agent could stop at an intermediate point.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() == ag->targetRef &&
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      float left = 0;
      glm::vec3 prev = ToVec(ag->npos);
      for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = ToVec(&ag->cornerVerts[i * 3]);
        left += glm::distance(prev, c);
        prev = c;
      }
      // The tolerance takes over when the stopping distance is smaller, so a setting of 0 still
      // lets the agent arrive. With a stopping distance of 1.5, it stops once 1.2 is left.
      if (left <= std::max(stoppingDistance_, ARRIVAL_TOLERANCE)) {
        hasPath_ = false;
        Pin();
      }
      nearGoal = left < 2.f * radius_;  // the crowd's slow-down zone
    }
    // Separation would hold the agent off a goal next to its neighbours: only on the way.
    if (nearGoal != nearGoal_) {
      nearGoal_ = nearGoal;
      PushParams();
    }
  }
  WriteTransform(dt);
}

void NavMeshAgent::WriteTransform(float dt) {
  const dtCrowdAgent* ag = world_->crowd_->getAgent(crowdIndex_);
  Transform& t = GetTransform();
  if (updatePosition_) {
    t.SetPosition(ToVec(ag->npos));
    // Read back from the transform instead of copied from the crowd, so BeforeCrowdStep compares
    // against the value after any rounding.
    lastWritten_ = t.Position();
  }
  if (!updateRotation_ || pinned_) return;
  const glm::vec2 v(ag->vel[0], ag->vel[2]);
  // Below about 1 mm/s the direction is mostly noise, so the current facing is kept.
  if (glm::dot(v, v) < 1e-6f) return;
  const glm::vec3 f = t.Forward();
  const float current = std::atan2(f.x, f.z);
  float delta = std::atan2(v.x, v.y) - current;
  // Wraps the difference to the shorter way round: from 170 to -170 degrees is -340, which becomes
  // +20. At 120 degrees per second and a 0.05 s step, the clamp below then allows 6 of those.
  delta = std::remainder(delta, 2.f * std::numbers::pi_v<float>);
  const float maxStep = glm::radians(angularSpeed_) * dt;
  const float yaw = current + std::clamp(delta, -maxStep, maxStep);
  // Sets a pure yaw, so any pitch or roll on the transform is dropped.
  t.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

// --- state -----------------------------------------------------------------------------------

bool NavMeshAgent::PathPending() const {
  // Plan installs a finished corridor, so these states come from the crowd's own replanning and
  // not from SetDestination.
  if (crowdIndex_ < 0) return false;
  const unsigned char s = world_->crowd_->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::RemainingDistance() const {
  // Zero also means no path, so it does not by itself prove arrival.
  if (!hasPath_ || crowdIndex_ < 0) return 0;
  const dtNavMeshQuery& query = *world_->query_;
  const dtCrowdAgent* ag = world_->crowd_->getAgent(crowdIndex_);
  const glm::vec3 pos = ToVec(ag->npos);
  if (!pinned_) {
    const glm::vec3 target = ToVec(ag->corridor.getTarget());
    float length = StraightLength(query, pos, target, ag->corridor.getPath(), ag->corridor.getPathCount());
    // Applies to a truncated corridor: the unplanned rest is estimated as a straight line, so 40
    // along the corridor plus 25 beyond it gives 65. A partial path has matching polygons and is
    // measured to its own end.
    if (ag->corridor.getLastPoly() != ag->targetRef) length += glm::distance(target, destination_);
    return length;
  }
  // Stopped: the corridor was dropped, so measure a fresh path.
  dtPolyRef path[NavigationWorld::MAX_PATH_POLYGONS];
  int count = 0;
  if (dtStatusFailed(query.findPath(pinRef_, destinationRef_, &pos.x, &destination_.x, world_->filter_.get(), path,
                                    &count, NavigationWorld::MAX_PATH_POLYGONS)) ||
      count == 0) {
    return 0;
  }
  glm::vec3 end = destination_;
  // An unreachable destination is measured to the closest point on the last polygon, matching
  // where Plan would send the agent.
  if (path[count - 1] != destinationRef_) query.closestPointOnPoly(path[count - 1], &destination_.x, &end.x, nullptr);
  return StraightLength(query, pos, end, path, count);
}

glm::vec3 NavMeshAgent::Velocity() const {
  if (crowdIndex_ < 0 || pinned_) return glm::vec3(0.f);
  return ToVec(world_->crowd_->getAgent(crowdIndex_)->vel);
}

glm::vec3 NavMeshAgent::NextPosition() const {
  // In the crowd this is the simulated position, which can differ from the transform when
  // updatePosition_ is off.
  if (crowdIndex_ < 0) return GetTransform().Position();
  return ToVec(world_->crowd_->getAgent(crowdIndex_)->npos);
}

}  // namespace engine

/*
 * Holds the installed navmesh together with the Detour query and crowd that point into it, and
 * keeps the registered agents matched to places in that crowd. Build finds or makes a mesh and
 * passes it to Install, which tears down the query and crowd, sets up new ones through ResetCrowd
 * and puts the agents back through Place. Once Of has bound the world to an engine, the frame hook
 * runs Update, which lets agents prepare, steps the crowd and then hands them the result. An
 * agent's crowdIndex_ and byCrowdIndex_ mirror each other, with -1 meaning off the mesh.
 */
#include "engine/nav/navigation_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/nav/nav_mesh_agent.h"

namespace engine {

// FindNearest passes polygon refs out as plain unsigned ints, so a Detour build with 64-bit refs
// would have them cut short; this stops such a build at compile time.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "agents keep polygon refs as 32-bit ids");

namespace {
constexpr std::string_view CATEGORY = "nav";

// Adaptive sampling patterns per avoidance quality, cheapest first (divisions, rings, depth).
template <class T>
void Append(std::string& out, const T& value) {
  // Makes the raw byte copy legal but does not rule out padding, which is why structs with mixed
  // members are appended one field at a time.
  static_assert(std::is_trivially_copyable_v<T>);
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything a build reads, field by field (no padding bytes), so equal keys mean equal meshes.
std::string SourcesKey(const NavMeshGround& ground, std::span<const NavMeshObstacle> obstacles,
                       const NavMeshBuildSettings& s) {
  std::string key;
  key.reserve(64 + ground.vertices.size() * 12 + ground.indices.size() * 4 + obstacles.size() * 48);
  // Each array is preceded by its length. Without it, the bytes of a last vertex could be read as
  // the first indices, and two different inputs could share a key.
  Append(key, ground.vertices.size());
  for (const glm::vec3& v : ground.vertices) Append(key, v);
  Append(key, ground.indices.size());
  for (int i : ground.indices) Append(key, i);
  Append(key, obstacles.size());
  // Fields the shape does not use go in as well. Two boxes differing only in radius get different
  // keys, which costs a needless build but never returns a wrong mesh.
  for (const NavMeshObstacle& o : obstacles) {
    Append(key, o.shape);
    Append(key, o.center);
    Append(key, o.halfExtents);
    Append(key, o.yawDegrees);
    Append(key, o.radius);
    Append(key, o.height);
  }
  for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                  s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                  s.detailSampleMaxError}) {
    Append(key, f);
  }
  Append(key, s.vertsPerPoly);
  Append(key, s.partition);
  Append(key, s.tileSize);
  return key;
}

struct AvoidancePattern {
  unsigned char divs, rings, depth;
};
constexpr AvoidancePattern AVOIDANCE_PATTERNS[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
}  // namespace

void NavigationWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavigationWorld::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavigationWorld::NavigationWorld()
    : mesh_(std::make_shared<const NavMesh>()),
      filter_(std::make_unique<dtQueryFilter>()),
      byCrowdIndex_(MAX_AGENTS, nullptr) {}

// The new size is stored at once, but the crowd is only rebuilt here if it exists and nobody
// stands in it. Otherwise the running crowd keeps its old places until Install reads the value.
void NavigationWorld::SetCrowdCapacity(int places) {
  places = std::clamp(places, 1, MAX_CROWD_PLACES);
  if (places == crowdCapacity_) return;
  crowdCapacity_ = places;
  if (crowd_ && ActiveAgentCount() == 0) ResetCrowd();
}

// Doubles the places, or takes one more than the registered agents if that is larger, up to
// MAX_CROWD_PLACES: 512 full places become 1024, and 5000 become 8192. Returns false at the limit,
// with nothing changed.
bool NavigationWorld::Grow() {
  const int needed = static_cast<int>(registered_.size()) + 1;
  if (crowdCapacity_ >= MAX_CROWD_PLACES) return false;
  crowdCapacity_ = std::min(MAX_CROWD_PLACES, std::max(2 * crowdCapacity_, needed));
  Log::Warning(CATEGORY, "The crowd is full; it grows to " + std::to_string(crowdCapacity_) +
                             " places and its agents are placed anew");
  // Reinstalling the same mesh rebuilds the crowd at the new size. Every agent's crowdIndex_ may
  // change, so callers must read it again afterwards.
  Install(mesh_);
  return true;
}

NavigationWorld::~NavigationWorld() {
  // The hook's lambda captures this, so it must be gone before the world is.
  if (engine_ && hook_) engine_->RemoveFrameHook(hook_);
  // Agents may outlive the world; clearing their back pointers keeps them from reaching into it
  // later.
  for (NavMeshAgent* agent : registered_) {
    agent->world_ = nullptr;
    agent->crowdIndex_ = -1;
  }
}

NavigationWorld& NavigationWorld::Of(Engine& engine) {
  NavigationWorld& world = engine.Service<NavigationWorld>();
  // Binding happens on first use and only once, so the engine never gets a second hook that would
  // step the crowd twice a frame.
  if (!world.engine_) world.Bind(engine);
  return world;
}

NavigationWorld& NavigationWorld::Current() { return Of(Engine::Current()); }

void NavigationWorld::Bind(Engine& engine) {
  engine_ = &engine;
  hook_ = engine.AddFrameHook(FramePhase::Update, [this] { Update(engine_->GetTime().DeltaTime()); });
}

bool NavigationWorld::Build(const NavMeshGround& ground, std::span<const NavMeshObstacle> obstacles,
                            const NavMeshBuildSettings& settings) {
  std::string key = SourcesKey(ground, obstacles, settings);
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    // Compares the whole key rather than a hash, so a collision cannot install the wrong mesh.
    if (kept_[i].sources != key) continue;
    // The most recent use goes last, so the one left unused longest is dropped first.
    std::rotate(kept_.begin() + static_cast<std::ptrdiff_t>(i), kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                kept_.end());
    ++reusedBuilds_;
    Install(kept_.back().mesh);
    return true;
  }
  auto mesh = std::make_shared<NavMesh>();
  if (!mesh->Build(ground, obstacles, settings)) return false;
  // Only successful builds get here, so a failed one evicts nothing. Dropping an entry does not
  // free a mesh that is still installed, since mesh_ shares ownership.
  if (kept_.size() >= KEPT_MESHES) kept_.erase(kept_.begin());
  kept_.push_back({std::move(key), mesh});
  Install(std::move(mesh));
  return true;
}

void NavigationWorld::SetNavMesh(NavMesh mesh) { Install(std::make_shared<const NavMesh>(std::move(mesh))); }

void NavigationWorld::Install(std::shared_ptr<const NavMesh> mesh) {
  // The crowd and query point into the old mesh: drop them before it goes.
  for (NavMeshAgent* agent : registered_) agent->crowdIndex_ = -1;
  std::fill(byCrowdIndex_.begin(), byCrowdIndex_.end(), nullptr);
  crowd_.reset();
  query_.reset();
  mesh_ = std::move(mesh);
  // Without a built mesh there is no query or crowd. Agents stay registered but lose their path
  // flag, so a later install places them without planning a route.
  if (!mesh_->IsBuilt()) {
    for (NavMeshAgent* agent : registered_) agent->hasPath_ = false;
    return;
  }
  // Room for every agent there is, so that placing them cannot fill the crowd.
  crowdCapacity_ = std::clamp(static_cast<int>(registered_.size()), crowdCapacity_, MAX_CROWD_PLACES);
  ResetCrowd();
  // Keeps Place from calling Grow, which would start another Install in the middle of this loop.
  installing_ = true;
  for (NavMeshAgent* agent : registered_) {
    // Remembered before the flag is cleared, because only agents that were under way get a new
    // path to their old destination.
    const bool hadPath = agent->hasPath_;
    agent->hasPath_ = false;
    agent->lastWritten_ = agent->GetTransform().Position();
    if (!Place(*agent, agent->lastWritten_)) {
      Log::Warning(CATEGORY, "NavMeshAgent '" + agent->GetGameObject().Name() + "' is not close enough to the NavMesh");
      continue;
    }
    if (hadPath) agent->Plan(agent->destination_, false);
  }
  installing_ = false;
}

void NavigationWorld::Clear() { SetNavMesh(NavMesh{}); }

void NavigationWorld::ResetCrowd() {
  byCrowdIndex_.assign(static_cast<std::size_t>(crowdCapacity_), nullptr);
  query_.reset(dtAllocNavMeshQuery());
  crowd_.reset(dtAllocCrowd());
  // The largest agent radius the crowd is set up for: twice the mesh's build radius, but at least
  // 1 m. A build radius of 0.5 gives 1, and 0.8 gives 1.6.
  const float maxRadius = std::max(1.f, 2.f * mesh_->Settings().agentRadius);
  if (!query_ || dtStatusFailed(query_->init(mesh_->Detour(), QUERY_NODES)) || !crowd_ ||
      !crowd_->init(crowdCapacity_, maxRadius, mesh_->Detour())) {
    Log::Error(CATEGORY, "Navigation could not set up its crowd: out of memory");
    // Both are dropped even if only one failed, so the rest of the class can test either pointer:
    // FindNearest then finds nothing and Update does nothing.
    crowd_.reset();
    query_.reset();
    return;
  }
  for (int i = 0; i < static_cast<int>(std::size(AVOIDANCE_PATTERNS)); ++i) {
    // Starts from the crowd's own preset in slot i, so fields not set below keep their values.
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(i);
    p.velBias = 0.5f;
    p.adaptiveDivs = AVOIDANCE_PATTERNS[i].divs;
    p.adaptiveRings = AVOIDANCE_PATTERNS[i].rings;
    p.adaptiveDepth = AVOIDANCE_PATTERNS[i].depth;
    crowd_->setObstacleAvoidanceParams(i, &p);
  }
}

void NavigationWorld::SetSearchExtents(const glm::vec3& halfExtents) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) || !std::isfinite(halfExtents.x) ||
      !std::isfinite(halfExtents.y) || !std::isfinite(halfExtents.z)) {
    Log::Error(CATEGORY, "Navigation search extents must be finite and > 0");
    return;
  }
  searchExtents_ = halfExtents;
}

// Shared lookup behind placement, sampling and paths. On failure ref is 0 and nearest is left
// untouched.
bool NavigationWorld::FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, unsigned int& ref,
                                  glm::vec3& nearest) const {
  ref = 0;
  if (!query_ || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
  float out[3];
  dtPolyRef found = 0;
  // Detour reports success even when no polygon lies in the box, so a zero ref has to be checked
  // separately.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &found, out)) || !found) {
    return false;
  }
  ref = found;
  nearest = {out[0], out[1], out[2]};
  return true;
}

bool NavigationWorld::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& hit) const {
  if (!(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
  unsigned int ref = 0;
  glm::vec3 nearest;
  if (!FindNearest(point, glm::vec3(maxDistance), ref, nearest)) return false;
  // The search volume is a box, so its corners reach further than maxDistance. With maxDistance 2,
  // a point offset by 1.5 in both x and z is about 2.12 away and is refused.
  if (glm::distance(nearest, point) > maxDistance) return false;
  hit = nearest;
  return true;
}

NavMeshPathStatus NavigationWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                                 std::vector<glm::vec3>& corners) const {
  corners.clear();
  unsigned int startRef = 0, endRef = 0;
  glm::vec3 start, end;
  if (!FindNearest(from, searchExtents_, startRef, start) || !FindNearest(to, searchExtents_, endRef, end)) {
    return NavMeshPathStatus::PathInvalid;
  }
  dtPolyRef path[MAX_PATH_POLYGONS];
  int count = 0;
  const dtStatus status =
      query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), path, &count, MAX_PATH_POLYGONS);
  if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
  glm::vec3 goal = end;
  // The path stopped short of the end polygon, so the goal moves to the point of the last reached
  // polygon closest to the end.
  if (path[count - 1] != endRef) query_->closestPointOnPoly(path[count - 1], &end.x, &goal.x, nullptr);
  std::vector<float> points(static_cast<std::size_t>(MAX_PATH_POLYGONS) * 3);
  int n = 0;
  query_->findStraightPath(&start.x, &goal.x, path, count, points.data(), nullptr, nullptr, &n, MAX_PATH_POLYGONS);
  for (int i = 0; i < n; ++i) corners.push_back({points[i * 3], points[i * 3 + 1], points[i * 3 + 2]});
  // A route needing more than MAX_PATH_POLYGONS polygons is cut off at that count and so also
  // reports PathPartial.
  return path[count - 1] == endRef ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

int NavigationWorld::ActiveAgentCount() const {
  return static_cast<int>(std::count_if(registered_.begin(), registered_.end(),
                                        [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

void NavigationWorld::Register(NavMeshAgent& agent) {
  assert(std::find(registered_.begin(), registered_.end(), &agent) == registered_.end());
  // Added before Place, because a full crowd makes Grow place everyone in this list and the new
  // agent must be among them.
  registered_.push_back(&agent);
  agent.world_ = this;
  agent.lastWritten_ = agent.GetTransform().Position();
  // With no crowd yet, the agent waits in the list until Install places it.
  if (!crowd_) return;
  if (!Place(agent, agent.GetTransform().Position())) {
    Log::Warning(CATEGORY, "NavMeshAgent '" + agent.GetGameObject().Name() + "' is not close enough to the NavMesh");
  }
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
  Remove(agent);
  std::erase(registered_, &agent);
  agent.world_ = nullptr;
  agent.hasPath_ = false;
}

// Expects an agent without a crowd place, since it overwrites crowdIndex_ without freeing an old
// one. Install resets the indices first, and Unregister gives the place back.
bool NavigationWorld::Place(NavMeshAgent& agent, const glm::vec3& pos) {
  if (!crowd_) return false;
  unsigned int ref = 0;
  glm::vec3 nearest;
  if (!FindNearest(pos, searchExtents_, ref, nearest)) return false;
  dtCrowdAgentParams params{};
  agent.FillParams(params);
  const int idx = crowd_->addAgent(&nearest.x, &params);
  if (idx < 0) {
    // Growing places every registered agent again, this one included.
    if (!installing_ && Grow()) return agent.crowdIndex_ >= 0;
    Log::Error(CATEGORY, "NavMeshAgent '" + agent.GetGameObject().Name() + "' cannot join the crowd: all " +
                             std::to_string(crowdCapacity_) + " places are taken");
    return false;
  }
  const dtCrowdAgent* ag = crowd_->getAgent(idx);
  // The crowd does its own polygon search when adding. An empty corridor means that search found
  // none, so the place is released again.
  if (!ag->corridor.getFirstPoly()) {
    crowd_->removeAgent(idx);
    return false;
  }
  agent.crowdIndex_ = idx;
  byCrowdIndex_[static_cast<std::size_t>(idx)] = &agent;
  agent.Pin();
  if (agent.updatePosition_) {
    agent.GetTransform().SetPosition(agent.pinPosition_);
  }
  // Read back from the Transform, so it is also right when updatePosition_ is off and the
  // Transform was not moved.
  agent.lastWritten_ = agent.GetTransform().Position();
  return true;
}

void NavigationWorld::Remove(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  if (crowd_) crowd_->removeAgent(agent.crowdIndex_);
  byCrowdIndex_[static_cast<std::size_t>(agent.crowdIndex_)] = nullptr;
  agent.crowdIndex_ = -1;
}

void NavigationWorld::Update(float dt) {
  // The negated test also turns away a NaN time step.
  if (!crowd_ || !(dt > 0)) return;
  for (std::size_t i = 0; i < registered_.size(); ++i) registered_[i]->BeforeCrowdStep();
  crowd_->update(dt, nullptr);
  for (std::size_t i = 0; i < registered_.size(); ++i) {
    // Checked again after the step because agents off the mesh are in the list too and have no
    // crowd state to read.
    if (registered_[i]->crowdIndex_ >= 0) registered_[i]->AfterCrowdStep(dt);
  }
}

}  // namespace engine

#pragma once
// The engine's navigation: the current navmesh, a query object and the DetourCrowd that moves
// every enabled NavMeshAgent. One per Engine (NavigationWorld::Of(engine)).
//
// The crowd steps once per frame in the Update phase, after every component's Update, with the
// scaled frame time: game code sets destinations and stops agents in Update (the zombies' state
// machine), the crowd then moves them, and LateUpdate code (transitions, cameras) and the next
// frame's physics see where they went. With a time scale of 0 nothing moves.
//
// Installing a new navmesh (a map load) re-adds every enabled agent at its position and re-issues
// its destination; clearing it takes every agent off the mesh until the next one.
//
// Build keeps the meshes it built (the last KEPT_MESHES of them): a map loaded again installs the
// mesh built from the same ground, obstacles and settings instead of voxelising them anew. A mesh
// is never changed once built, so the kept one is the same mesh a new build would give.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/nav_mesh.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class Engine;
class NavMeshAgent;

enum class NavMeshPathStatus : std::uint8_t {
  PathComplete = 0,  // reaches the destination
  PathPartial = 1,   // ends at the reachable point closest to it
  PathInvalid = 2,   // no path
};

class NavigationWorld {
 public:
  static constexpr int MAX_AGENTS = 512;  // the crowd's places until told otherwise
  static constexpr int MAX_CROWD_PLACES = 8192;
  static constexpr int MAX_PATH_POLYGONS = 255;  // the crowd's corridor capacity
  static constexpr int QUERY_NODES = 4096;
  static constexpr std::size_t KEPT_MESHES = 32;

  NavigationWorld();
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // The engine's world, stepped by that engine's frames.
  static NavigationWorld& Of(Engine& engine);
  static NavigationWorld& Current();

  // Builds a navmesh, or takes the one kept from an earlier build of the same sources, and
  // installs it; on failure (logged) the current one stays.
  bool Build(const NavMeshGround& ground, std::span<const NavMeshObstacle> obstacles,
             const NavMeshBuildSettings& settings);
  void SetNavMesh(NavMesh mesh);
  void Clear();
  bool HasNavMesh() const { return mesh_->IsBuilt(); }
  const NavMesh& GetNavMesh() const { return *mesh_; }
  // How many builds were answered with a kept mesh.
  int ReusedBuildCount() const { return reusedBuilds_; }

  // How far from a point the mesh is searched for the nearest walkable point (destinations,
  // agent placement, Warp): half sizes of a box around the point.
  const glm::vec3& SearchExtents() const { return searchExtents_; }
  void SetSearchExtents(const glm::vec3& halfExtents);

  // The nearest point on the mesh within maxDistance (horizontally and vertically) of point.
  bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& hit) const;
  // The corner points of the shortest path between two points near the mesh (start and end
  // included), searched within SearchExtents of each.
  NavMeshPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

  // One crowd step; the frame hook calls it with the scaled frame time (benchmarks call it
  // directly). Does nothing for dt <= 0.
  void Update(float dt);

  // Places in the crowd (each costs a little every step, taken or not): the game sizes it to the
  // coming battle. Applied at once while no agent is in the crowd, else at the next navmesh
  // install. A crowd that fills up anyway grows to twice its places, re-adding its agents as an
  // install does (with a warning).
  void SetCrowdCapacity(int places);
  int CrowdCapacity() const { return crowdCapacity_; }

  // Agents enabled in this world, and how many of them stand on the mesh.
  int RegisteredAgentCount() const { return static_cast<int>(registered_.size()); }
  int ActiveAgentCount() const;

 private:
  friend class NavMeshAgent;
  void Bind(Engine& engine);
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  void Install(std::shared_ptr<const NavMesh> mesh);
  void ResetCrowd();
  bool Grow();
  // Adds the agent to the crowd at pos (snapped to the mesh); false if no mesh is near.
  bool Place(NavMeshAgent& agent, const glm::vec3& pos);
  void Remove(NavMeshAgent& agent);
  bool FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, unsigned int& ref, glm::vec3& nearest) const;

  Engine* engine_ = nullptr;
  std::uint64_t hook_ = 0;
  std::shared_ptr<const NavMesh> mesh_;  // never null: an empty mesh when none is installed
  struct KeptMesh {
    std::string sources;  // the build's inputs, byte for byte
    std::shared_ptr<const NavMesh> mesh;
  };
  std::vector<KeptMesh> kept_;  // oldest first
  int reusedBuilds_ = 0;
  struct QueryDeleter { void operator()(dtNavMeshQuery* q) const; };
  struct CrowdDeleter { void operator()(dtCrowd* c) const; };
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::unique_ptr<dtQueryFilter> filter_;
  glm::vec3 searchExtents_{2.f, 4.f, 2.f};
  std::vector<NavMeshAgent*> registered_;  // in enable order; removed on disable
  std::vector<NavMeshAgent*> byCrowdIndex_;
  int crowdCapacity_ = MAX_AGENTS;
  bool installing_ = false;
};

}  // namespace engine

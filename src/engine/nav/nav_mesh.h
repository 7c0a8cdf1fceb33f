#pragma once
// A Detour navigation mesh built with Recast from a map's ground and obstacles. Build either
// replaces the mesh and returns true, or logs why it could not ("NavMesh build failed: ...", log
// category "nav") and returns false with the previous mesh untouched.
#include <memory>
#include <span>

#include <glm/vec3.hpp>

#include "engine/nav/nav_mesh_build_settings.h"
#include "engine/nav/nav_mesh_source.h"

class dtNavMesh;

namespace engine {

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;

  bool Build(const NavMeshGround& ground, std::span<const NavMeshObstacle> obstacles,
             const NavMeshBuildSettings& settings);

  bool IsBuilt() const { return mesh_ != nullptr; }
  const NavMeshBuildSettings& Settings() const { return settings_; }
  int TileCount() const { return tileCount_; }
  int PolygonCount() const { return polygonCount_; }
  // Bounds of the source geometry.
  const glm::vec3& BoundsMin() const { return boundsMin_; }
  const glm::vec3& BoundsMax() const { return boundsMax_; }

  // The Detour mesh, for the navigation world's queries; null until built.
  dtNavMesh* Detour() const { return mesh_.get(); }

 private:
  struct Deleter {
    void operator()(dtNavMesh* mesh) const;
  };
  std::unique_ptr<dtNavMesh, Deleter> mesh_;
  NavMeshBuildSettings settings_;
  int tileCount_ = 0;
  int polygonCount_ = 0;
  glm::vec3 boundsMin_{0.f};
  glm::vec3 boundsMax_{0.f};
};

}  // namespace engine

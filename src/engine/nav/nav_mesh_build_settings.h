#pragma once
// How a navmesh is voxelised and simplified. World units are metres. Defaults suit the game's
// maps: a 100 x 100 m map with twenty obstacles builds in about 80 ms on one core.
#include <cstdint>
#include <string>

namespace engine {

// How walkable cells are grouped into regions before they become polygons.
enum class NavMeshPartition : std::uint8_t {
  Watershed = 0,  // best polygons, slowest
  Monotone = 1,   // fastest, long thin polygons
  Layers = 2,     // in between
};

struct NavMeshBuildSettings {
  float cellSize = 0.2f;    // voxel width on the ground plane
  float cellHeight = 0.1f;  // voxel height
  float agentRadius = 0.5f;     // walkable area is kept this far from walls and obstacles
  float agentHeight = 2.0f;     // minimum clearance under overhangs
  float agentMaxClimb = 0.4f;   // steps up to this height are walkable
  float agentMaxSlope = 45.0f;  // degrees, [0, 90)
  float regionMinSize = 8.0f;     // islands smaller than this many cells (side) are dropped
  float regionMergeSize = 20.0f;  // regions smaller than this many cells (side) are merged
  float edgeMaxLength = 12.0f;    // metres; 0 = unlimited
  float edgeMaxError = 1.3f;      // cells a simplified edge may deviate from the voxel outline
  int vertsPerPoly = 6;           // 3..6
  float detailSampleDistance = 6.0f;  // cells; below 0.9 the detail mesh follows the polygons only
  float detailSampleMaxError = 1.0f;  // cell heights
  NavMeshPartition partition = NavMeshPartition::Watershed;
  // Cells per tile side (128 = 25.6 m tiles), or 0 for the whole map as one tile. Both build a
  // 100 m map equally fast; tiles have no vertex limit, so long maps build too.
  int tileSize = 128;

  // Empty when the settings are usable, otherwise the first problem found.
  std::string Validate() const;
};

}  // namespace engine

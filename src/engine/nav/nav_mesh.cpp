/*
 * Turns ground triangles and obstacles into a Detour navigation mesh through Recast's voxel
 * pipeline. Build validates the settings, PrepareSource checks and bounds the input once into a
 * Source, and BuildTile reads that Source for each tile to rasterise, stamp obstacles, filter,
 * erode, split into regions, trace contours, form polygons and pack. The packed data goes into a
 * dtNavMesh as one tile or as a grid of tiles. Errors travel up as text and end in one log line,
 * and the members change only after full success, so a failed rebuild keeps the previous mesh.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/log.h"

namespace engine {

namespace {

constexpr std::string_view CATEGORY = "nav";
constexpr unsigned short WALK_FLAG = 1;  // every walkable polygon; the query filters include it
// A single tile's grid above this many cells is a mistake (gigabytes of voxels), not a map.
constexpr long long MAX_SINGLE_TILE_CELLS = 4096LL * 4096LL;

// Routes Recast's own error messages into the build's failure text.
class BuildContext : public rcContext {
 public:
  // The base argument switches on logging and timers together. Logging has to stay on for doLog to
  // be called, so only the timers are switched off again.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // Warnings and progress messages are dropped. Build shares one context between its tiles, so
    // errors collects text from the whole run.
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<std::size_t>(len));
  }
};

// Recast objects come from Recast's own allocator, so each needs its matching rcFree call. Holding
// them in unique_ptr with these deleters covers the early returns in BuildTile.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Everything a tile build reads, prepared once per Build.
struct Source {
  std::vector<float> verts;  // ground vertices, xyz
  std::vector<int> tris;     // ground triangles, wound upwards
  // One area id per triangle, in the order of tris: walkable when the slope suits the agent,
  // RC_NULL_AREA otherwise.
  std::vector<unsigned char> areas;
  struct Column {
    std::vector<glm::vec3> outline;  // obstacle footprint grown for conservative cell coverage
    float bottom, top;
  };
  std::vector<Column> obstacles;
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tests in the xz plane whether the point lies on one side of all edges, so either winding works
// but the polygon must be convex. For the square (0,0), (2,0), (2,2), (0,2), the point (1,1) gives
// 2 at every edge and is inside, while (3,1) gives 2 and then -2 and is outside. A point on an
// edge gives 0 there and counts as inside.
bool InsideConvex(const std::vector<glm::vec3>& poly, float x, float z) {
  bool anyPositive = false, anyNegative = false;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3& a = poly[i];
    const glm::vec3& b = poly[(i + 1) % n];
    const float cross = (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
    anyPositive |= cross > 0;
    anyNegative |= cross < 0;
    if (anyPositive && anyNegative) return false;
  }
  return true;
}

// Fills the columns under each obstacle with a solid, non-walkable span, so the cells around it
// become a wall that erosion keeps the agent radius away from. The span reaches at least one
// climb above any walkable surface it covers, so even a flat obstacle cannot be stepped onto.
void AddObstacleColumns(rcContext& ctx, const Source& src, rcHeightfield& hf, int climbVox) {
  const float cs = hf.cs, ch = hf.ch;
  for (const auto& col : src.obstacles) {
    // The bounding box narrows the cells to test. It starts from the first corner, so an outline
    // needs at least one point.
    float minX = col.outline[0].x, maxX = minX, minZ = col.outline[0].z, maxZ = minZ;
    for (const auto& p : col.outline) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // An obstacle wholly outside this grid ends up with a first cell beyond the last one, so the
    // loops below do nothing. That is how a tile ignores obstacles that belong to other tiles.
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((maxX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((maxZ - hf.bmin[2]) / cs)));
    const int bottom =
        std::clamp(static_cast<int>(std::floor((col.bottom - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
    // Heights count voxels above the grid floor. The lower bound of bottom + 1 gives a flat
    // obstacle some thickness: with ch 0.25 and both ends 1.0 above the floor, bottom is 4 and top
    // becomes 5. Keeping bottom one below the limit ensures that this clamp has a valid range.
    const int top0 =
        std::clamp(static_cast<int>(std::ceil((col.top - hf.bmin[1]) / ch)), bottom + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
        const float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
        if (!InsideConvex(col.outline, cx, cz)) continue;
        int top = top0;
        for (const rcSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
          const int surface = static_cast<int>(s->smax);
          // With climbVox 2, bottom 10, top 11 and ground at 10, the top rises to 13, which is 3
          // voxels above the ground and out of reach. The growing top is used in the test, so a
          // higher surface that comes within reach lifts the column again.
          if (s->area != RC_NULL_AREA && surface >= bottom - climbVox && surface <= top + climbVox) {
            top = std::max(top, surface + climbVox + 1);
          }
        }
        top = std::min(top, RC_SPAN_MAX_HEIGHT);
        // When spans merge with tops no more than climbVox apart, rcAddSpan keeps the higher area
        // id, which would make the column walkable like the ground. The raised top keeps it
        // RC_NULL_AREA.
        rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top),
                  RC_NULL_AREA, climbVox);
      }
    }
  }
}

struct TileResult {
  unsigned char* data = nullptr;  // dtAlloc'ed, owned by the caller
  int size = 0;
  int polygons = 0;
};

// Runs the Recast pipeline over one tile (or the whole map) and packs it for Detour. A tile with
// no walkable area yields no data and no error.
bool BuildTile(BuildContext& ctx, const Source& src, const NavMeshBuildSettings& s, const float* tileMin,
               const float* tileMax, int tileX, int tileZ, bool tiled, TileResult& out, std::string& error) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so rounding never favours the agent. At
  // cellHeight 0.3 a height of 2.0 becomes 7 voxels and a climb of 0.5 becomes 1; at cellSize 0.25
  // a radius of 0.6 becomes 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are given as the side of a square in cells, while Recast wants an area: a side of
  // 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // The setting is in cells, so 6 at cellSize 0.25 means a sample every 1.5 units. Anything below
  // 0.9 becomes 0, which turns the extra height sampling off.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  if (tiled) {
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;  // neighbours' geometry so tile edges erode alike
    // With tileSize 64 and a radius of 3 cells the border is 6, so the grid is 76 cells wide. The
    // bounds below must widen by the same 6 cells per side, or cells and world positions would no
    // longer match. The region builders receive borderSize to keep the border out of the polygons.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;
  } else {
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "could not allocate the heightfield";
    return false;
  }
  const int nverts = static_cast<int>(src.verts.size() / 3);
  const int ntris = static_cast<int>(src.tris.size() / 3);
  if (!rcRasterizeTriangles(&ctx, src.verts.data(), nverts, src.tris.data(), src.areas.data(), ntris, *hf,
                            cfg.walkableClimb)) {
    error = "could not rasterise the ground";
    return false;
  }
  // Must follow the rasterising, because it reads the ground spans to set column heights. It must
  // also precede the filters, so that ledges and headroom are judged with the obstacles in place.
  // The first filter can turn a blocked span walkable if it lies within one climb of walkable
  // ground below, which the extra voxel on each column rules out.
  AddObstacleColumns(ctx, src, *hf, cfg.walkableClimb);
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    error = "could not build the compact heightfield";
    return false;
  }
  // The compact form replaces the spans, so their memory is released before the later stages
  // allocate theirs.
  hf.reset();
  // Erosion comes before the regions, so that regions and contours follow the area where the
  // agent's centre may stand. A radius of 0 leaves nothing to erode.
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = "could not erode the walkable area";
    return false;
  }
  bool regions = false;
  // Watershed is the one choice that needs the distance field first. Layers takes no merge area,
  // so regionMergeSize has no effect on it. A value outside these cases leaves regions false and
  // is reported as a failure.
  switch (s.partition) {
    case NavMeshPartition::Watershed:
      regions = rcBuildDistanceField(&ctx, *chf) &&
                rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavMeshPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavMeshPartition::Layers:
      regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!regions) {
    error = "could not build regions";
    return false;
  }
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "could not build contours";
    return false;
  }
  // An empty tile counts as success with out.data still null, which is how the caller tells it
  // from an error.
  if (cset->nconts == 0) return true;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error = "could not build polygons";
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "could not build the detail mesh";
    return false;
  }
  if (pmesh->npolys == 0) return true;
  // Polygons refer to vertices by 16-bit index and 0xffff is reserved. Checking here gives the
  // user a hint about tiling instead of the general packing error.
  if (pmesh->nverts >= 0xffff) {
    error = "too many vertices for one tile (use a tiled build: tileSize > 0)";
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    // A polygon with flags 0 shares no bit with a filter's include mask, so Detour queries pass
    // over it.
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three stay in world units, unlike the voxel counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tileX;
  // Detour names its second tile axis y, which is z in this world.
  params.tileY = tileZ;
  params.tileLayer = 0;
  // The packed vertices are offsets from the polygon mesh's own bounds. Those in cfg would be
  // wrong for a tiled build, since they still include the border.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    error = "could not pack the Detour tile";
    return false;
  }
  out.polygons = pmesh->npolys;
  return true;
}

// Returns an empty string on success, otherwise the reason. It fills src as it goes, so after a
// failure src may be half filled and must be discarded, as Build does.
std::string PrepareSource(rcContext& ctx, const NavMeshGround& ground, std::span<const NavMeshObstacle> obstacles,
                          const NavMeshBuildSettings& s, Source& src, glm::vec3& bmin, glm::vec3& bmax) {
  if (ground.vertices.empty() || ground.indices.empty()) return "the ground has no triangles";
  if (ground.indices.size() % 3 != 0) return "the ground index count is not a multiple of 3";
  for (const auto& v : ground.vertices) {
    if (!Finite(v)) return "a ground vertex is not finite";
  }
  const int nverts = static_cast<int>(ground.vertices.size());
  src.verts.reserve(ground.vertices.size() * 3);
  for (const auto& v : ground.vertices) src.verts.insert(src.verts.end(), {v.x, v.y, v.z});
  // The bounds start inside out, so the first kept triangle sets both ends.
  bmin = glm::vec3(std::numeric_limits<float>::max());
  bmax = glm::vec3(std::numeric_limits<float>::lowest());
  for (std::size_t t = 0; t < ground.indices.size(); t += 3) {
    int a = ground.indices[t], b = ground.indices[t + 1], c = ground.indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nverts || b >= nverts || c >= nverts) {
      return "ground triangle " + std::to_string(t / 3) + " has an index out of range";
    }
    const glm::vec3& va = ground.vertices[static_cast<std::size_t>(a)];
    const glm::vec3& vb = ground.vertices[static_cast<std::size_t>(b)];
    const glm::vec3& vc = ground.vertices[static_cast<std::size_t>(c)];
    // Recast takes cross(b - a, c - a) as the triangle's up side.
    const glm::vec3 n = glm::cross(vb - va, vc - va);
    // The length of n is twice the area, so this skips triangles below about 0.0000005 square
    // units.
    if (glm::dot(n, n) < 1e-12f) continue;  // zero area: contributes nothing
    // Swapping two corners reverses the normal, so ground of either winding is accepted. For
    // (0,0,0), (1,0,0), (0,0,1) the normal is (0,-1,0), and the swap turns it upwards.
    if (n.y < 0) std::swap(b, c);
    src.tris.insert(src.tris.end(), {a, b, c});
    // Taken from kept triangles alone, so a vertex that no such triangle uses cannot enlarge the
    // grid.
    for (const glm::vec3* v : {&va, &vb, &vc}) {
      bmin = glm::min(bmin, *v);
      bmax = glm::max(bmax, *v);
    }
  }
  if (src.tris.empty()) return "every ground triangle has zero area";
  if (bmax.x - bmin.x < s.cellSize || bmax.z - bmin.z < s.cellSize) return "the ground is smaller than one cell";
  // rcMarkWalkableTriangles sets just the triangles within the slope limit and leaves the others
  // as they are, so all have to start as not walkable.
  src.areas.assign(src.tris.size() / 3, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, src.verts.data(), nverts, src.tris.data(),
                          static_cast<int>(src.areas.size()), src.areas.data());

  // Obstacles are grown before voxelising so the walkable edge stays a full agent radius away:
  // contour simplification cuts corners by up to ~1.3 cells and the erosion's chamfer distance
  // falls short of the true distance by up to ~8% of the radius on slanted edges.
  const float padding = 1.5f * s.cellSize + 0.08f * s.agentRadius;
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    const std::string problem = obstacles[i].Validate();
    if (!problem.empty()) return "obstacle " + std::to_string(i) + ": " + problem;
    // At cellSize 0.25 and agentRadius 0.5 the footprint grows by 0.375 + 0.04 = 0.415 units.
    src.obstacles.push_back({obstacles[i].Footprint(padding), obstacles[i].Bottom(), obstacles[i].Top()});
    // Obstacles extend the bounds in height but not in x or z, where parts beyond the ground are
    // clipped to the grid.
    bmin.y = std::min(bmin.y, obstacles[i].Bottom());
    bmax.y = std::max(bmax.y, obstacles[i].Top());
  }
  // Leaves one agent height of room inside the grid above the highest point.
  bmax.y += s.agentHeight;
  return {};
}

}  // namespace

// The counterpart of dtAllocNavMesh. It also frees the data of tiles that were added with
// DT_TILE_FREE_DATA.
void NavMesh::Deleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

bool NavMesh::Build(const NavMeshGround& ground, std::span<const NavMeshObstacle> obstacles,
                    const NavMeshBuildSettings& settings) {
  auto fail = [](const std::string& why) {
    Log::Error(CATEGORY, "NavMesh build failed: " + why);
    return false;
  };
  if (std::string problem = settings.Validate(); !problem.empty()) return fail(problem);
  BuildContext ctx;
  Source src;
  glm::vec3 bmin, bmax;
  if (std::string problem = PrepareSource(ctx, ground, obstacles, settings, src, bmin, bmax); !problem.empty()) {
    return fail(problem);
  }

  std::unique_ptr<dtNavMesh, Deleter> mesh(dtAllocNavMesh());
  if (!mesh) return fail("out of memory");
  int tiles = 0, polygons = 0;
  std::string error;
  // Recast and Detour take plain float arrays, and the x, y and z of a glm::vec3 lie next to each
  // other, so the address of x serves as one.
  const float* lo = &bmin.x;
  const float* hi = &bmax.x;

  if (settings.tileSize == 0) {
    int w = 0, h = 0;
    rcCalcGridSize(lo, hi, settings.cellSize, &w, &h);
    // Widened before multiplying, because the product can pass the int range: 50000 x 50000 is
    // 2500000000 cells. The check comes before BuildTile allocates a grid of that size.
    if (static_cast<long long>(w) * h > MAX_SINGLE_TILE_CELLS) {
      return fail("the map is " + std::to_string(w) + " x " + std::to_string(h) +
                  " cells, too large for one tile (use a tiled build: tileSize > 0)");
    }
    TileResult tile;
    if (!BuildTile(ctx, src, settings, lo, hi, 0, 0, false, tile, error)) {
      return fail(ctx.errors.empty() ? error : error + " (" + ctx.errors + ")");
    }
    if (!tile.data) return fail("no walkable area (check the ground, the obstacles and the agent size)");
    // With DT_TILE_FREE_DATA the mesh takes ownership of the block, but only if the call succeeds.
    // After a failure the block still belongs to this function and has to be freed here.
    if (dtStatusFailed(mesh->init(tile.data, tile.size, DT_TILE_FREE_DATA))) {
      dtFree(tile.data);
      return fail("Detour rejected the mesh");
    }
    tiles = 1;
    polygons = tile.polygons;
  } else {
    const float tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
    const int tilesX = static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWidth));
    const int tilesZ = static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWidth));
    // Rounded up to a power of two because tile and polygon numbers share 22 bits of a Detour
    // reference. A grid of 5 x 3 gives 15, rounded to 16, so 4 bits go to tiles and 18 to
    // polygons, allowing 262144 per tile. At the limit of 14 tile bits, 256 polygons per tile
    // remain.
    const unsigned tileCount = std::bit_ceil(static_cast<unsigned>(std::max(1, tilesX * tilesZ)));
    const int tileBits = std::countr_zero(tileCount);
    if (tileBits > 14) return fail("too many tiles (" + std::to_string(tilesX * tilesZ) + "): use a larger tileSize");
    dtNavMeshParams params{};
    rcVcopy(params.orig, lo);
    params.tileWidth = tileWidth;
    params.tileHeight = tileWidth;
    params.maxTiles = static_cast<int>(tileCount);
    params.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(mesh->init(&params))) return fail("Detour rejected the tiled mesh parameters");
    for (int tz = 0; tz < tilesZ; ++tz) {
      for (int tx = 0; tx < tilesX; ++tx) {
        // Computed from the index instead of adding tileWidth repeatedly, so rounding errors do
        // not build up across the map.
        const float x0 = bmin.x + static_cast<float>(tx) * tileWidth;
        const float z0 = bmin.z + static_cast<float>(tz) * tileWidth;
        const float tmin[3] = {x0, bmin.y, z0};
        // The last row and column may reach past the ground: a width of 10 with tiles of 4 takes 3
        // tiles and ends at 12. BuildTile adds the border itself, so these are the bare tile
        // bounds.
        const float tmax[3] = {x0 + tileWidth, bmax.y, z0 + tileWidth};
        TileResult tile;
        // One failed tile abandons the whole build, and the local mesh releases the tiles added so
        // far.
        if (!BuildTile(ctx, src, settings, tmin, tmax, tx, tz, true, tile, error)) {
          return fail("tile " + std::to_string(tx) + "," + std::to_string(tz) + ": " +
                      (ctx.errors.empty() ? error : error + " (" + ctx.errors + ")"));
        }
        // A tile without walkable ground is left as a gap in the grid. It is an error only if no
        // tile has data, which is checked after the loops.
        if (!tile.data) continue;
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
          dtFree(tile.data);
          return fail("Detour rejected tile " + std::to_string(tx) + "," + std::to_string(tz));
        }
        ++tiles;
        polygons += tile.polygons;
      }
    }
    if (tiles == 0) return fail("no walkable area (check the ground, the obstacles and the agent size)");
  }

  // Nothing can fail from here on. The move frees the previous mesh, so pointers into it become
  // invalid.
  mesh_ = std::move(mesh);
  settings_ = settings;
  // Counts the tiles that hold data, which can be fewer than the grid has places.
  tileCount_ = tiles;
  polygonCount_ = polygons;
  // These are the bounds used for building: the height includes the obstacles, and the top has the
  // extra agent height.
  boundsMin_ = bmin;
  boundsMax_ = bmax;
  return true;
}

}  // namespace engine

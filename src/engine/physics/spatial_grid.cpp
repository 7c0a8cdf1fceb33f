/*
 * Lists a collider in one bucket per cell of its range and edits those entries as it moves or
 * goes. Remove and Update find entries through the range they are given, so it must be the one
 * used at Insert; a changed range needs Remove, then Insert.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpatialGrid::SpatialGrid(float cellSize)
    : cellSize_(cellSize), inverseCell_(1.f / cellSize), buckets_(static_cast<std::size_t>(DIM) * DIM) {}

// A range 33 cells wide fails on width (DIM / 2 is 32); one of 20 by 20 fails on area, 400 against
// 256.
bool SpatialGrid::IsOversized(const CellRange& r) const {
  const std::int64_t nx = std::int64_t{r.x1} - r.x0 + 1;
  const std::int64_t nz = std::int64_t{r.z1} - r.z0 + 1;
  return nx > DIM / 2 || nz > DIM / 2 || nx * nz > MAX_CELLS;
}

void SpatialGrid::Insert(std::uint32_t slot, const CellRange& r, const Bounds& b) {
  const GridItem item{slot, r.x0, r.z0, b.min.x, b.min.z, b.max.x, b.max.z};
  ForEachBucketMutable(r, [&item](std::vector<GridItem>& bucket) {
    // Room for a crowd at once, so that units milling about do not keep growing their cells.
    if (bucket.capacity() == 0) bucket.reserve(INITIAL_BUCKET_CAPACITY);
    bucket.push_back(item);
  });
}

void SpatialGrid::Remove(std::uint32_t slot, const CellRange& r) {
  ForEachBucketMutable(r, [slot](std::vector<GridItem>& bucket) {
    auto it = std::find_if(bucket.begin(), bucket.end(), [slot](const GridItem& g) { return g.slot == slot; });
    if (it == bucket.end()) return;
    *it = bucket.back();
    // The last item has filled the gap, as order within a bucket carries no meaning.
    bucket.pop_back();
  });
}

void SpatialGrid::Update(std::uint32_t slot, const CellRange& r, const Bounds& b) {
  ForEachBucketMutable(r, [&](std::vector<GridItem>& bucket) {
    for (GridItem& g : bucket) {
      if (g.slot != slot) continue;
      g.minX = b.min.x;
      g.minZ = b.min.z;
      g.maxX = b.max.x;
      g.maxZ = b.max.z;
      return;
    }
  });
}

void SpatialGrid::Clear() {
  for (auto& b : buckets_) b.clear();
}

std::size_t SpatialGrid::ReservedBytes() const {
  std::size_t n = buckets_.capacity() * sizeof(buckets_[0]);
  for (const auto& b : buckets_) n += b.capacity() * sizeof(GridItem);
  return n;
}

}  // namespace engine

#pragma once
// The broad phase: a uniform grid of square cells on the ground plane (X and Z; the battle is
// flat, so height only matters in the exact tests). Cells map onto a fixed table of
// DIM x DIM buckets by wrapping their coordinates, so the world needs no bounds and a bucket
// may hold entries of cells DIM cells apart (the exact tests sort those out). Each bucket lists
// the colliders whose bounds touch one of its cells, with their ground bounds inline so that a
// query rejects most of them without touching anything else. A collider too large for the table
// (wider than half of it, or over MAX_CELLS cells) is not listed in the grid: the world keeps it
// apart and tests it in every query.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/geometry.h"

namespace engine {

struct CellRange {
  std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
  bool Empty() const { return x1 < x0 || z1 < z0; }
  bool operator==(const CellRange&) const = default;
};

struct GridItem {
  std::uint32_t slot;
  std::int32_t x0, z0;  // the first cell it is listed in, so that a query reports it once
  float minX, minZ, maxX, maxZ;
};

class SpatialGrid {
 public:
  static constexpr int DIM_BITS = 6;
  static constexpr int DIM = 1 << DIM_BITS;
  static constexpr std::int64_t MAX_CELLS = 256;
  static constexpr std::size_t INITIAL_BUCKET_CAPACITY = 32;

  explicit SpatialGrid(float cellSize);

  float CellSize() const { return cellSize_; }
  // Cell coordinate of a world coordinate, clamped far out so that it stays an int.
  std::int32_t CellOf(float v) const {
    constexpr float LIMIT = 1 << 29;
    float c = std::floor(v * inverseCell_);
    if (!(c >= -LIMIT)) c = -LIMIT;  // also catches NaN
    if (c > LIMIT) c = LIMIT;
    return static_cast<std::int32_t>(c);
  }
  CellRange RangeOf(const Bounds& b) const {
    return {CellOf(b.min.x), CellOf(b.min.z), CellOf(b.max.x), CellOf(b.max.z)};
  }
  bool IsOversized(const CellRange& r) const;

  void Insert(std::uint32_t slot, const CellRange& r, const Bounds& b);
  void Remove(std::uint32_t slot, const CellRange& r);
  // New bounds within the same cells.
  void Update(std::uint32_t slot, const CellRange& r, const Bounds& b);
  void Clear();

  const std::vector<GridItem>& Bucket(std::int64_t cx, std::int64_t cz) const { return buckets_[Index(cx, cz)]; }

  // Calls f(slot) once for every listed collider whose ground bounds overlap the query's (in no
  // particular order). False, without calls, when the query spans more cells than the table has:
  // the caller then has to look at everything.
  template <class F>
  bool ForEachOverlapping(const Bounds& q, F&& f) const {
    const CellRange r = RangeOf(q);
    if (std::int64_t{r.x1} - r.x0 >= DIM || std::int64_t{r.z1} - r.z0 >= DIM) return false;
    for (std::int32_t cz = r.z0; cz <= r.z1; ++cz) {
      for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) {
        for (const GridItem& it : buckets_[Index(cx, cz)]) {
          if (it.maxX < q.min.x || it.minX > q.max.x || it.maxZ < q.min.z || it.minZ > q.max.z) continue;
          // Listed in every cell it touches: report it from the first one the query shares.
          if (std::max(it.x0, r.x0) != cx || std::max(it.z0, r.z0) != cz) continue;
          f(it.slot);
        }
      }
    }
    return true;
  }

  // The same, collected into `out` (grown when needed, never shrunk) without a branch per item;
  // returns the count, or -1 when the query is too wide for the table.
  std::ptrdiff_t CollectOverlapping(const Bounds& q, std::vector<std::uint32_t>& out) const {
    const CellRange r = RangeOf(q);
    if (std::int64_t{r.x1} - r.x0 >= DIM || std::int64_t{r.z1} - r.z0 >= DIM) return -1;
    std::size_t need = 0;
    for (std::int32_t cz = r.z0; cz <= r.z1; ++cz) {
      for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) need += buckets_[Index(cx, cz)].size();
    }
    if (out.size() < need) out.resize(need);
    std::uint32_t* w = out.data();
    std::size_t n = 0;
    for (std::int32_t cz = r.z0; cz <= r.z1; ++cz) {
      for (std::int32_t cx = r.x0; cx <= r.x1; ++cx) {
        for (const GridItem& it : buckets_[Index(cx, cz)]) {
          const bool keep = (it.maxX >= q.min.x) & (it.minX <= q.max.x) & (it.maxZ >= q.min.z) & (it.minZ <= q.max.z) &
                            (std::max(it.x0, r.x0) == cx) & (std::max(it.z0, r.z0) == cz);
          w[n] = it.slot;
          n += keep ? 1u : 0u;
        }
      }
    }
    return static_cast<std::ptrdiff_t>(n);
  }

  std::size_t ReservedBytes() const;

 private:
  template <class F>
  void ForEachBucketMutable(const CellRange& r, F&& f) {
    if (r.Empty()) return;
    const std::int64_t nx = std::min<std::int64_t>(std::int64_t{r.x1} - r.x0 + 1, DIM);
    const std::int64_t nz = std::min<std::int64_t>(std::int64_t{r.z1} - r.z0 + 1, DIM);
    for (std::int64_t z = 0; z < nz; ++z) {
      for (std::int64_t x = 0; x < nx; ++x) f(buckets_[Index(r.x0 + x, r.z0 + z)]);
    }
  }
  static std::size_t Index(std::int64_t cx, std::int64_t cz) {
    const auto m = static_cast<std::uint64_t>(DIM - 1);
    return static_cast<std::size_t>((static_cast<std::uint64_t>(cx) & m) |
                                    ((static_cast<std::uint64_t>(cz) & m) << DIM_BITS));
  }

  float cellSize_;
  float inverseCell_;
  std::vector<std::vector<GridItem>> buckets_;
};

}  // namespace engine

/*
 * Keeps registered colliders in parallel tables that share one slot index, lists them in ground
 * grids, one per layer, and answers overlap and ray queries from these. Register takes a slot,
 * SyncEntry recomputes its world shape and bounds, and Place lists it in a grid or among the
 * oversized ones. A query first brings transforms (when autoSync_ is set) and layer bits up to
 * date, then gathers candidates, runs the exact shape tests and orders the hits. The scratch
 * vectors are members reused by the next query, so nothing may hold on to them.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Added on every side of the bounds when a collider is listed. Bounds of 0..1 on an axis are
// listed as -0.4..1.4, so a move to 0.3..1.3 leaves the grid untouched.
constexpr float LISTING_MARGIN = 0.4f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Layer 7 gives 128. A layer outside 0-31 gives no bit at all, which also keeps the shift within
// the width of the type.
std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? std::uint32_t{1} << layer : 0u; }

void ReportBadQuery() {
  Log::Error("physics", "Physics query ignored: a position, direction or size is not a number, or a size is negative");
}

// Climbs from the collider's own object through its parents, so the nearest body wins. A body that
// is not in the world is passed over and the search goes on above it.
Rigidbody* FindBody(const Collider& c) {
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (const auto& comp : t->GetGameObject().Components()) {
      auto* body = dynamic_cast<Rigidbody*>(comp.get());
      if (body && body->InWorld()) return body;
    }
  }
  return nullptr;
}

// Clips the ray o + d t, t in [t0, t1], to a box; false when it misses.
bool ClipRay(const Bounds& b, const glm::vec3& o, const glm::vec3& d, float& t0, float& t1) {
  for (int i = 0; i < 3; ++i) {
    // Dividing by a component this small would blow up. Such a ray runs parallel to the two faces,
    // so it can only pass if its origin already lies between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
      continue;
    }
    float ta = (b.min[i] - o[i]) / d[i];
    float tb = (b.max[i] - o[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    // The interval shrinks to what all axes have in common. With o = -5, d = 1 and a box from 0 to
    // 2, this axis allows t from 5 to 7; an empty remainder is a miss.
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

// With no current engine the world stays unbound, without a fixed-step hook, until Of binds it.
PhysicsWorld::PhysicsWorld() {
  if (Engine* e = Engine::CurrentOrNull()) Bind(*e);
}

// The hook captures `this`, so it has to go first. Colliders that outlive the world are marked as
// unregistered, so they keep no pointer to it.
PhysicsWorld::~PhysicsWorld() {
  if (engine_ && hookId_) engine_->RemoveFrameHook(hookId_);
  for (Entry& e : entries_) {
    if (!e.collider) continue;
    e.collider->world_ = nullptr;
    e.collider->slot_ = -1;
  }
}

// The constructor binds to whichever engine was current at that moment, which need not be the one
// asked for, so the binding is corrected here.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  PhysicsWorld& w = engine.Service<PhysicsWorld>();
  if (w.engine_ != &engine) w.Bind(engine);
  return w;
}

PhysicsWorld& PhysicsWorld::Current() {
  // Queries come by the hundred per frame: remember the last engine's world by its serial, which
  // no other engine ever has, instead of looking the service up each time.
  static std::uint64_t cachedSerial = 0;
  static PhysicsWorld* cachedWorld = nullptr;
  Engine& engine = Engine::Current();
  if (engine.Serial() != cachedSerial || !cachedWorld) {
    cachedWorld = &Of(engine);
    cachedSerial = engine.Serial();
  }
  return *cachedWorld;
}

// The hook on the previous engine is removed before the new one is added, so only one engine
// drives Simulate.
void PhysicsWorld::Bind(Engine& engine) {
  if (engine_ && hookId_) engine_->RemoveFrameHook(hookId_);
  engine_ = &engine;
  hookId_ = engine.AddFrameHook(
      FramePhase::FixedStep, [this] { Simulate(); }, FIXED_STEP_HOOK_ORDER);
}

void PhysicsWorld::SetCellSize(float cellSize) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(cellSize > 0.f) || !std::isfinite(cellSize)) {
    Log::Error("physics", "Physics grid cell size must be a positive number, got " + std::to_string(cellSize));
    return;
  }
  cellSize_ = cellSize;
  // Cell ranges computed with the old size mean nothing in the new grids, so all grids are dropped
  // and each collider is placed again. The flags are cleared before Place, which would otherwise
  // take the old listing as still good and return early.
  for (auto& g : grids_) g.reset();
  oversized_.clear();
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
    Entry& e = entries_[slot];
    e.inGrid = false;
    e.oversized = false;
    if (e.collider) Place(slot, hot_[slot].bounds);
  }
}

// --- registry ------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.slot_ >= 0) return;
  c.world_ = this;
  // The id is handed out once and survives disabling, while the slot may differ at each
  // registration. Query order therefore follows the id and not the slot.
  if (c.physicsId_ == 0) c.physicsId_ = nextId_++;
  std::uint32_t slot;
  // A freed slot is reused before the tables grow. When they do grow, all four grow together,
  // because one index addresses them all.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    hot_.emplace_back();
    probes_.emplace_back();
    layerBits_.emplace_back();
  }
  c.body_ = FindBody(c);
  Entry& e = entries_[slot];
  // A reused slot still carries its former owner's flags, sweep and listing, so it starts again
  // from defaults.
  e = Entry{};
  e.collider = &c;
  e.body = c.body_;
  e.id = c.physicsId_;
  e.trigger = c.isTrigger_;
  Probe& p = probes_[slot];
  p.object = &c.GetGameObject();
  p.id = e.id;
  p.type = c.type_;
  p.trigger = e.trigger;
  layerBits_[slot] = LayerBit(c.GetGameObject().Layer());
  c.slot_ = static_cast<std::int32_t>(slot);
  ++liveCount_;
  // Comes last: it reads the collider and body from the entry, and Place picks the grid from the
  // layer bit set above.
  SyncEntry(slot);
}

// Leaves the grids and gives up the slot before any callback runs, so queries made from an exit
// call no longer find the collider and a nested Unregister returns at the first check. With
// `notify` false, neither side of its contacts hears an exit.
void PhysicsWorld::Unregister(Collider& c, bool notify) {
  if (c.slot_ < 0) return;
  const auto slot = static_cast<std::uint32_t>(c.slot_);
  Unplace(slot);
  entries_[slot].collider = nullptr;
  entries_[slot].body = nullptr;
  probes_[slot] = Probe{};
  layerBits_[slot] = 0;
  c.slot_ = -1;
  --liveCount_;
  freeSlots_.push_back(slot);

  // Its contacts end now: the other side hears the exit while this collider still exists.
  if (drainDepth_ == 0 && exitCursor_ == pendingExits_.size()) {
    // Safe to restart the list only when every owed exit is delivered and no drain is running,
    // since a drain addresses it by position.
    pendingExits_.clear();
    exitCursor_ = 0;
  }
  // Compacts in place and keeps the remaining contacts in key order, which the binary search in
  // FindContact depends on.
  std::size_t w = 0;
  for (std::size_t r = 0; r < contacts_.size(); ++r) {
    const Contact& k = contacts_[r];
    if (k.a == &c || k.b == &c) {
      if (notify) pendingExits_.push_back(k);
    } else {
      contacts_[w++] = k;
    }
  }
  contacts_.resize(w);
  if (notify) {
    DrainExits();
  } else {
    // Exits queued earlier may still name this collider. Clearing both flags keeps the entries in
    // place for a running drain but makes it skip them.
    for (std::size_t i = exitCursor_; i < pendingExits_.size(); ++i) {
      Contact& k = pendingExits_[i];
      if (k.a == &c || k.b == &c) k.enteredA = k.enteredB = false;
    }
  }
}

// A collider outside the world needs no update, because Register reads its settings afresh.
void PhysicsWorld::ShapeChanged(Collider& c) {
  if (c.slot_ < 0) return;
  const auto slot = static_cast<std::uint32_t>(c.slot_);
  entries_[slot].trigger = c.isTrigger_;
  probes_[slot].trigger = c.isTrigger_;
  SyncEntry(slot);
}

// Finds the body again for the colliders under `root`. One that is not in the world gets its body_
// updated too, but has no entry to change.
void PhysicsWorld::BodyChanged(GameObject& root) {
  scratchColliders_.clear();
  root.GetComponentsInChildren<Collider>(scratchColliders_, true);
  for (Collider* c : scratchColliders_) {
    c->body_ = FindBody(*c);
    if (c->slot_ >= 0) entries_[static_cast<std::size_t>(c->slot_)].body = c->body_;
  }
  scratchColliders_.clear();
}

void PhysicsWorld::NoteSweep(Rigidbody& body) { sweptBodies_.push_back(&body); }

// sweptBodies_ holds plain pointers that Simulate follows, so a body has to be taken out before it
// goes away.
void PhysicsWorld::ForgetBody(Rigidbody& body) {
  std::erase(sweptBodies_, &body);
  body.hasSweep_ = false;
}

// --- placement -----------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // The world bounds are rebuilt on each pass so that they can shrink again. Every finite collider
  // must therefore be added, either by Place through SyncEntry or directly below.
  hasWorldBounds_ = false;
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
    const Entry& e = entries_[slot];
    if (!e.collider) continue;
    // An unmoved collider is still recomputed when its entry holds a sweep from an earlier step,
    // because its bounds are stretched along that path until SyncEntry runs again.
    const bool still = e.poseVersion == e.collider->GetTransform().WorldVersion() && e.sweep == glm::vec3(0.f) &&
                       !(e.body && e.body->hasSweep_);
    if (!still) {
      SyncEntry(slot);
    } else if (e.finite) {
      EncapsulateWorld(hot_[slot].bounds);
    }
  }
}

// The first box of a pass replaces the stale bounds; later ones extend them.
void PhysicsWorld::EncapsulateWorld(const Bounds& b) {
  if (hasWorldBounds_) {
    worldBounds_.Encapsulate(b);
  } else {
    worldBounds_ = b;
    hasWorldBounds_ = true;
  }
}

void PhysicsWorld::SyncEntry(std::uint32_t slot) {
  Entry& e = entries_[slot];
  e.poseVersion = e.collider->GetTransform().WorldVersion();
  e.shape = e.collider->ComputeWorldShape();
  probes_[slot].center = e.shape.center;
  probes_[slot].radius = e.shape.radius;
  Bounds b = e.shape.GetBounds();
  e.sweep = glm::vec3(0.f);
  if (e.body && e.body->hasSweep_) {
    // The bounds cover both ends of the move. A sphere of radius 0.5 taken from x = 0 to x = 10
    // has bounds 9.5..10.5; shifted back by 10 they are -0.5..0.5, and together -0.5..10.5.
    e.sweep = e.body->Position() - e.body->sweepFrom_;
    // A start position that is not finite would spoil the bounds and drop a collider whose present
    // pose is fine, so only the sweep is given up.
    if (!Finite(e.sweep)) e.sweep = glm::vec3(0.f);
    b.Encapsulate(b.Translated(-e.sweep));
  }
  Place(slot, b);
}

void PhysicsWorld::Place(std::uint32_t slot, const Bounds& b) {
  Entry& e = entries_[slot];
  hot_[slot].bounds = b;
  if (!b.IsFinite()) {
    // Reported only on the change from finite to not finite, so a collider that stays bad does not
    // fill the log at each step.
    if (e.finite) {
      Log::Error("physics", "Collider on '" + e.collider->GetGameObject().Name() +
                                "' has a position or size that is not a number; it is left out of the physics world");
    }
    e.finite = false;
    Unplace(slot);
    return;
  }
  e.finite = true;
  EncapsulateWorld(b);
  // The grid lists a slightly larger box, so that a unit walking a little stays where it is listed.
  const int layer = GridIndex(layerBits_[slot]);
  // Only x and z are compared because the grid's cells divide the ground plane; a change in height
  // alone never moves a collider to another cell.
  if (e.inGrid && e.gridLayer == layer && e.listed.min.x <= b.min.x && e.listed.min.z <= b.min.z &&
      e.listed.max.x >= b.max.x && e.listed.max.z >= b.max.z) {
    return;
  }
  SpatialGrid& grid = GridOf(layer);
  const Bounds fat{b.min - glm::vec3(LISTING_MARGIN), b.max + glm::vec3(LISTING_MARGIN)};
  const CellRange r = grid.RangeOf(fat);
  // A box spanning too many cells goes to a separate list that queries check directly. A slot is
  // in a grid or in that list, never in both, so each branch first leaves the other place.
  if (grid.IsOversized(r)) {
    if (e.inGrid) {
      GridOf(e.gridLayer).Remove(slot, e.cells);
      e.inGrid = false;
    }
    if (!e.oversized) {
      oversized_.push_back(slot);
      e.oversized = true;
    }
  } else {
    if (e.oversized) {
      std::erase(oversized_, slot);
      e.oversized = false;
    }
    // Removal uses the layer and cells the slot was listed with, so it must happen before those
    // fields are overwritten. If layer and cells are unchanged, only the listed box is refreshed.
    if (!e.inGrid || e.gridLayer != layer || !(r == e.cells)) {
      if (e.inGrid) GridOf(e.gridLayer).Remove(slot, e.cells);
      grid.Insert(slot, r, fat);
      e.cells = r;
      e.inGrid = true;
      e.gridLayer = static_cast<std::uint8_t>(layer);
    } else {
      grid.Update(slot, r, fat);
    }
    e.listed = fat;
  }
}

// Grids are created on first use. Queries read grids_ directly and skip the layers that have none.
SpatialGrid& PhysicsWorld::GridOf(int layerIndex) {
  auto& g = grids_[static_cast<std::size_t>(layerIndex)];
  if (!g) g = std::make_unique<SpatialGrid>(cellSize_);
  return *g;
}

// Bit 128 gives index 7. A zero has no set bit to count, so colliders without a valid layer share
// a grid of their own.
int PhysicsWorld::GridIndex(std::uint32_t layerBit) {
  return layerBit ? std::countr_zero(layerBit) : NO_LAYER_GRID;
}

void PhysicsWorld::Unplace(std::uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.inGrid) GridOf(e.gridLayer).Remove(slot, e.cells);
  if (e.oversized) std::erase(oversized_, slot);
  e.inGrid = false;
  e.oversized = false;
}

// When the counter wraps around to 0, old stamps could equal new ones and hide colliders from a
// ray. All are cleared and counting resumes at 1, so 0 never marks a visit.
std::uint32_t PhysicsWorld::NextStamp() {
  if (++stamp_ == 0) {
    for (Hot& h : hot_) h.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

// --- queries -------------------------------------------------------------------------------

bool PhysicsWorld::QueryPrologue(const void* results, int size) {
  // A missing buffer is an error only if room was promised; a size of zero or less quietly yields
  // no results.
  if (size > 0 && !results) {
    Log::Error("physics", "Physics query ignored: no result buffer was given");
    return false;
  }
  if (size <= 0) return false;
  // Without automatic sync, queries see the poses of the last sync and not moves made since.
  if (autoSync_) SyncTransforms();
  return true;
}

// Hits are sorted before they are cut to `size`, so a buffer that is too small receives those
// registered first, not an arbitrary selection.
int PhysicsWorld::Overlap(const WorldShape& shape, Collider** results, int size, int layerMask,
                          QueryTriggerInteraction q) {
  if (!QueryPrologue(results, size)) return 0;
  RefreshLayerBits();
  const Bounds query = shape.GetBounds();
  const bool triggers = HitsTriggers(q);
  const auto mask = static_cast<std::uint32_t>(layerMask);
  // Bitwise operators on purpose: both sides are evaluated and no branch is added to the candidate
  // loop.
  auto wanted = [&](std::uint32_t slot) { return OnMask(slot, mask) & (!probes_[slot].trigger | triggers); };
  // The layer and trigger test first: most candidates near a unit are map pieces on other layers,
  // and their exact shape test is the costly part.
  auto accept = [&](std::uint32_t slot) { return wanted(slot) && geometry::Overlap(shape, entries_[slot].shape); };
  // The id in the high half makes a plain sort follow registration order, and the slot in the low
  // half finds the entry again. Id 3 in slot 5 gives 3 * 2^32 + 5.
  auto key = [&](std::uint32_t slot) { return (std::uint64_t{probes_[slot].id} << 32) | slot; };

  hits_.clear();
  // Oversized colliders, and everything when the query is too wide for the grid, compare full
  // bounds first; the grid has compared ground bounds already.
  for (std::uint32_t slot : oversized_) {
    if (hot_[slot].bounds.Intersects(query) && accept(slot)) hits_.push_back(key(slot));
  }
  // The candidates of one layer's grid, added to hits_.
  auto absorb = [&](std::ptrdiff_t found) {
    std::size_t n = hits_.size();
    // Makes room for all candidates, writes each key at position n and advances n only for a hit,
    // so a rejected key is overwritten by the next. If the second of three fails, the writes go to
    // n, n+1 and n+1, and the final resize keeps two.
    hits_.resize(n + static_cast<std::size_t>(found));
    if (shape.type == ShapeType::Sphere) {
      // The common case, guns looking for units: sphere against spheres from the packed table,
      // without a branch to mispredict per candidate.
      for (std::ptrdiff_t i = 0; i < found; ++i) {
        const std::uint32_t slot = candidates_[static_cast<std::size_t>(i)];
        const Probe& p = probes_[slot];
        bool keep;
        if (p.type == ShapeType::Sphere) {
          const glm::vec3 d = p.center - shape.center;
          const float rr = p.radius + shape.radius;
          // Compares squares to avoid a root; spheres that just touch count as overlapping.
          keep = (glm::dot(d, d) <= rr * rr) & wanted(slot);
        } else {
          keep = accept(slot);
        }
        hits_[n] = key(slot);
        n += keep ? 1u : 0u;
      }
    } else {
      for (std::ptrdiff_t i = 0; i < found; ++i) {
        const std::uint32_t slot = candidates_[static_cast<std::size_t>(i)];
        hits_[n] = key(slot);
        n += accept(slot) ? 1u : 0u;
      }
    }
    hits_.resize(n);
  };
  // Each round clears the lowest set bit, so a mask of 192 visits layer 6 and then layer 7.
  for (std::uint32_t layers = mask; layers != 0; layers &= layers - 1) {
    const SpatialGrid* grid = grids_[static_cast<std::size_t>(std::countr_zero(layers))].get();
    if (!grid) continue;
    const std::ptrdiff_t found = grid->CollectOverlapping(query, candidates_);
    if (found < 0) {
      // Too wide for the grids (all of them alike): every listed collider.
      for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        if (entries_[slot].inGrid && hot_[slot].bounds.Intersects(query) && accept(slot)) hits_.push_back(key(slot));
      }
      // The scan above covered the grids of all layers, with the mask applied by accept. Going on
      // to another layer would report the same colliders twice.
      break;
    }
    if (found > 0) absorb(found);
  }
  std::sort(hits_.begin(), hits_.end());
  const int n = std::min(size, static_cast<int>(hits_.size()));
  // The narrowing cast drops the id and leaves the slot.
  for (int i = 0; i < n; ++i)
    results[i] = entries_[static_cast<std::uint32_t>(hits_[static_cast<std::size_t>(i)])].collider;
  return n;
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** results, int size,
                                        int layerMask, QueryTriggerInteraction q) {
  // The negated comparison also refuses a NaN radius. Zero is accepted and tests a single point.
  if (!(radius >= 0.f) || !std::isfinite(radius) || !Finite(center)) {
    ReportBadQuery();
    return 0;
  }
  return Overlap(WorldShape::Sphere(center, radius), results, size, layerMask, q);
}

int PhysicsWorld::OverlapCapsuleNonAlloc(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                         Collider** results, int size, int layerMask, QueryTriggerInteraction q) {
  // The two points may coincide, which makes the capsule a sphere.
  if (!(radius >= 0.f) || !std::isfinite(radius) || !Finite(point0) || !Finite(point1)) {
    ReportBadQuery();
    return 0;
  }
  return Overlap(WorldShape::Capsule(point0, point1, radius), results, size, layerMask, q);
}

int PhysicsWorld::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** results,
                                     int size, const glm::quat& orientation, int layerMask, QueryTriggerInteraction q) {
  const float ql = glm::length(glm::vec4(orientation.x, orientation.y, orientation.z, orientation.w));
  // A quaternion of almost no length describes no rotation, so it is refused like a value that is
  // not finite.
  if (!std::isfinite(ql) || ql < 1e-6f || !Finite(center) || !Finite(halfExtents) || halfExtents.x < 0.f ||
      halfExtents.y < 0.f || halfExtents.z < 0.f) {
    ReportBadQuery();
    return 0;
  }
  return Overlap(WorldShape::Box(center, orientation, halfExtents), results, size, layerMask, q);
}

// Calls `visit` at most once per slot, first for the oversized colliders and then for those listed
// in the cells the ray crosses, layer by layer. The order is not by distance and the layer of an
// oversized one is not checked, so `visit` has to do the exact tests. `best`, when given, is read
// again after each cell, so lowering it from `visit` shortens the walk.
template <class Visit>
void PhysicsWorld::WalkRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const float* best,
                           std::uint32_t mask, Visit&& visit) {
  // A collider listed in several cells turns up once per cell; the stamp lets only the first
  // through.
  const std::uint32_t st = NextStamp();
  auto consider = [&](std::uint32_t slot) {
    Hot& h = hot_[slot];
    if (h.stamp == st) return;
    h.stamp = st;
    visit(slot);
  };
  for (std::uint32_t slot : oversized_) consider(slot);
  if (!hasWorldBounds_) return;
  float t0 = 0.f, t1 = maxDistance;
  // Clipping to the occupied space gives even an unlimited ray a finite stretch to walk. The small
  // margin keeps flat bounds and grazing rays from being lost to rounding.
  Bounds area = worldBounds_;
  area.min -= glm::vec3(1e-3f);
  area.max += glm::vec3(1e-3f);
  if (!ClipRay(area, origin, dir, t0, t1)) return;

  // Cell by cell along the ray's ground projection, in the grid of each layer asked for; stop past
  // the nearest hit so far.
  const float cs = cellSize_;
  const glm::vec3 p = origin + dir * t0;
  const int stepX = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0);
  const int stepZ = dir.z > 0 ? 1 : (dir.z < 0 ? -1 : 0);
  // Distance along the ray, from its origin, at which it leaves cell c on one axis. With cell size
  // 4, c = 2, origin 9 and direction 0.5, the edge is at 12 and the result is 6; each further edge
  // then comes 8 later.
  auto boundaryT = [&](std::int64_t c, int step, float o, float d) {
    if (step == 0) return INFINITE_DISTANCE;
    const double edge = static_cast<double>(step > 0 ? c + 1 : c) * cs;
    return static_cast<float>((edge - o) / d);
  };
  const float tDeltaX = stepX ? cs / std::abs(dir.x) : INFINITE_DISTANCE;
  const float tDeltaZ = stepZ ? cs / std::abs(dir.z) : INFINITE_DISTANCE;
  // A bound well above the number of cells the stretch can cross, so rounding cannot keep the loop
  // running. A stretch of 20 with cell size 4 allows 4 * (5 + 2) = 28 cells.
  const std::int64_t maxCells = 4 * (static_cast<std::int64_t>((t1 - t0) / cs) + 2);
  for (std::uint32_t layers = mask; layers != 0; layers &= layers - 1) {
    const SpatialGrid* grid = grids_[static_cast<std::size_t>(std::countr_zero(layers))].get();
    if (!grid) continue;
    // Each layer starts again at the entry point, but `best` carries over, so a near hit in one
    // layer shortens the walk in the next.
    std::int64_t cx = grid->CellOf(p.x), cz = grid->CellOf(p.z);
    float tMaxX = boundaryT(cx, stepX, origin.x, dir.x);
    float tMaxZ = boundaryT(cz, stepZ, origin.z, dir.z);
    for (std::int64_t n = 0; n < maxCells; ++n) {
      for (const GridItem& item : grid->Bucket(cx, cz)) consider(item.slot);
      const float tNext = std::min(tMaxX, tMaxZ);
      const float limit = best ? std::min(t1, *best) : t1;
      // The next cell begins beyond the limit, so nothing listed only from there on can be nearer.
      if (!(tNext <= limit)) break;
      // Crosses whichever edge comes first. On a tie z steps first and x follows in the next
      // round, so the cell between them is visited as well.
      if (tMaxX < tMaxZ) {
        cx += stepX;
        tMaxX += tDeltaX;
      } else {
        cz += stepZ;
        tMaxZ += tDeltaZ;
      }
    }
  }
}

bool PhysicsWorld::RayPrologue(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               glm::vec3& dir) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    ReportBadQuery();
    return false;
  }
  const float len = glm::length(direction);
  // A direction without length or a distance that is not positive is a plain miss, without an
  // error in the log.
  if (len < 1e-8f || !(maxDistance > 0.f)) return false;
  if (autoSync_) SyncTransforms();
  RefreshLayerBits();
  // With a unit direction, distances along the ray are world units whatever length the caller
  // passed.
  dir = direction / len;
  return true;
}

// The cached bit is tested first because it needs no access to the object; the object's own layer
// then decides.
bool PhysicsWorld::RayWants(std::uint32_t slot, int layerMask, bool triggers) const {
  const Entry& e = entries_[slot];
  if (!OnMask(slot, static_cast<std::uint32_t>(layerMask)) || (e.trigger && !triggers)) return false;
  return LayerMask::Contains(layerMask, e.collider->GetGameObject().Layer());
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction q) {
  glm::vec3 dir;
  if (!RayPrologue(origin, direction, maxDistance, dir)) return false;
  const bool triggers = HitsTriggers(q);
  const auto mask = static_cast<std::uint32_t>(layerMask);
  float best = maxDistance;
  std::uint32_t bestId = 0;
  ShapeRayHit bestHit;
  Collider* bestCollider = nullptr;
  // `best` serves both as the limit of each exact test and as the stopping distance of the walk,
  // so every accepted hit narrows the rest of the search.
  WalkRay(origin, dir, maxDistance, &best, mask, [&](std::uint32_t slot) {
    if (!RayWants(slot, layerMask, triggers)) return;
    const Entry& e = entries_[slot];
    ShapeRayHit h;
    if (!geometry::Raycast(e.shape, origin, dir, best, h)) return;
    // At equal distance the lower id wins, so the result does not depend on the order in which
    // cells and layers are visited.
    if (bestCollider && (h.distance > best || (h.distance == best && e.id > bestId))) return;
    best = h.distance;
    bestId = e.id;
    bestHit = h;
    bestCollider = e.collider;
  });
  // On a miss `hit` keeps whatever the caller had in it.
  if (!bestCollider) return false;
  hit.collider = bestCollider;
  hit.point = bestHit.point;
  hit.normal = bestHit.normal;
  hit.distance = bestHit.distance;
  return true;
}

void PhysicsWorld::RefreshLayerBits() {
  const std::uint64_t now = engine_ ? engine_->LayerChanges() : 0;
  // The engine's change counter spares the pass over all slots while no layer has changed.
  if (now == layerBitsAt_) return;
  layerBitsAt_ = now;
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
    Entry& e = entries_[slot];
    const std::uint32_t bit = e.collider ? LayerBit(e.collider->GetGameObject().Layer()) : 0u;
    if (bit == layerBits_[slot]) continue;
    // This is all an oversized collider needs, since its list is not divided by layer.
    layerBits_[slot] = bit;
    // Listed in its new layer's grid at once, in the same cells.
    if (e.inGrid) {
      GridOf(e.gridLayer).Remove(slot, e.cells);
      const int layer = GridIndex(bit);
      GridOf(layer).Insert(slot, e.cells, e.listed);
      e.gridLayer = static_cast<std::uint8_t>(layer);
    }
  }
}

// Answers whether anything is hit, not what is nearest, so it can stop at the first hit.
bool PhysicsWorld::RaycastAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction q) {
  glm::vec3 dir;
  if (!RayPrologue(origin, direction, maxDistance, dir)) return false;
  const bool triggers = HitsTriggers(q);
  bool found = false;
  float stop = maxDistance;  // the walk ends after the cell of the first hit
  WalkRay(origin, dir, maxDistance, &stop, static_cast<std::uint32_t>(layerMask), [&](std::uint32_t slot) {
    if (found || !RayWants(slot, layerMask, triggers)) return;
    ShapeRayHit h;
    if (!geometry::Raycast(entries_[slot].shape, origin, dir, maxDistance, h)) return;
    found = true;
    // Lies below any edge distance, so the walk breaks at its next check. Slots still offered from
    // this cell, or from the first cell of further layers, are turned away by `found`.
    stop = -INFINITE_DISTANCE;
  });
  return found;
}

int PhysicsWorld::RaycastNonAlloc(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* results, int size,
                                  float maxDistance, int layerMask, QueryTriggerInteraction q) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    ReportBadQuery();
    return 0;
  }
  if (!QueryPrologue(results, size)) return 0;
  const float len = glm::length(direction);
  if (len < 1e-8f || !(maxDistance > 0.f)) return 0;
  RefreshLayerBits();
  const glm::vec3 dir = direction / len;
  const bool triggers = HitsTriggers(q);
  const auto mask = static_cast<std::uint32_t>(layerMask);
  rayHits_.clear();
  // No `best` is passed: every hit is wanted, so the walk runs to the end of the ray or of the
  // world bounds.
  WalkRay(origin, dir, maxDistance, nullptr, mask, [&](std::uint32_t slot) {
    if (!RayWants(slot, layerMask, triggers)) return;
    const Entry& e = entries_[slot];
    ShapeRayHit h;
    if (!geometry::Raycast(e.shape, origin, dir, maxDistance, h)) return;
    rayHits_.push_back({h.distance, e.id, slot, h.point, h.normal});
  });
  // Nearest first, with the lower id first at equal distance. The cut to `size` follows the sort,
  // so a short buffer gets the nearest hits.
  std::sort(rayHits_.begin(), rayHits_.end(), [](const RayCandidate& x, const RayCandidate& y) {
    return x.distance < y.distance || (x.distance == y.distance && x.id < y.id);
  });
  const int n = std::min(size, static_cast<int>(rayHits_.size()));
  for (int i = 0; i < n; ++i) {
    const RayCandidate& c = rayHits_[static_cast<std::size_t>(i)];
    results[i].collider = entries_[c.slot].collider;
    results[i].point = c.point;
    results[i].normal = c.normal;
    results[i].distance = c.distance;
  }
  return n;
}

// Counts capacity and not size, because the vectors keep their memory between calls. A vector
// added to the world has to be added here too.
std::size_t PhysicsWorld::ReservedBytes() const {
  std::size_t grids = 0;
  for (const auto& g : grids_) grids += g ? g->ReservedBytes() : 0;
  return grids + entries_.capacity() * sizeof(Entry) + hot_.capacity() * sizeof(Hot) +
         probes_.capacity() * sizeof(Probe) + freeSlots_.capacity() * sizeof(std::uint32_t) +
         oversized_.capacity() * sizeof(std::uint32_t) + hits_.capacity() * sizeof(std::uint64_t) +
         candidates_.capacity() * sizeof(std::uint32_t) + rayHits_.capacity() * sizeof(RayCandidate) +
         sweptBodies_.capacity() * sizeof(Rigidbody*) + scratchColliders_.capacity() * sizeof(Collider*) +
         (contacts_.capacity() + found_.capacity() + merged_.capacity() + pendingExits_.capacity()) * sizeof(Contact) +
         pendingEnters_.capacity() * sizeof(std::uint64_t) + layerBits_.capacity() * sizeof(std::uint32_t);
}

}  // namespace engine

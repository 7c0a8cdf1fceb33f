// The fixed-step half of PhysicsWorld: finding touching pairs with a trigger and delivering their
// enter and exit calls. Callbacks may disable, deactivate, destroy or enable colliders, move
// objects and run queries, so every delivery re-reads the contact tables instead of holding on to
// them, and a removal during delivery drains the exits it owes at once.
#include <algorithm>
#include <exception>
#include <string>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

std::uint64_t PairKey(std::uint32_t x, std::uint32_t y) {
  return x < y ? (std::uint64_t{x} << 32) | y : (std::uint64_t{y} << 32) | x;
}

bool Moved(const glm::vec3& sweep) { return glm::dot(sweep, sweep) > 0.f; }
}  // namespace

void PhysicsWorld::Simulate() {
  if (simulating_) return;
  simulating_ = true;
  SyncTransforms();
  FindContacts();
  // The sweeps are spent; moves made from the callbacks below sweep at the next step.
  for (Rigidbody* body : sweptBodies_) body->hasSweep_ = false;
  sweptBodies_.clear();
  ProcessContacts();
  simulating_ = false;
}

bool PhysicsWorld::Touching(const Entry& x, const Entry& y) const {
  if (geometry::Overlap(x.shape, y.shape)) return true;
  if (Moved(x.sweep) && geometry::SweptOverlap(x.shape, x.sweep, y.shape)) return true;
  return Moved(y.sweep) && geometry::SweptOverlap(y.shape, y.sweep, x.shape);
}

void PhysicsWorld::FindContacts() {
  found_.clear();
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
    if (!probes_[slot].trigger) continue;  // the compact table first: most colliders are not triggers
    const Entry& x = entries_[slot];
    if (!x.collider || !x.trigger || !x.finite) continue;
    const Bounds query = hot_[slot].bounds;
    const GameObject* xObject = &x.collider->GetGameObject();
    auto consider = [&](std::uint32_t other) {
      if (other == slot || !hot_[other].bounds.Intersects(query)) return;
      const Entry& y = entries_[other];
      if (!y.collider || !y.finite) return;
      if (y.trigger && y.id < x.id) return;  // that pair is found from y's side
      if (x.body && x.body == y.body) return;
      if (&y.collider->GetGameObject() == xObject) return;
      if (!Touching(x, y)) return;
      Contact k;
      k.key = PairKey(x.id, y.id);
      k.a = x.id < y.id ? x.collider : y.collider;
      k.b = x.id < y.id ? y.collider : x.collider;
      found_.push_back(k);
    };
    if (x.oversized) {
      for (std::uint32_t other = 0; other < entries_.size(); ++other) consider(other);
    } else {
      for (std::uint32_t other : oversized_) consider(other);
      for (const auto& grid : grids_) {
        if (grid) grid->ForEachOverlapping(query, consider);
      }
    }
  }
  std::sort(found_.begin(), found_.end(), [](const Contact& p, const Contact& q) { return p.key < q.key; });
}

void PhysicsWorld::ProcessContacts() {
  if (drainDepth_ == 0 && exitCursor_ == pendingExits_.size()) {
    pendingExits_.clear();
    exitCursor_ = 0;
  }
  merged_.clear();
  pendingEnters_.clear();
  std::size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
      pendingExits_.push_back(contacts_[i++]);
    } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
      merged_.push_back(found_[j]);
      pendingEnters_.push_back(found_[j].key);
      ++j;
    } else {
      merged_.push_back(contacts_[i]);
      ++i;
      ++j;
    }
  }
  contacts_.swap(merged_);
  DrainExits();
  for (std::size_t e = 0; e < pendingEnters_.size(); ++e) DeliverEnter(pendingEnters_[e]);
}

void PhysicsWorld::DrainExits() {
  ++drainDepth_;
  while (exitCursor_ < pendingExits_.size()) {
    const std::size_t k = exitCursor_;
    // Clear what is owed before the call: a nested removal must not deliver it a second time.
    if (pendingExits_[k].enteredA) {
      pendingExits_[k].enteredA = false;
      Collider* a = pendingExits_[k].a;
      Collider* b = pendingExits_[k].b;
      Deliver(*a, *b, false);
    }
    if (k < pendingExits_.size() && pendingExits_[k].enteredB) {
      pendingExits_[k].enteredB = false;
      Collider* a = pendingExits_[k].a;
      Collider* b = pendingExits_[k].b;
      Deliver(*b, *a, false);
    }
    if (exitCursor_ == k) exitCursor_ = k + 1;
  }
  --drainDepth_;
}

std::size_t PhysicsWorld::FindContact(std::uint64_t key) const {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const Contact& c, std::uint64_t k) { return c.key < k; });
  if (it == contacts_.end() || it->key != key) return NOT_FOUND;
  return static_cast<std::size_t>(it - contacts_.begin());
}

void PhysicsWorld::DeliverEnter(std::uint64_t key) {
  // A side's exit is owed from the moment its enter goes out; if a callback ends the pair before
  // the second side heard its enter, that side hears nothing of it.
  std::size_t k = FindContact(key);
  if (k == NOT_FOUND) return;
  contacts_[k].enteredA = true;
  Collider* a = contacts_[k].a;
  Collider* b = contacts_[k].b;
  Deliver(*a, *b, true);
  k = FindContact(key);
  if (k == NOT_FOUND) return;
  contacts_[k].enteredB = true;
  Deliver(*b, *a, true);
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
  if (a.physicsId_ == 0 || b.physicsId_ == 0) return false;
  return FindContact(PairKey(a.physicsId_, b.physicsId_)) != NOT_FOUND;
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool enter) {
  GameObject& own = self.GetGameObject();
  Rigidbody* body = self.body_;
  DeliverTo(own, other, enter);
  if (body && &body->GetGameObject() != &own) DeliverTo(body->GetGameObject(), other, enter);
}

void PhysicsWorld::DeliverTo(GameObject& go, Collider& other, bool enter) {
  // Components may be added from a callback: walk by index.
  for (std::size_t i = 0; i < go.Components().size(); ++i) {
    if (!go.ActiveInHierarchy() || go.IsDestroying()) return;
    Component* c = go.Components()[i].get();
    if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    try {
      if (enter) {
        c->OnTriggerEnter(other);
      } else {
        c->OnTriggerExit(other);
      }
    } catch (const std::exception& ex) {
      Log::Error("engine", std::string("Exception in ") + (enter ? "OnTriggerEnter" : "OnTriggerExit") + " of '" +
                               go.Name() + "': " + ex.what());
    } catch (...) {
      Log::Error("engine", std::string("Unknown exception in ") + (enter ? "OnTriggerEnter" : "OnTriggerExit") +
                               " of '" + go.Name() + "'");
    }
  }
}

}  // namespace engine

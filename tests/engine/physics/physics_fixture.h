/*
 * Gives the physics tests helpers for building collider objects, stepping the engine and reading
 * results as names, plus a component that records trigger callbacks. Sphere and Box go through
 * Object, so position and layer are set before the collider is added; its size and trigger flag
 * follow. By default a moved transform needs FixedStep or a sync before queries see it.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/physics/physics.h"

// An engine plus helpers that put collider objects into it.
class PhysicsTest : public EngineTest {
 protected:
  engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(eng); }

  engine::GameObject& Object(const std::string& name, const glm::vec3& pos, int layer = 0) {
    auto& go = eng.CreateGameObject(name);
    go.GetTransform().SetPosition(pos);
    go.SetLayer(layer);
    return go;
  }
  engine::SphereCollider* Sphere(const std::string& name, const glm::vec3& pos, float radius, int layer = 0,
                                 bool trigger = false) {
    auto* c = Object(name, pos, layer).AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
  }
  engine::BoxCollider* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size, int layer = 0,
                           bool trigger = false) {
    auto* c = Object(name, pos, layer).AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
  }

  // Names of the objects an overlap sphere finds, in result order.
  std::vector<std::string> SphereNames(const glm::vec3& c, float r, int mask = engine::LayerMask::EVERYTHING,
                                       engine::QueryTriggerInteraction q = engine::QueryTriggerInteraction::UseGlobal) {
    // Holds 64 results; a test that expects more would see a shortened list.
    engine::Collider* buf[64];
    const int n = World().OverlapSphereNonAlloc(c, r, buf, 64, mask, q);
    return Names(buf, n);
  }
  // Reads just the first n entries, so the unfilled slots of buf may hold anything.
  static std::vector<std::string> Names(engine::Collider* const* buf, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(buf[i]->GetGameObject().Name());
    return out;
  }
  // Advances by one whole fixed interval, so that a fixed step falls due.
  void FixedStep() { eng.Step(engine::Time::FIXED_DELTA_TIME); }
  static std::string Numbered(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
  }
};

// Writes "<owner>.enter:<other>" and "<owner>.exit:<other>" into a journal.
class TriggerLog : public engine::Component {
 public:
  TriggerLog(std::vector<std::string>& journal, std::string owner) : journal_(journal), owner_(std::move(owner)) {}
  void OnTriggerEnter(engine::Collider& other) override {
    journal_.push_back(owner_ + ".enter:" + other.GetGameObject().Name());
  }
  void OnTriggerExit(engine::Collider& other) override {
    journal_.push_back(owner_ + ".exit:" + other.GetGameObject().Name());
  }

 private:
  // Held by reference, so the vector must outlive this component. Several logs can share one
  // vector, which then shows the order of callbacks across objects.
  std::vector<std::string>& journal_;
  std::string owner_;
};

/*
 * Builds the sample animator controller that the animation tests share, and a fixture to run it
 * in. ZombieDesc returns a fresh description by value, so a test can alter its own copy before
 * creating a controller from it. AnimatorTest puts the unaltered one on a new game object and
 * records fired events in the list j, which tests then count or compare in order.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine_fixture.h"

// A zombie-like controller: idle, walk, a looping attack with a hit frame, and a one-shot death.
inline engine::AnimatorControllerDesc ZombieDesc() {
  using namespace engine;
  using M = AnimatorConditionMode;
  AnimatorControllerDesc d;
  d.name = "zombie";
  // Tests reach into these lists by index, as with clips[2] for the attack or transitions[2] for
  // Idle to Move, so entries must keep their places.
  d.clips = {
      {"zombie_idle", 1.0f, true, {}},
      {"zombie_walk", 0.8f, true, {{0.1f, "Step"}}},
      {"Zombie_Atk_01", 1.0f, true, {{0.4f, "DealDamage"}}},
      {"zombie_die", 0.5f, false, {{0.5f, "Dead"}}},
  };
  d.parameters = {
      {"Move", AnimatorParameterType::Bool},
      {"Attack", AnimatorParameterType::Bool},
      {"AttackSpeed", AnimatorParameterType::Float, 1.f},
      {"Die", AnimatorParameterType::Trigger},
      {"Idle", AnimatorParameterType::Trigger},
      {"DieType", AnimatorParameterType::Int},
  };
  d.states = {
      {"Idle", "zombie_idle"},
      {"Move", "zombie_walk"},
      {"Attack", "Zombie_Atk_01", 1.f, "AttackSpeed"},
      {"Die", "zombie_die"},
  };
  d.transitions = {
      {.fromAnyState = true, .to = "Die", .conditions = {{"Die", M::If}}},
      {.fromAnyState = true, .to = "Idle", .conditions = {{"Idle", M::If}}, .canTransitionToSelf = true},
      {.from = "Idle", .to = "Move", .conditions = {{"Move", M::If}}},
      {.from = "Move", .to = "Idle", .conditions = {{"Move", M::IfNot}}},
      {.from = "Idle", .to = "Attack", .conditions = {{"Attack", M::If}}},
      {.from = "Move", .to = "Attack", .conditions = {{"Attack", M::If}}},
      {.from = "Attack", .to = "Idle", .conditions = {{"Attack", M::IfNot}}},
  };
  return d;
}

class AnimatorTest : public EngineTest {
 protected:
  engine::Animator& MakeZombie(std::string name = "zombie") {
    auto controller = engine::AnimatorController::Create(ZombieDesc());
    EXPECT_TRUE(controller);
    auto& go = eng.CreateGameObject(std::move(name));
    return *go.AddComponent<engine::Animator>(controller);
  }
  // The attack state lasts while the "Attack" bool is on.
  static void PlayAttack(engine::Animator& a, float normalizedTime = 0) {
    // The bool must go on too, because the transition from Attack to Idle is taken once a step
    // finds it off. The clip lasts 1 s, so at speed 1 a normalizedTime of 0.6 also means 0.6 s.
    a.SetBool("Attack", true);
    a.Play("Attack", normalizedTime);
  }
  // Counts the animator's events by name in order.
  void Listen(engine::Animator& a, const std::string& event) {
    a.AddEventListener(event, [this, event] { j.push_back(event); });
  }
  int Count(const std::string& event) const { return static_cast<int>(std::count(j.begin(), j.end(), event)); }
};

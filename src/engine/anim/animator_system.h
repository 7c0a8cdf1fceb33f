#pragma once
// The per-engine list of enabled animators and the frame hook that steps them (see animator.h for
// when in the frame). Animators register themselves while enabled; nothing else needs to call it.
#include <cstddef>
#include <vector>

#include "engine/engine.h"

namespace engine {

class Animator;

class AnimatorSystem {
 public:
  AnimatorSystem() = default;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t Count() const { return animators_.size() - holes_; }

 private:
  void Step(Engine& engine);

  std::vector<Animator*> animators_;  // null: removed while stepping
  std::size_t holes_ = 0;
  bool stepping_ = false;
  bool hooked_ = false;
};

}  // namespace engine

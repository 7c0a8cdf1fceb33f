#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
  if (!hooked_) {
    // The service lives as long as its engine, so the hook may keep this pointer.
    Engine& engine = animator.GetEngine();
    engine.AddFrameHook(FramePhase::Update, [this, &engine] { Step(engine); }, Animator::ANIMATOR_HOOK_ORDER);
    hooked_ = true;
  }
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
    animators_.push_back(&animator);
  }
}

void AnimatorSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (stepping_) {
    *it = nullptr;
    ++holes_;
  } else {
    animators_.erase(it);
  }
}

void AnimatorSystem::Step(Engine& engine) {
  const Time& time = engine.GetTime();
  stepping_ = true;
  // Animators enabled by an event during this step start next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->Advance(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
  }
  stepping_ = false;
  if (holes_ > 0) {
    std::erase(animators_, nullptr);
    holes_ = 0;
  }
}

}  // namespace engine

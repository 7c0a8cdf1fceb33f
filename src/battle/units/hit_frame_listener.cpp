/*
 * Keeps one hit callback registered on one animator, remembering the animator by handle and the
 * registration by id so that either can be dropped later.
 */
#include "battle/units/hit_frame_listener.h"

#include <algorithm>
#include <utility>

#include "engine/anim/animator.h"

void HitFrameListener::Listen(engine::Animator* animator, std::function<void()> onHit) {
  engine::Animator* listened = listened_.Get();
  // A repeated call discards the new onHit and keeps the registered one; a zero id with a real
  // animator means nothing is registered yet, so it goes on.
  if (listened == animator && (animator == nullptr || id_ != 0)) return;
  if (listened) listened->RemoveEventListener(id_);
  id_ = 0;
  listened_.Reset(animator);
  if (animator) id_ = animator->AddEventListener(eventName_, std::move(onHit));
}

void HitFrameListener::Stop() {
  if (engine::Animator* a = listened_.Get()) a->RemoveEventListener(id_);
  listened_.Reset();
  id_ = 0;
}

bool HitFrameListener::AttackClipHasHitFrame(const engine::Animator* animator) const {
  if (!animator || !animator->IsActiveAndEnabled()) return false;
  const engine::AnimationClip* clip = animator->FindAttackClip();
  if (!clip) return false;
  return std::any_of(clip->events.begin(), clip->events.end(),
                     [this](const engine::AnimationEvent& e) { return e.name == eventName_; });
}

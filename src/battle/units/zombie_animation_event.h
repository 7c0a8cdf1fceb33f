#pragma once
// Sits on a zombie's model, beside its animator: the attack clip's hit frame (the animation event
// "DealDamage") comes here and goes out as onDealDamage, which the unit's template wires to the
// attack effect and, for bosses, to the barrier's shake.
#include <string_view>

#include "core/process/multicast_callback.h"
#include "engine/anim/animator.h"
#include "engine/component.h"

class ZombieAnimationEvent : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr std::string_view HIT_FRAME_EVENT = "DealDamage";

  Kestrel::Core::Runtime::MulticastCallback<> onDealDamage;

  void DealDamage() { onDealDamage.Invoke(); }

  void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

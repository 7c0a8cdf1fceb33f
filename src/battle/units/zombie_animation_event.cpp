/*
 * Forwards the attack clip's hit frame to onDealDamage and ignores other animation events.
 */
#include "battle/units/zombie_animation_event.h"

void ZombieAnimationEvent::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == HIT_FRAME_EVENT) DealDamage();
}

#pragma once
// Lets an animation clip call a panel's handler at a chosen frame: a clip event named "Trigger"
// on this object's animator (or a direct Trigger() call) runs the OnAnimationTrigger listeners.
#include "engine/anim/animator.h"
#include "engine/component.h"
#include "engine/ui/ui_event.h"

class AnimationTrigger : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* EVENT_NAME = "Trigger";

  engine::UIEvent<>& OnAnimationTrigger() { return onAnimationTrigger_; }
  void Trigger() { onAnimationTrigger_.Invoke(); }
  void OnAnimationEvent(const engine::AnimationEvent& event) override {
    if (event.name == EVENT_NAME) Trigger();
  }

 private:
  engine::UIEvent<> onAnimationTrigger_;
};

#pragma once
// The cloud transition that covers a map change: two clouds slide in from either side to the
// centre (out-back ease), the given loading routine runs to its end, the clouds slide back out
// (in-back ease) and the panel hides. The panel is the `panel` child object, so hiding it leaves
// this component (and the routine it runs) alive. Each cloud is a tall bank with round puffs on
// its inner edge; the banks cover the whole screen when they meet, and take the taps meanwhile.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

class LoadingUI : public engine::Component {
 public:
  static constexpr float CLOUD_START_X = 1400;
  static constexpr float CLOUD_MOVE_TIME = 1;

  float cloudStartX = CLOUD_START_X;
  float cloudMoveTime = CLOUD_MOVE_TIME;
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::RectTransform> leftCloud;
  engine::Handle<engine::RectTransform> rightCloud;

  // A hidden loading panel with its two clouds under `parent` (a canvas or a UI object).
  static LoadingUI& Create(engine::Transform& parent);

  bool IsShown() const;
  // Run with StartRoutine or co_await from another routine.
  engine::Routine CoLoading(std::function<engine::Routine()> loadAction);

 private:
  engine::Routine CoMoveClouds(float leftX, float rightX, bool inward);
};

#pragma once
// A place beside the train where one pet robot rides: its positioner keeps it on the track at a
// distance from the train's follower, the robot follows its transform. The robot is kept through a
// weak handle and the slot counts as empty once the robot left it, went back to its pool or now
// rides in another slot, so a robot despawned by anyone never blocks the slot.
#include "battle/units/robot.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class SplinePositioner;
}

class OnTrainBotSlot : public engine::Component, public IBotSlot {
 public:
  engine::SplinePositioner* splinePositioner = nullptr;  // set by the train's template

  Robot* Bot() const;
  void SetBot(Robot* robot);
  bool IsEmpty() const { return Bot() == nullptr; }

  // IBotSlot: the robot is being despawned.
  void ReleaseBot(Robot& robot) override;

 private:
  engine::Handle<Robot> bot_;
};

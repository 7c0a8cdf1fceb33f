#pragma once
// The controller of a Boss Hunt map scene, one per map scene and gone with it. SetupMap lays a
// straight track long enough for the train to ride through the whole time limit and sets the
// looping scenery moving; the boss and its citizens ride a positioner on that track.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "battle/map/loop_background.h"
#include "core/events/singleton.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_positioner.h"

class BossHuntMapController : public Kestrel::Core::Runtime::Singleton<BossHuntMapController> {
 public:
  engine::Handle<engine::SplineComputer> splineComputer;
  engine::Handle<engine::SplinePositioner> bossAndHumanGroup;
  engine::Handle<engine::GameObject> bossSpawnPoint;
  std::vector<engine::Handle<engine::GameObject>> humanSpawnPoints;
  engine::Handle<LoopBackground> loopBackground;

  const std::string& BackgroundMusic() const;

  // The track becomes (0, 0, a) -> (0, 0, -(a + train speed × limitTime)) in world space with
  // a = (wagonCount + 1) × 3, room behind the origin for the wagons; then the scenery starts.
  // A negative or non-finite input is reported and taken as 0.
  void SetupMap(float limitTime, int wagonCount);
  static std::vector<glm::vec3> StraightTrack(float limitTime, int wagonCount, float trainSpeed);
};

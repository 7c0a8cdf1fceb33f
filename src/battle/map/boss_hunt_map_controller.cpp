/*
 * Prepares the map for a ride of a given duration: SetupMap replaces unusable numbers with 0,
 * takes the train speed from the game config, hands the two points of StraightTrack to the spline
 * and then starts the scenery. A missing track or background is logged, and the other one is still
 * set up.
 */
#include "battle/map/boss_hunt_map_controller.h"

#include <cmath>

#include "app/game_manager.h"
#include "data/game_config.h"
#include "engine/log.h"

namespace {

const std::string BACKGROUND_MUSIC = "bgm_Theme_Snow";

// Falls back to the speed a default GameConfig holds when there is no manager or it has no config,
// so the result does not depend on either being there.
float TrainSpeed() {
  GameManager* manager = GameManager::ExistingInstance();
  const std::shared_ptr<GameConfig> config = manager ? manager->GetData<GameConfig>() : nullptr;
  return config ? config->trainSpeed : GameConfig{}.trainSpeed;
}

}  // namespace

const std::string& BossHuntMapController::BackgroundMusic() const { return BACKGROUND_MUSIC; }

// With 4 wagons a is 15; at speed 10 for 60 s the track runs from z = 15 to z = -615.
std::vector<glm::vec3> BossHuntMapController::StraightTrack(float limitTime, int wagonCount, float trainSpeed) {
  const float a = static_cast<float>(wagonCount + 1) * 3.f;
  return {glm::vec3(0.f, 0.f, a), glm::vec3(0.f, 0.f, -(a + trainSpeed * limitTime))};
}

void BossHuntMapController::SetupMap(float limitTime, int wagonCount) {
  if (!std::isfinite(limitTime) || limitTime < 0) {
    engine::Log::Error("maps", "BossHuntMapController.SetupMap: time limit " + std::to_string(limitTime) +
                                   " is not a number of seconds, 0 or more; 0 is used");
    limitTime = 0;
  }
  if (wagonCount < 0) {
    engine::Log::Error(
        "maps", "BossHuntMapController.SetupMap: wagon count " + std::to_string(wagonCount) + " is below 0; 0 is used");
    wagonCount = 0;
  }
  float speed = TrainSpeed();
  if (!std::isfinite(speed) || speed < 0) {
    engine::Log::Error("maps", "BossHuntMapController.SetupMap: train speed " + std::to_string(speed) +
                                   " is not a speed, 0 or more; 0 is used");
    speed = 0;
  }
  if (engine::SplineComputer* track = splineComputer.Get()) {
    track->SetPoints(StraightTrack(limitTime, wagonCount, speed));
  } else {
    engine::Log::Error("maps", "BossHuntMapController.SetupMap: the map has no track");
  }
  if (LoopBackground* background = loopBackground.Get()) {
    background->Init();
    background->SetMove(true);
  } else {
    engine::Log::Error("maps", "BossHuntMapController.SetupMap: the map has no looping background");
  }
}

#pragma once
// One pooled wagon of the train: it rides the track at a follow distance behind the train's
// follower, carries the gun of its level and shows its level. The train spawns it, calls SetInfo,
// moves it with Reposition during merges and gives it back with Despawn.
//
// Promises:
// - The gun is the level's GunTemplate from its pool, attached at gunPoint and scaled by GunScale;
//   a level-up or a despawn resets the old gun and gives it back to its pool first.
// - A level without data (or without a gun template) logs an error and rides without a gun.
// - Reposition moves the follow distance linearly to its target over REPOSITION_SECONDS of game
//   time; IsRepositioning is false once it is there (or the wagon went back to its pool).
// - The look follows the level's WagonMaterial (see WagonLook); an empty material restores the
//   template's own body, so a pooled wagon never keeps the look of its previous life.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "battle/units/gun.h"
#include "core/pool/self_despawn_behaviour.h"
#include "data/wagon_data.h"
#include "engine/object.h"

namespace engine {
class ModelRenderer;
class SplineComputer;
class SplineFollower;
class SplinePositioner;
class Transform;
}  // namespace engine

class WorldText;

// The body a WagonMaterial stands for. The wagon models are wagon_1 .. wagon_4: "wagon_level_<N>"
// takes model wagon_<1 + (N - 1) / 3> (at most wagon_4) and, within those three levels, the
// authored colours, a brass tint, then a steel tint, so every level from 1 to 12 looks its own.
// Any other text names a model directly, with the authored colours.
struct WagonLook {
  static constexpr std::string_view LEVEL_MATERIAL_PREFIX = "wagon_level_";
  static constexpr int MODEL_COUNT = 4;
  static constexpr int LEVELS_PER_MODEL = 3;

  std::string model;
  glm::vec4 tint{1.f};

  static WagonLook FromMaterial(std::string_view material);
};

class Wagon : public Kestrel::Core::Runtime::SelfDespawnBehaviour {
 public:
  static constexpr float REPOSITION_SECONDS = 0.2f;
  static constexpr int GUN_PRELOAD_COUNT = 5;

  // Set by the wagon's template.
  engine::SplinePositioner* splinePositioner = nullptr;
  WorldText* levelTxt = nullptr;
  engine::ModelRenderer* renderer = nullptr;
  engine::Transform* gunPoint = nullptr;

  int index = 0;
  int level = 0;
  engine::Handle<Gun> gun;
  bool isMoving = false;
  std::optional<RawWagon> wagonData;  // this level's row, a private copy; none for a level without data
  bool canFire = false;
  float startFollowDistance = 0;
  float nextFollowDistance = 0;
  bool isRepositioning = false;
  float repositionTimer = 0;

  void SetInfo(engine::SplineFollower* follower, float followDistance, int index, int level, bool isMoving,
               bool canFire);
  void SetMoving(bool isMoving);
  void SetFire(bool canFire);
  void SetPath(engine::SplineComputer* track);
  void LevelUp();
  void Despawn();
  void Reposition(float followDistance);
  float GetFollowDistance() const;
  void SetFollowDistance(float distance);
  void SetOutfit();

  Gun* CurrentGun() const { return gun.Get(); }
  bool IsRepositioning() const { return isRepositioning; }

  void Awake() override;
  void Update() override;

 private:
  void LoadLevelData();
  void SpawnGun();
  void ReturnGun();

  std::string defaultModel_;
  glm::vec4 defaultTint_{1.f};
  bool defaultsTaken_ = false;
};

#pragma once
// The two effects at the ends of a laser robot's beam. LaserBeam only says where its ends are and
// whether they show; this part puts the template's pooled effects there: each is taken from its
// pool when its end starts showing, follows it every frame, and is stopped (the effect then goes
// back to its pool by its own settings) when the end hides or the robot goes away.
//
// Sits on the beam's object, after the LaserBeam, so that it follows the beam's state of the
// same frame.
#include "core/pool/pool_template.h"
#include "engine/component.h"
#include "engine/object.h"

class LaserBeam;
struct LaserBeamEffect;
class Vfx;

class LaserBeamEndEffects : public engine::Component {
 public:
  static constexpr int PRELOAD_COUNT = 5;

  LaserBeam* beam = nullptr;  // left null: the LaserBeam of this object
  Kestrel::Core::Runtime::PoolTemplate startEffect;
  Kestrel::Core::Runtime::PoolTemplate endEffect;

  // The effect shown at that end now; null while the end hides.
  Vfx* StartShown() const;
  Vfx* EndShown() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Follow(const LaserBeamEffect& end, const Kestrel::Core::Runtime::PoolTemplate& effect,
              engine::Handle<Vfx>& shown);
  static Vfx* Live(const engine::Handle<Vfx>& shown);
  static void StopShown(engine::Handle<Vfx>& shown);

  engine::Handle<Vfx> startShown_;
  engine::Handle<Vfx> endShown_;
};

#include "battle/effects/vfx.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "battle/battle_test_support.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/vfx_spawner.h"
#include "core/pool/pool_template.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;

namespace {

// dt of 0.05 s: 20 frames make the 1 s stop wait, 30 the 1.5 s return.
constexpr float DT = 0.05f;

class VfxTest : public battle_test::BattleTest {
 protected:
  // An effect with an emitter on its root and one on a child (a spark under the smoke).
  PoolTemplate EffectTemplate(bool selfStop, float stopTime, float destroyTime) {
    return PoolTemplate::FromBuilder("smoke", [this, selfStop, stopTime, destroyTime](engine::GameObject& go) {
      go.AddComponent<ParticleEmitter>();
      go.AddComponent<TrailEmitter>();
      eng.CreateGameObject("spark", go.GetTransform()).AddComponent<ParticleEmitter>();
      go.GetTransform().SetLocalScale(glm::vec3(2.f));
      auto* vfx = go.AddComponent<Vfx>();
      vfx->selfStop = selfStop;
      vfx->waitToStopTime = stopTime;
      vfx->waitToDestroyTime = destroyTime;
    });
  }

  static bool Emitting(const Vfx& vfx) {
    if (vfx.particleSystems.empty()) return false;
    for (const ParticleEmitter* p : vfx.particleSystems) {
      if (!p->IsEmitting()) return false;
    }
    return true;
  }
  static bool AnyEmitting(const Vfx& vfx) {
    for (const ParticleEmitter* p : vfx.particleSystems) {
      if (p->IsEmitting()) return true;
    }
    return false;
  }
  bool Home(const Vfx& vfx) const { return !vfx.GetGameObject().ActiveSelf(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(DT);
  }
};

TEST_F(VfxTest, SelfStopStopsEmittingAfterStopTimeAndReturnsAfterDestroyTime) {
  const PoolTemplate tmpl = EffectTemplate(true, 1.f, 0.5f);
  Frames(3);  // the effect is spawned in the middle of the game, not at time 0
  Vfx* vfx = Spawn<Vfx>(tmpl, {1, 2, 3});
  ASSERT_NE(vfx, nullptr);
  ASSERT_EQ(vfx->particleSystems.size(), 2u);  // the child's emitter too
  ASSERT_EQ(vfx->trailRenderers.size(), 1u);
  const int cached = PoolOf(tmpl)->Cached();
  EXPECT_TRUE(Emitting(*vfx));

  Frames(19);  // 0.95 s
  EXPECT_TRUE(Emitting(*vfx));
  Frames(1);  // 1.0 s: stops emitting, stays out while its particles finish
  EXPECT_FALSE(AnyEmitting(*vfx));
  EXPECT_FALSE(Home(*vfx));
  Frames(9);  // 1.45 s
  EXPECT_FALSE(Home(*vfx));
  Frames(1);  // 1.5 s
  EXPECT_TRUE(Home(*vfx));
  EXPECT_EQ(PoolOf(tmpl)->Cached(), cached + 1);
  Frames(40);
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(VfxTest, SelfStopWithoutDestroyTimeReturnsWhenItStops) {
  const PoolTemplate tmpl = EffectTemplate(true, 0.5f, 0.f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  Frames(9);
  EXPECT_FALSE(Home(*vfx));
  Frames(1);
  EXPECT_TRUE(Home(*vfx));
}

TEST_F(VfxTest, WithoutSelfStopItStaysUntilStopped) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.5f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  Frames(200);
  EXPECT_FALSE(Home(*vfx));
  EXPECT_TRUE(Emitting(*vfx));
  EXPECT_FALSE(vfx->IsSequenceRunning());
}

TEST_F(VfxTest, StopCancelsTheSelfStopSequenceAndReturnsAfterDestroyTime) {
  const PoolTemplate tmpl = EffectTemplate(true, 1.f, 0.5f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  Frames(5);  // 0.25 s
  vfx->Stop();
  EXPECT_FALSE(AnyEmitting(*vfx));
  Frames(9);  // 0.70 s
  EXPECT_FALSE(Home(*vfx));
  Frames(1);  // 0.75 s: 0.5 s after Stop, not 1.5 s after the spawn
  EXPECT_TRUE(Home(*vfx));

  // The cancelled sequence does not come back to return the effect a second time, nor to stop
  // the next use of the same copy early.
  Vfx* again = Spawn<Vfx>(tmpl);
  ASSERT_EQ(again, vfx);
  EXPECT_TRUE(Emitting(*again));
  Frames(19);  // 0.95 s of its new life, past the old 1.0 s and 1.5 s marks
  EXPECT_TRUE(Emitting(*again));
  EXPECT_FALSE(Home(*again));
  Frames(11);
  EXPECT_TRUE(Home(*again));
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(VfxTest, StopWithoutDestroyTimeReturnsAtOnceAndTwiceIsHarmless) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  vfx->Stop();
  EXPECT_TRUE(Home(*vfx));
  vfx->Stop();
  vfx->DespawnEffect();
  Frames(10);
  EXPECT_EQ(PoolOf(tmpl)->Cached(), 5);  // the preloaded five, this one among them, once
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(VfxTest, StopAgainRestartsTheDestroyWait) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.5f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  vfx->Stop();
  Frames(8);  // 0.4 s
  vfx->Stop();
  Frames(9);  // 0.85 s: the first wait would have ended at 0.5 s
  EXPECT_FALSE(Home(*vfx));
  Frames(1);
  EXPECT_TRUE(Home(*vfx));
}

TEST_F(VfxTest, DespawnDetachesRestoresScaleAndReturns) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.f);
  engine::GameObject& muzzle = eng.CreateGameObject("muzzle");
  muzzle.GetTransform().SetPosition({5, 0, 0});
  Vfx* vfx = Spawn<Vfx>(tmpl, glm::vec3(0.f), &muzzle.GetTransform());
  EXPECT_EQ(vfx->RootScale(), glm::vec3(2.f));
  vfx->GetTransform().SetLocalScale(glm::vec3(7.f));
  vfx->DespawnEffect();
  EXPECT_TRUE(Home(*vfx));
  EXPECT_EQ(vfx->GetTransform().Parent(), nullptr);
  EXPECT_EQ(vfx->GetTransform().LocalScale(), glm::vec3(2.f));
  // Taking the muzzle away later does not take the pooled effect with it.
  eng.Destroy(&muzzle);
  eng.Step(DT);
  EXPECT_EQ(Spawn<Vfx>(tmpl), vfx);
}

TEST_F(VfxTest, EffectUnderAnInactiveParentGoesBackAtOnceOnStop) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.5f);
  engine::GameObject& gun = eng.CreateGameObject("gun");
  Vfx* vfx = Spawn<Vfx>(tmpl, glm::vec3(0.f), &gun.GetTransform());
  gun.SetActive(false);  // the gun went back to its own pool
  vfx->Stop();
  EXPECT_TRUE(Home(*vfx));
  EXPECT_EQ(vfx->GetTransform().Parent(), nullptr);
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(VfxTest, TrailsAreClearedOnEveryUse) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  const auto first = vfx->trailRenderers[0]->ClearCount();
  vfx->DespawnEffect();
  ASSERT_EQ(Spawn<Vfx>(tmpl), vfx);
  // Once as it went back, once as it came out again.
  EXPECT_EQ(vfx->trailRenderers[0]->ClearCount(), first + 2);
}

TEST_F(VfxTest, SetInfoTurnsTheUpAxis) {
  const PoolTemplate tmpl = EffectTemplate(false, 1.f, 0.f);
  Vfx* vfx = Spawn<Vfx>(tmpl);
  for (glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -3), glm::vec3(0, -1, 0), glm::vec3(1, 1, 0)}) {
    vfx->SetInfo(dir);
    const glm::vec3 up = vfx->GetTransform().Up();
    const glm::vec3 want = glm::normalize(dir);
    EXPECT_NEAR(up.x, want.x, 1e-5f);
    EXPECT_NEAR(up.y, want.y, 1e-5f);
    EXPECT_NEAR(up.z, want.z, 1e-5f);
  }
  const glm::quat before = vfx->GetTransform().Rotation();
  vfx->SetInfo(glm::vec3(0.f));
  EXPECT_EQ(vfx->GetTransform().Rotation(), before);
}

TEST_F(VfxTest, InvalidWaitIsLoggedAndTheEffectStillComesBack) {
  Vfx* vfx = Spawn<Vfx>(EffectTemplate(true, std::nanf(""), 0.f));
  EXPECT_EQ(Errors("invalid wait time"), 1u);
  Frames(2);
  EXPECT_TRUE(Home(*vfx));
}

TEST_F(VfxTest, SpawnerPlacesTheEffectWithItsRotation) {
  auto* spawner = eng.CreateGameObject("on_death").AddComponent<VfxSpawner>();
  spawner->vfx = EffectTemplate(false, 1.f, 0.f);
  spawner->rotation = {0.f, 90.f, 0.f};
  Vfx* atPosition = spawner->SpawnVfx(glm::vec3(1, 2, 3));
  ASSERT_NE(atPosition, nullptr);
  EXPECT_EQ(atPosition->GetTransform().Position(), glm::vec3(1, 2, 3));
  const glm::vec3 forward = atPosition->GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1.f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.f, 1e-5f);

  engine::GameObject& point = eng.CreateGameObject("point");
  point.GetTransform().SetPosition({-4, 0, 8});
  Vfx* atPoint = spawner->SpawnVfx(point.GetTransform());
  ASSERT_NE(atPoint, nullptr);
  EXPECT_NE(atPoint, atPosition);
  EXPECT_EQ(atPoint->GetTransform().Position(), glm::vec3(-4, 0, 8));
  EXPECT_EQ(atPoint->GetTransform().Parent(), nullptr);
}

TEST_F(VfxTest, SpawnerWithoutTemplateSaysSo) {
  auto* spawner = eng.CreateGameObject("on_death").AddComponent<VfxSpawner>();
  EXPECT_EQ(spawner->SpawnVfx(glm::vec3(0.f)), nullptr);
  EXPECT_EQ(Errors("has no effect template"), 1u);
}

}  // namespace

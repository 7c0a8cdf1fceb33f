// Zombies and bosses on a real engine: a flat navmesh with a barrier across it (layer 10, its
// face at x = 0), the authored machines from assets/fsm, pooled units built like the game's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "app/game_manager.h"
#include "battle/battle_events.h"
#include "battle/core/agent.h"
#include "battle/effects/fly_text_vfx.h"
#include "battle/effects/progress_bar_sprite.h"
#include "battle/effects/sprite_renderer.h"
#include "battle/effects/world_text.h"
#include "battle/game_mode.h"
#include "battle/map/map_controller.h"
#include "battle/units/boss_zombie.h"
#include "battle/units/soldier.h"
#include "battle/units/soldier_action.h"
#include "battle/units/soldier_visual_effect.h"
#include "battle/units/zombie_animation_event.h"
#include "battle/units/zombie_fsm.h"
#include "core/events/event_manager.h"
#include "core/fsm/fsm_behaviour.h"
#include "core/fsm/fsm_registry.h"
#include "core/pool/fast_pool.h"
#include "core/pool/fast_pool_extension.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/self_despawn_behaviour.h"
#include "core/tick/tick_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine_fixture.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs_store.h"
#include "profiles/player_profile.h"
#include "progression/bonus_stat_calculator.h"

namespace {

using namespace Kestrel::Core::Runtime;
using Kestrel::FSM::FsmBehaviour;
using Kestrel::FSM::FsmStatus;
using engine::LogLevel;

// A fixed step makes the runs repeatable; Run and RunUntil turn seconds into steps of this length.
constexpr float FRAME = 1.f / 60.f;
constexpr float BARRIER_FACE_X = 0.f;

// What the effect and text templates are made of: enough to be pooled and found.
class EffectMarker : public SelfDespawnBehaviour {};

// The attack clip's name and length are parameters because the pace test varies both; the pooled
// units use the defaults.
engine::AnimatorControllerDesc ZombieAnimation(const std::string& attackClip = "zombie_attack",
                                               float attackLength = 1.2f) {
  using M = engine::AnimatorConditionMode;
  using P = engine::AnimatorParameterType;
  engine::AnimatorControllerDesc d;
  d.name = "zombie";
  // The attack clip loops and carries one hit event at half its length, 0.6 s into the 1.2 s clip,
  // so each pass through it adds one to hitFrames.
  d.clips = {
      {"zombie_idle", 1.f, true, {}},
      {"zombie_walk", 0.8f, true, {}},
      {attackClip, attackLength, true, {{attackLength / 2, std::string(ZombieAnimationEvent::HIT_FRAME_EVENT)}}},
      {"zombie_die", 1.f, false, {}},
  };
  d.parameters = {{"Move", P::Bool},         {"Attack", P::Bool},  {"AttackSpeed", P::Float, 1.f},
                  {"Idle", P::Trigger},      {"Die", P::Trigger},  {"Win", P::Trigger},
                  {"Lose", P::Trigger}};
  // Attack is the one state whose speed is multiplied by a parameter. With AttackSpeed at 2.4 its
  // 1.2 s clip takes 0.5 s, while the other clips keep their own speed.
  d.states = {{"Idle", "zombie_idle"}, {"Move", "zombie_walk"}, {"Attack", attackClip, 1.f, "AttackSpeed"},
              {"Die", "zombie_die"},   {"Win", "zombie_idle"},  {"Lose", "zombie_idle"}};
  // Die, Win and Lose are reached from any state by trigger, and the Move and Attack flags cannot
  // leave them. Another any-state trigger can: an Idle trigger fired at a dying unit would stand
  // it up again, which the boss death test watches for.
  d.transitions = {
      {.fromAnyState = true, .to = "Die", .conditions = {{"Die", M::If}}},
      {.fromAnyState = true, .to = "Idle", .conditions = {{"Idle", M::If}}, .canTransitionToSelf = true},
      {.fromAnyState = true, .to = "Win", .conditions = {{"Win", M::If}}},
      {.fromAnyState = true, .to = "Lose", .conditions = {{"Lose", M::If}}},
      {.from = "Idle", .to = "Move", .conditions = {{"Move", M::If}}},
      {.from = "Move", .to = "Idle", .conditions = {{"Move", M::IfNot}}},
      {.from = "Idle", .to = "Attack", .conditions = {{"Attack", M::If}}},
      {.from = "Move", .to = "Attack", .conditions = {{"Attack", M::If}}},
      {.from = "Attack", .to = "Idle", .conditions = {{"Attack", M::IfNot}}},
  };
  return d;
}

// Gold and experience are zero here, so a test about payment has to set its own amounts.
AgentInfo ZombieInfo() {
  AgentInfo info;
  info.Hp = 100;
  info.AttackRange = 1.5f;
  info.AttackSpeed = 1;
  info.MoveSpeed = 3;
  info.gold = 0;
  info.exp = 0;
  return info;
}

class ZombieTest : public EngineTest {
 protected:
  ZombieTest() {
    TickManager::Instance();
    eng.CreateGameObject("pools").AddComponent<FastPoolManager>();
    // The order matters: loading needs the registered steps, and the unit templates further down
    // read machines and controller when a copy is built, so both must be filled before the first
    // spawn.
    RegisterZombieFsm(registry);
    machines = LoadZombieMachines(std::string(CABOOSE_SOURCE_DIR) + "/assets", registry);
    EXPECT_TRUE(machines.Ok()) << (machines.errors.empty() ? "" : machines.errors.front());
    controller = engine::AnimatorController::Create(ZombieAnimation());

    engine::NavMeshGround ground;
    // The ground runs on to x = 10, behind the barrier, and the mesh is built without obstacles. A
    // path to x = 6 is therefore unbroken, and a zombie that halts at the barrier was halted by
    // its state machine, not by the navigation.
    ground.AddRectangle({-20, 0, -10}, {10, 0, 10});
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.25f;
    EXPECT_TRUE(engine::NavigationWorld::Of(eng).Build(ground, {}, settings));

    // The barrier: the only thing on layer 10, at the local origin of its stand as the map's
    // barrier is. Colliders on other layers stand in the way to show that only the barrier stops
    // a zombie (the navmesh does not know any of them).
    engine::GameObject& stand = eng.CreateGameObject("barrier stand");
    // The box is 1 wide, so a centre at 0.5 puts its near face at x = 0. The stand carries this
    // offset, which leaves the barrier's own local position at zero; the shake test reads that
    // position's length as the displacement.
    stand.GetTransform().SetPosition({BARRIER_FACE_X + 0.5f, 1, 0});
    barrier = &eng.CreateGameObject("barrier", stand.GetTransform());
    barrier->SetLayer(10);
    barrier->AddComponent<engine::BoxCollider>()->SetSize({1, 4, 20});
    AddBox("another zombie", Soldier::ENEMY_LAYER, {-6, 1, 0}, {1, 2, 1});
    AddBox("scenery", 8, {-4, 1, 0}, {1, 2, 1});

    goldText = PoolTemplate::FromBuilder("gold_text", [](engine::GameObject& go) {
      go.AddComponent<WorldText>();
      go.AddComponent<FlyTextVfx>();
    });
    // The builder runs when the pool needs a new copy. A reused copy keeps its components and
    // listeners, so what a spawn has to reset must be reset by the units themselves.
    eng.GetResources().Register("zombie", [this](engine::GameObject& go) { BuildZombie(go, false, controller); });
    eng.GetResources().Register("boss", [this](engine::GameObject& go) { BuildZombie(go, true, controller); });
  }

  void AddBox(const std::string& name, int layer, const glm::vec3& at, const glm::vec3& size) {
    engine::GameObject& go = eng.CreateGameObject(name);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::BoxCollider>()->SetSize(size);
  }

  // A zombie as the unit templates make it: the body with its parts, the model with the animator
  // and the hit-frame relay, the shadow; the soldier last so that it finds its parts.
  Soldier* BuildZombie(engine::GameObject& go, bool boss, std::shared_ptr<const engine::AnimatorController> anim) {
    go.AddComponent<engine::NavMeshAgent>()->SetRadius(0.4f);
    go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* col = go.AddComponent<engine::CapsuleCollider>();
    // The centre lies 1 above the feet. The radius stays at its default, and the hit effect test
    // counts on that: for a zombie at x = -12 it expects the surface at -11.5.
    col->SetCenter({0, 1, 0});
    go.AddComponent<AgentDamageable>();
    go.AddComponent<AgentDamageDealer>();
    go.AddComponent<SoldierAction>();
    auto* vfx = go.AddComponent<SoldierVisualEffect>();
    // Units of one kind are handed the same machine object; the status and the current state are
    // read from each unit's own FsmBehaviour.
    go.AddComponent<FsmBehaviour>(boss ? machines.boss : machines.zombie);
    engine::GameObject& model = eng.CreateGameObject("model", go.GetTransform());
    model.AddComponent<engine::Animator>(std::move(anim));
    auto* relay = model.AddComponent<ZombieAnimationEvent>();
    engine::GameObject& shadow = eng.CreateGameObject("shadow", go.GetTransform());
    Soldier* soldier = boss ? go.AddComponent<BossZombie>() : go.AddComponent<Soldier>();
    soldier->shadow = &shadow.GetTransform();
    if (boss) {
      engine::GameObject& bar = eng.CreateGameObject("hp bar", go.GetTransform());
      auto* filler = eng.CreateGameObject("filler", bar.GetTransform()).AddComponent<SpriteRenderer>();
      auto* hpBar = bar.AddComponent<ProgressBarSprite>();
      hpBar->filler = filler;
      filler->size = {1, 0.2f};
      // The cast holds because the same flag chose BossZombie above. The ordinary unit gets no
      // bar.
      static_cast<BossZombie*>(soldier)->hpBar = hpBar;
    }
    soldier->goldText = goldText;
    // The counter is shared by the units built in a test and is not reset between spawns, so tests
    // that count blows take its value first and compare with that.
    relay->onDealDamage.Add([this] { ++hitFrames; });
    relay->onDealDamage.Add(vfx, &SoldierVisualEffect::OnDealDamage);
    // Just the boss is wired to shake the barrier; an ordinary zombie's hit frame ends at the
    // counter and the effect.
    if (boss) relay->onDealDamage.Add(static_cast<BossZombie*>(soldier), &BossZombie::ImpactBarrier);
    return soldier;
  }

  template <class T>
  T* Spawn(const char* prefab, const glm::vec3& at, const AgentInfo& info, const glm::vec3& destination,
           TeamType team = TeamType::Enemy) {
    T* unit = FastPoolExtension::Spawn<T>(prefab, at);
    EXPECT_NE(unit, nullptr);
    // ASSERT_* cannot be used in a function that returns a value, hence the EXPECT followed by a
    // return by hand.
    if (!unit) return nullptr;
    unit->SetInfo(team, info);
    // Setting the destination after SetInfo is early enough, because the machine starts with the
    // next step and reads it then.
    unit->destination = destination;
    return unit;
  }
  Soldier* SpawnZombie(const glm::vec3& at, const AgentInfo& info = ZombieInfo(), const glm::vec3& to = {6, 0, 0}) {
    return Spawn<Soldier>("zombie", at, info, to);
  }

  void Run(float seconds) {
    // Time is rounded up to whole frames, and summing floats may shift the count by one, so tests
    // should leave a margin instead of relying on an exact number of steps.
    for (float t = 0; t < seconds; t += FRAME) eng.Step(FRAME);
  }
  // Steps until done() or the time is up; false when it never held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is asked before each step, so one that already holds costs no frame, and once
    // more after the last step. Since it runs every frame, it may also take samples, as the shake
    // test does.
    for (float t = 0; t < seconds; t += FRAME) {
      if (done()) return true;
      eng.Step(FRAME);
    }
    return done();
  }

  static FsmBehaviour& Fsm(Soldier& s) { return *s.fsmBehaviour; }
  static std::string State(Soldier& s) {
    // A machine that has no current state gives "none", so a failed comparison prints a readable
    // text and no null is followed.
    return s.fsmBehaviour->CurrentState() ? s.fsmBehaviour->CurrentState()->Name() : "none";
  }
  static engine::NavMeshAgent& Nav(Soldier& s) { return *s.GetGameObject().GetComponent<engine::NavMeshAgent>(); }
  static engine::Animator& Anim(Soldier& s) { return *s.soldierAction->animator; }
  static glm::vec3 Pos(Soldier& s) { return s.GetTransform().Position(); }
  static bool Active(Soldier& s) { return s.GetGameObject().ActiveInHierarchy(); }
  // Tests rely on this search passing over inactive objects: an effect that was despawned sits in
  // its pool and must no longer be counted.
  std::vector<EffectMarker*> ActiveMarkers() const { return eng.FindObjectsOfType<EffectMarker>(); }
  std::vector<FlyTextVfx*> GoldTexts() const { return eng.FindObjectsOfType<FlyTextVfx>(); }

  // A game manager with a player profile on an in-memory store.
  std::shared_ptr<PlayerProfile> WithPlayer() {
    // The in-memory store has to be in place before InitProfiles, so that the profile does not
    // read or write the player data of the machine the tests run on.
    eng.SetPrefs(engine::PrefsStore::InMemory());
    GameManager::RegisterTemplate(eng.GetResources());
    GameManager* manager = GameManager::Instance();
    auto player = std::make_shared<PlayerProfile>();
    manager->profiles = {player};
    manager->InitProfiles();
    // The profile is fetched from the manager, by the route other code can take, so a null here
    // means that the set-up failed and not the payment under test.
    return manager->GetProfile<PlayerProfile>();
  }

  // Counts AgentDeadEvents and remembers the last one's agent.
  void CountDeaths() {
    // Deaths before this call are not counted, so it has to come before the kill.
    EventManager::Instance().AddListener<AgentDeadEvent>(&deaths, [this](AgentDeadEvent& e) {
      ++deaths;
      lastDead = e.deadAgent;
    });
  }

  Kestrel::FSM::FsmRegistry registry;
  ZombieMachines machines;
  std::shared_ptr<const engine::AnimatorController> controller;
  PoolTemplate goldText;
  engine::GameObject* barrier = nullptr;
  int hitFrames = 0;
  int deaths = 0;
  // Compared by address only. By the time a test looks at it, an ordinary zombie is already back
  // in its pool.
  Agent* lastDead = nullptr;
};

// --- set-up ---------------------------------------------------------------------------------------

TEST_F(ZombieTest, TeamAndBossDecideTagLayerAndWhatTheUnitAimsAt) {
  struct Case {
    TeamType team;
    bool boss;
    const char* tag;
    int layer;
    const char* targetTag;
    int targetMask;
  };
  // The masks are single layer bits: an enemy aims at layer 6, 1 << 6 = 64, and an ally at layer
  // 7, 1 << 7 = 128. The boss flag changes the tag of an enemy and nothing of an ally.
  const Case cases[] = {
      {TeamType::Enemy, false, "Enemy", 7, "Ally", 64},
      {TeamType::Enemy, true, "BossEnemy", 7, "Ally", 64},
      {TeamType::Ally, false, "Ally", 6, "Enemy", 128},
      {TeamType::Ally, true, "Ally", 6, "Enemy", 128},
  };
  for (const Case& c : cases) {
    Soldier* s = Spawn<Soldier>("zombie", {-12, 0, 0}, ZombieInfo(), {6, 0, 0}, c.team);
    // The team is already set at this point, so the tag has to follow the boss flag when that
    // changes later: the second row goes from "Enemy" to "BossEnemy" here.
    s->SetBoss(c.boss);
    EXPECT_EQ(s->GetGameObject().Tag(), c.tag) << c.tag;
    EXPECT_EQ(s->GetGameObject().Layer(), c.layer) << c.tag;
    EXPECT_EQ(s->targetTag, c.targetTag) << c.tag;
    EXPECT_EQ(s->targetLayerMask, c.targetMask) << c.tag;
    EXPECT_FLOAT_EQ(s->maxHp, 100.f);
    // Sending the unit back lets the next row reuse it, so a tag, layer or target left over from
    // the previous team would show up there.
    s->SelfDespawn();
  }
}

TEST_F(ZombieTest, StateMachineStartsOneFrameAfterSpawnWithTheDestinationSetMeanwhile) {
  // Spawned by hand and not through the helper, so that the status can be checked between SetInfo
  // and the destination.
  Soldier* z = FastPoolExtension::Spawn<Soldier>("zombie", {-12, 0, 0});
  ASSERT_NE(z, nullptr);
  z->SetInfo(TeamType::Enemy, ZombieInfo());
  EXPECT_EQ(Fsm(*z).Status(), FsmStatus::Stop);
  z->destination = {6, 0, 2};
  eng.Step(FRAME);
  EXPECT_EQ(Fsm(*z).Status(), FsmStatus::Playing);
  EXPECT_EQ(State(*z), "Move");
  // The tolerance is slightly more than one 0.25 navmesh cell, which leaves room for a destination
  // that is moved onto the mesh.
  EXPECT_NEAR(Nav(*z).Destination().x, 6.f, 0.3f);
  EXPECT_NEAR(Nav(*z).Destination().z, 2.f, 0.3f);
  EXPECT_TRUE(Anim(*z).GetBool("Move"));
}

// --- walking to the barrier -------------------------------------------------------------------------

TEST_F(ZombieTest, WalksToTheBarrierStopsThereAndAttacks) {
  Soldier* z = SpawnZombie({-12, 0, 0});
  Run(1.f);
  EXPECT_EQ(State(*z), "Move");
  // At speed 3 a full second would bring it from -12 to about -9; -11 leaves room for the start-up
  // frame and for acceleration.
  EXPECT_GT(Pos(*z).x, -11.f) << "walking";
  EXPECT_FALSE(Nav(*z).IsStopped());

  ASSERT_TRUE(RunUntil([&] { return State(*z) == "Attack"; }, 10.f)) << "stopped at x " << Pos(*z).x;
  // Halted as soon as the barrier came within its attack range along its forward axis, past the
  // colliders of other layers on the way.
  const glm::vec3 stop = Pos(*z);
  // With a range of 1.5 the ideal stop is x = -1.5. A frame at speed 3 covers 0.05, so the window
  // from -1.6 to -1.3 admits the few frames between noticing the barrier and standing still, but
  // no walk up to the face.
  EXPECT_LT(stop.x, BARRIER_FACE_X - 1.3f);
  EXPECT_GT(stop.x, BARRIER_FACE_X - 1.6f);
  EXPECT_TRUE(Nav(*z).IsStopped());
  EXPECT_TRUE(Anim(*z).GetBool("Attack"));
  EXPECT_FALSE(Anim(*z).GetBool("Move"));

  Run(2.f);
  EXPECT_NEAR(glm::distance(Pos(*z), stop), 0.f, 1e-3f) << "stays at the barrier";
  EXPECT_EQ(State(*z), "Attack");
  EXPECT_TRUE(Anim(*z).IsInState("Attack"));
  // One attack a second plays the 1.2 s clip at 1.2 times its speed, which puts the first hit
  // frame about 0.5 s after the attack begins, well within the two seconds run above.
  EXPECT_GE(hitFrames, 1) << "the attack clip's hit frame reaches the relay";
}

TEST_F(ZombieTest, AttackAnimationPlaysOnceEveryAttackInterval) {
  // Spawned facing the barrier within reach: it attacks at once.
  Soldier* z = SpawnZombie({BARRIER_FACE_X - 1.f, 0, 0}, [] {
    AgentInfo info = ZombieInfo();
    info.AttackSpeed = 2;
    return info;
  }());
  // The barrier is looked for along the forward axis, so a unit standing within reach still has to
  // face it before the machine starts.
  z->GetTransform().SetForward({1, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return Anim(*z).IsInState("Attack"); }, 1.f));
  // Counted from the moment the animator is in Attack, so the time before the first swing does not
  // lower the count.
  const int before = hitFrames;
  Run(3.f);
  // Two attacks a second: the 1.2 s clip plays at 2.4 times its speed, one hit frame per attack.
  EXPECT_NEAR(hitFrames - before, 6, 1);
  EXPECT_FLOAT_EQ(Anim(*z).GetFloat("AttackSpeed"), 2.4f);
}

TEST_F(ZombieTest, BossWalksToWhereTheBarrierStandsBetweenItAndTheTrainAndStopsWithinRange) {
  engine::GameObject& train = eng.CreateGameObject("train");
  train.GetTransform().SetPosition({5, 0, 0});
  // The boss looks for the train when it enters Move, so the train has to be set before the first
  // step.
  BattleTargets::Of(eng).SetTrain(&train);
  AgentInfo info = ZombieInfo();
  info.AttackRange = 2;
  // The destination passed here is a placeholder: entering Move replaces it with the point where
  // the ray meets the barrier.
  BossZombie* boss = Spawn<BossZombie>("boss", {-12, 0, 6}, info, {0, 0, 0});
  EXPECT_EQ(boss->GetGameObject().Tag(), "BossEnemy");

  eng.Step(FRAME);
  ASSERT_EQ(State(*boss), "Move");
  // The ray from (-12, 0, 6) to the train meets the barrier's face at x = 0.
  const glm::vec3 expected{BARRIER_FACE_X, 0, 6.f - 6.f * 12.f / 17.f};
  EXPECT_NEAR(boss->destination.x, expected.x, 1e-3f);
  EXPECT_NEAR(boss->destination.y, Pos(*boss).y, 1e-4f) << "at the boss's own height, not the hit's";
  EXPECT_NEAR(boss->destination.z, expected.z, 1e-3f);
  EXPECT_TRUE(Anim(*boss).GetBool("Move"));

  ASSERT_TRUE(RunUntil([&] { return State(*boss) == "Attack"; }, 10.f));
  const glm::vec3 stop = Pos(*boss);
  // The boss's range is measured to its destination point, whereas the ordinary zombie measures
  // along its forward axis. A frame at speed 3 covers 0.05, so a stop between 1.8 and 2 means that
  // it halted within a few frames.
  const float reach = glm::distance(stop, boss->destination);
  EXPECT_LE(reach, 2.f);
  EXPECT_GT(reach, 1.8f) << "stops as soon as it is within range, not at the barrier";
  EXPECT_TRUE(Nav(*boss).IsStopped());
  EXPECT_TRUE(Anim(*boss).GetBool("Attack"));
  Run(1.f);
  EXPECT_NEAR(glm::distance(Pos(*boss), stop), 0.f, 1e-3f);
}

TEST_F(ZombieTest, BossBlowsShakeTheBarrierInTheNormalModeOnly) {
  auto* map = eng.CreateGameObject("map").AddComponent<MapController>();
  // Hands the fixture's barrier to the map, so that the object shaken is the one whose local
  // position is read below.
  map->barrierTrans.Reset(barrier);
  engine::GameObject& train = eng.CreateGameObject("train");
  train.GetTransform().SetPosition({5, 0, 0});
  BattleTargets::Of(eng).SetTrain(&train);
  AgentInfo info = ZombieInfo();
  info.AttackRange = 2;
  for (GameMode mode : {GameMode::Normal, GameMode::BossHunt}) {
    SetCurrentGameMode(mode);
    // The ray hits the barrier at x = 0, so with a range of 2 the boss walks one unit, about a
    // third of a second, and then strikes once a second. Two blows fit well into the four seconds
    // allowed.
    BossZombie* boss = Spawn<BossZombie>("boss", {-3, 0, 0}, info, {0, 0, 0});
    const int hitsBefore = hitFrames;
    float shake = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
          // The largest offset over all frames is kept, because a shake swings back through zero
          // and a single reading could miss it.
          shake = std::max(shake, glm::length(barrier->GetTransform().LocalPosition()));
          // Waiting for the second blow guarantees that frames after the first one were sampled
          // too.
          return hitFrames >= hitsBefore + 2;
        },
        4.f));
    // Lets the last shake run out, so that the Boss Hunt round starts with the barrier at rest.
    // The comparison with exactly zero below also needs the shake to end exactly where it began.
    Run(MapController::IMPACT_DURATION);
    if (mode == GameMode::Normal) {
      EXPECT_GT(shake, 0.01f) << "each blow shakes the barrier";
    } else {
      EXPECT_EQ(shake, 0.f) << "no barrier shakes in Boss Hunt";
    }
    // Without this the first boss would go on striking during the next round and add to its hit
    // count.
    boss->SelfDespawn();
  }
}

TEST_F(ZombieTest, BossHealthBarFollowsItsHealth) {
  AgentInfo info = ZombieInfo();
  info.Hp = 200;
  BossZombie* boss = Spawn<BossZombie>("boss", {-12, 0, 6}, info, {0, 0, 0});
  ASSERT_NE(boss->hpBar, nullptr);
  EXPECT_TRUE(boss->hpBar->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(boss->hpBar->value, 1.f);
  boss->damageable->TakeDamage(50, nullptr);
  EXPECT_LT(boss->info.Hp, 200.f);
  // The bar is compared with the health that is left and not with 150 / 200, so the test holds
  // whatever part of the 50 damage actually gets through.
  EXPECT_FLOAT_EQ(boss->hpBar->value, boss->info.Hp / 200.f);
  boss->damageable->TakeDamage(30, nullptr);
  EXPECT_FLOAT_EQ(boss->hpBar->value, boss->info.Hp / 200.f);
}

TEST_F(ZombieTest, BossWithoutATrainStaysWhereItIs) {
  BossZombie* boss = Spawn<BossZombie>("boss", {-12, 0, 6}, ZombieInfo(), {0, 0, 0});
  Run(1.f);
  EXPECT_EQ(State(*boss), "Move");
  // Height is left out, so the boss settling onto the navmesh does not count as having moved.
  EXPECT_NEAR(std::hypot(Pos(*boss).x + 12.f, Pos(*boss).z - 6.f), 0.f, 0.05f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "BossStartMoveAction : no train to aim at"));
}

// --- battle end and reset ---------------------------------------------------------------------------

TEST_F(ZombieTest, StopBattlePausesTheMachineAndLeavesTheZombieIdleWhereItIs) {
  Soldier* z = SpawnZombie({-12, 0, 0});
  Run(1.f);
  ASSERT_EQ(State(*z), "Move");
  StopBattleEvent stop;
  stop.Trigger();
  // Taken after the event, so movement up to the stop is not held against the zombie.
  const glm::vec3 at = Pos(*z);
  Run(1.5f);
  EXPECT_NEAR(glm::distance(Pos(*z), at), 0.f, 1e-3f) << "no movement after the battle stopped";
  // Pause and not Stop: the machine keeps its current state, which is why "Move" is still reported
  // below although the animator has gone back to Idle.
  EXPECT_EQ(Fsm(*z).Status(), FsmStatus::Pause);
  EXPECT_EQ(State(*z), "Move");
  EXPECT_TRUE(Nav(*z).IsStopped());
  EXPECT_FALSE(Anim(*z).GetBool("Move"));
  EXPECT_FALSE(Anim(*z).GetBool("Attack"));
  EXPECT_TRUE(Anim(*z).IsInState("Idle"));
}

TEST_F(ZombieTest, ResetBattleReturnsTheZombieToItsPoolAndTheCopyWalksAgainWhenReused) {
  Soldier* z = SpawnZombie({-12, 0, 0});
  Run(1.f);
  FastPool* pool = z->Pool();
  ASSERT_NE(pool, nullptr);
  // The pool may already hold spare copies, so the return is checked as one more than before and
  // not as a fixed number.
  const int cached = pool->Cached();
  ResetBattleEvent reset;
  reset.Trigger();
  // No frame is run between the event and this check: the zombie has to be back in its pool by the
  // time Trigger returns.
  EXPECT_FALSE(Active(*z));
  EXPECT_EQ(pool->Cached(), cached + 1);
  // Stopped, not paused, so the next spawn begins with the initial state again and does not resume
  // where this life ended.
  EXPECT_EQ(Fsm(*z).Status(), FsmStatus::Stop);
  Run(0.5f);

  Soldier* again = SpawnZombie({-12, 0, 3});
  EXPECT_EQ(again, z) << "the pool hands the same copy out again";
  eng.Step(FRAME);
  EXPECT_EQ(Fsm(*again).Status(), FsmStatus::Playing);
  EXPECT_EQ(State(*again), "Move");
  Run(1.f);
  EXPECT_GT(Pos(*again).x, -11.f);
  // It listens again: a second reset finds it.
  reset.Trigger();
  EXPECT_FALSE(Active(*again));
}

// --- death -----------------------------------------------------------------------------------------

TEST_F(ZombieTest, DeathPaysTheBonusGoldWithAFloatingTextAndTheExperienceCutToAnInteger) {
  auto player = WithPlayer();
  ASSERT_NE(player, nullptr);
  BonusStatCalculator& calc = BonusStatCalculator::Instance();
  // The bonus gold is worked out in SetInfo, so the multiplier has to be set before the spawn; a
  // later change needs one of the events used in the next test.
  calc.bonusStatMultipliers[BonusStatType::Gold] = 2.f;
  CountDeaths();
  AgentInfo info = ZombieInfo();
  info.gold = 10 * 1.5f;  // base gold 10 times the level's multiplier 1.5
  info.exp = 4.7f;
  Soldier* z = SpawnZombie({-12, 0, 0}, info);
  Run(1.f);
  EXPECT_EQ(z->realBonusGold, calc.CalculateGold(15));
  // The line above compares with the calculator, this one with the plain number 10 * 1.5 * 2 = 30,
  // so an error inside the calculator would show as well.
  EXPECT_EQ(z->realBonusGold, engine::BigInteger(30));
  const engine::BigInteger gold = player->currentGold;
  const int exp = player->currentExp;
  // Read before the kill, because the zombie is in its pool when TakeDamage returns.
  const glm::vec3 at = Pos(*z);

  // Payment, the death event, the text and the return to the pool all happen within this call; no
  // step is run before the checks.
  z->damageable->TakeDamage(1000, nullptr);
  EXPECT_EQ(player->currentGold - gold, calc.CalculateGold(15));
  // The 4.7 experience is cut and not rounded: rounding would have paid 5.
  EXPECT_EQ(player->currentExp, exp + 4);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(lastDead, z);
  EXPECT_FALSE(Active(*z));
  EXPECT_EQ(Fsm(*z).Status(), FsmStatus::Stop);
  const auto texts = GoldTexts();
  ASSERT_EQ(texts.size(), 1u);
  const glm::vec3 textAt = texts[0]->GetTransform().Position();
  EXPECT_NEAR(glm::distance(textAt, at + glm::vec3(0, 1.5f, 0)), 0.f, 1e-4f);
  ASSERT_NE(texts[0]->text, nullptr);
  // The expected text comes from the same formatter, so this checks the amount shown and not how
  // it is written.
  EXPECT_EQ(texts[0]->text->text, FlyTextVfx::GoldText(engine::BigInteger(30)));
}

TEST_F(ZombieTest, BonusGoldFollowsTheGoldBonusAndBoosters) {
  BonusStatCalculator& calc = BonusStatCalculator::Instance();
  calc.bonusStatMultipliers[BonusStatType::Gold] = 2.f;
  AgentInfo info = ZombieInfo();
  info.gold = 15;
  Soldier* z = SpawnZombie({-12, 0, 0}, info);
  EXPECT_EQ(z->realBonusGold, engine::BigInteger(30));
  calc.bonusStatMultipliers[BonusStatType::Gold] = 3.f;
  // Changing the multiplier alone does not reach a living zombie; the event makes it work its gold
  // out again. It starts from the base amount each time: 15 * 3 = 45, not 30 * 3.
  GoldBonusUpdateEvent bonus;
  bonus.Trigger();
  EXPECT_EQ(z->realBonusGold, engine::BigInteger(45));
  calc.bonusStatMultipliers[BonusStatType::Gold] = 4.f;
  BoosterStatusChange booster;
  booster.enableStatus = true;
  // A booster change leads to the same recalculation by its own event: 15 * 4 = 60.
  booster.Trigger();
  EXPECT_EQ(z->realBonusGold, engine::BigInteger(60));
}

TEST_F(ZombieTest, AZombieWorthNothingPaysNothingAndShowsNoText) {
  auto player = WithPlayer();
  Soldier* z = SpawnZombie({-12, 0, 0});
  const engine::BigInteger gold = player->currentGold;
  z->damageable->TakeDamage(1000, nullptr);
  // Gold is compared with the balance before the kill, so the test does not depend on what a new
  // profile starts with.
  EXPECT_EQ(player->currentGold, gold);
  EXPECT_EQ(player->currentExp, 0);
  EXPECT_TRUE(GoldTexts().empty());
  EXPECT_FALSE(Active(*z));
}

TEST_F(ZombieTest, WithoutAPlayerProfileTheKillIsReportedUnpaidAndTheZombieStillGoesBack) {
  AgentInfo info = ZombieInfo();
  info.gold = 15;
  info.exp = 3;
  // WithPlayer is not called in this test, so the payment finds no profile. The missing profile
  // must not keep the zombie from going back to its pool.
  Soldier* z = SpawnZombie({-12, 0, 0}, info);
  z->damageable->TakeDamage(1000, nullptr);
  EXPECT_FALSE(Active(*z));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "no player profile"));
  EXPECT_TRUE(GoldTexts().empty());
}

TEST_F(ZombieTest, ABossPaysNothingFallsAndGoesBackToItsPoolTwoSecondsAfterDeath) {
  auto player = WithPlayer();
  CountDeaths();
  engine::GameObject& train = eng.CreateGameObject("train");
  train.GetTransform().SetPosition({5, 0, 0});
  BattleTargets::Of(eng).SetTrain(&train);
  AgentInfo info = ZombieInfo();
  info.gold = 100;
  info.exp = 50;
  BossZombie* boss = Spawn<BossZombie>("boss", {-12, 0, 6}, info, {0, 0, 0});
  Run(1.f);
  ASSERT_TRUE(boss->shadow->GetGameObject().ActiveSelf());
  FastPool* pool = boss->Pool();
  const int cached = pool->Cached();
  const engine::BigInteger gold = player->currentGold;

  // Unlike an ordinary zombie, the boss stays active after this call: the event, the stopped
  // machine and the hidden parts come at once, the return to the pool later.
  boss->damageable->TakeDamage(1000, nullptr);
  EXPECT_EQ(deaths, 1) << "the death is raised at once";
  EXPECT_EQ(lastDead, boss);
  EXPECT_EQ(player->currentGold, gold);
  EXPECT_EQ(player->currentExp, 0);
  EXPECT_TRUE(GoldTexts().empty()) << "no gold text";
  EXPECT_EQ(Fsm(*boss).Status(), FsmStatus::Stop);
  EXPECT_FALSE(Anim(*boss).GetBool("Move"));
  EXPECT_FALSE(Anim(*boss).GetBool("Attack"));
  EXPECT_FALSE(boss->shadow->GetGameObject().ActiveSelf());
  EXPECT_FALSE(boss->hpBar->GetGameObject().ActiveSelf());
  // The body stays in the scene while it falls, so the collider has to be switched off for it not
  // to be found as a target.
  EXPECT_FALSE(boss->damageable->col->Enabled()) << "guns cannot pick a falling boss";
  // The Die trigger is set by the kill, but the animator acts on it in its next update, hence one
  // frame before the state is checked.
  eng.Step(FRAME);
  EXPECT_TRUE(Anim(*boss).IsInState("Die"));

  // The battle ending meanwhile does not stand it up again.
  StopBattleEvent stop;
  // A living zombie answers this event by going idle. For a falling boss that would break off the
  // Die animation, so the dead have to ignore it.
  stop.Trigger();
  // With the frame above this comes to about 1.82 s after death, short of the two seconds; the 0.2
  // s run further down takes it just past them.
  Run(1.8f);
  EXPECT_TRUE(Active(*boss)) << "still falling";
  EXPECT_TRUE(Anim(*boss).IsInState("Die"));
  Run(0.2f);
  EXPECT_FALSE(Active(*boss));
  EXPECT_EQ(pool->Cached(), cached + 1);
  // Going back to the pool must not raise the death a second time, or the kill would be counted
  // twice.
  EXPECT_EQ(deaths, 1);

  // The copy comes back whole: bar full and shown, shadow shown, hittable again.
  BossZombie* again = Spawn<BossZombie>("boss", {-12, 0, 6}, info, {0, 0, 0});
  // Being the same copy is what gives the checks below their meaning: whatever the death switched
  // off has to be switched on again by the spawn.
  ASSERT_EQ(again, boss);
  EXPECT_TRUE(again->hpBar->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(again->hpBar->value, 1.f);
  EXPECT_TRUE(again->shadow->GetGameObject().ActiveSelf());
  EXPECT_TRUE(again->damageable->col->Enabled());
}

// --- effects ---------------------------------------------------------------------------------------

class FixedDealer : public IDamageDealer {
 public:
  // Stands in for a gun: the effect code gets a known attack point without a second unit in the
  // scene. The tag and the mask are those of an ally, which aims at layer 7, 1 << 7 = 128.
  explicit FixedDealer(glm::vec3 at) : at_(at) {}
  glm::vec3 AttackPoint() override { return at_; }
  std::string_view TargetTag() const override { return "Enemy"; }
  int TargetLayerMask() const override { return 128; }

 private:
  glm::vec3 at_;
};

TEST_F(ZombieTest, HitAttackAndDisappearEffectsAppearWhereTheyBelong) {
  Soldier* z = SpawnZombie({-12, 0, 0});
  // A known facing lets the direction of the attack effect be checked as plain +x.
  z->GetTransform().SetForward({1, 0, 0});
  auto* vfx = z->GetGameObject().GetComponent<SoldierVisualEffect>();
  auto make = [](const char* name) {
    return PoolTemplate::FromBuilder(name, [](engine::GameObject& go) { go.AddComponent<EffectMarker>(); });
  };
  // The unit builder leaves these templates unset, so effects are given just to the zombie of this
  // test.
  vfx->hitVfx = make("hit");
  vfx->muzzleVfx = make("muzzle");
  vfx->disappearVfx = make("disappear");

  // A shot from 5 units to the right at the capsule's middle height.
  FixedDealer gun({-7, 1, 0});
  // The handlers are called directly and not through the damage code, so each effect can be looked
  // at alone.
  vfx->OnTakeDamage(&gun, 10);
  auto effects = ActiveMarkers();
  ASSERT_EQ(effects.size(), 1u);
  const engine::Transform& hit = effects[0]->GetTransform();
  // The shot comes from +x, so the point lies one capsule radius from the body towards it: -12 +
  // 0.5 = -11.5.
  EXPECT_NEAR(hit.Position().x, -11.5f, 1e-3f) << "on the capsule's surface facing the shot";
  EXPECT_NEAR(hit.Forward().x, 1.f, 1e-3f) << "facing the shooter";
  // Cleared after each check, so the next search finds just the effect of the next call.
  effects[0]->SelfDespawn();

  vfx->OnTakeDamage(nullptr, 10);
  EXPECT_TRUE(ActiveMarkers().empty()) << "a hit from nowhere shows nothing";

  vfx->OnDealDamage();
  effects = ActiveMarkers();
  ASSERT_EQ(effects.size(), 1u);
  // The attack effect belongs at the dealer's attack point, not at the zombie's feet; the
  // disappear effect further down is the one expected there.
  EXPECT_NEAR(glm::distance(effects[0]->GetTransform().Position(), z->damageDealer->AttackPoint()), 0.f, 1e-4f);
  EXPECT_NEAR(effects[0]->GetTransform().Forward().x, 1.f, 1e-3f) << "facing where the zombie faces";
  effects[0]->SelfDespawn();

  vfx->OnDisappear();
  effects = ActiveMarkers();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NEAR(glm::distance(effects[0]->GetTransform().Position(), Pos(*z)), 0.f, 1e-4f);
}

// --- attack pace -----------------------------------------------------------------------------------

TEST_F(ZombieTest, AttackAnimationIsPacedToFillOneAttackInterval) {
  struct Case {
    const char* clip;
    float clipLength;
    float attackSpeed;
    float animLength;  // expected
    float interval;
    float pace;
  };
  // The pace is the animation length divided by the interval 1 / attackSpeed. First row: 1.2 / 0.5
  // = 2.4. Third row: the clip's name is not taken for an attack, so 1 s is assumed in place of
  // its real 0.7 s, giving 1 / 2 = 0.5.
  const Case cases[] = {
      {"zombie_attack", 1.2f, 2.f, 1.2f, 0.5f, 2.4f},
      {"Boss_ATK_02", 0.5f, 1.f, 0.5f, 1.f, 0.5f},
      {"zombie_bite", 0.7f, 0.5f, 1.f, 2.f, 0.5f},  // no attack clip: 1 s
  };
  for (const Case& c : cases) {
    engine::GameObject& go = eng.CreateGameObject(c.clip);
    go.GetTransform().SetPosition({-15, 0, -5});
    // Built directly and not spawned, because each row needs a controller of its own while the
    // pooled template uses the fixture's.
    Soldier* s = BuildZombie(go, false, engine::AnimatorController::Create(ZombieAnimation(c.clip, c.clipLength)));
    AgentInfo info = ZombieInfo();
    info.AttackSpeed = c.attackSpeed;
    s->SetInfo(TeamType::Enemy, info);
    // The lengths and the pace are ready as soon as SetInfo returns; no step is run in this test.
    EXPECT_FLOAT_EQ(s->soldierAction->attackAnimLength, c.animLength) << c.clip;
    EXPECT_FLOAT_EQ(s->soldierAction->attackIntervalTime, c.interval) << c.clip;
    EXPECT_FLOAT_EQ(Anim(*s).GetFloat("AttackSpeed"), c.pace) << c.clip;
  }
}

TEST_F(ZombieTest, AnAttackSpeedOfZeroPlaysTheAttackAsAuthoredAndSaysSo) {
  AgentInfo info = ZombieInfo();
  info.AttackSpeed = 0;
  Soldier* z = SpawnZombie({-12, 0, 0}, info);
  EXPECT_FLOAT_EQ(Anim(*z).GetFloat("AttackSpeed"), 1.f);
  // An interval of 1 / 0 would be infinite, so the clip's own 1.2 s serves as the interval, and
  // 1.2 / 1.2 gives the pace of 1 above.
  EXPECT_FLOAT_EQ(z->soldierAction->attackIntervalTime, 1.2f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "not a positive number"));
}

TEST_F(ZombieTest, WinAndLoseTriggersReachTheAnimator) {
  Soldier* z = SpawnZombie({-12, 0, 0});
  z->soldierAction->SetWin();
  eng.Step(FRAME);
  EXPECT_TRUE(Anim(*z).IsInState("Win"));
  // Fired while the animator is still in Win: Lose is reached from any state, so no return to Idle
  // is needed in between.
  z->soldierAction->SetLose();
  eng.Step(FRAME);
  EXPECT_TRUE(Anim(*z).IsInState("Lose"));
  // The target lies 5 up and 4 towards -z. With the height ignored the forward axis becomes (0, 0,
  // -1); with it, z would be about -0.62 and the zombie would lean back.
  z->soldierAction->LookAtTarget({-12, 5, -4});
  EXPECT_NEAR(z->GetTransform().Forward().z, -1.f, 1e-4f) << "turned on the horizontal plane only";
}

}  // namespace

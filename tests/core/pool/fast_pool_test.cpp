/*
 * Checks the pool along two routes: spawning by resource name, which finds or creates a pool
 * through FastPoolManager, and driving a FastPool directly with FastInstantiate and FastDestroy.
 * Returned copies are stacked, so the tests tell reuse from a fresh build by comparing pointers,
 * Cached() counts and the serials drawn from the shared journal. A copy normally moves from the
 * cache into play and back, and the cases bend that path with a full cache, a changed parent, a
 * destroyed copy or a double return. Log checks cover calls that are refused.
 */
#include "core/pool/fast_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/pool/fast_pool_extension.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "pool_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace pool_test;

// The ticked self-despawning component of core/tick must be spawnable too.
static_assert(PoolAware<SelfDespawnTickableBehaviour>);

namespace {
// glm::quat takes w first, so the leading 1 makes this the rotation that changes nothing.
const glm::quat IDENTITY(1.f, 0.f, 0.f, 0.f);

class FastPoolTest : public PoolTest {};
}  // namespace

TEST_F(FastPoolTest, FirstSpawnWarmsThePoolAndHandsOutTheLastCachedCopy) {
  Crate* crate = FastPoolExtension::Spawn<Crate>("crate", {1.f, 2.f, 3.f});
  ASSERT_NE(crate, nullptr);
  FastPool* pool = FastPoolManager::GetPool(CrateTemplate());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(crate->Pool(), pool);
  EXPECT_EQ(pool->ID(), CrateTemplate().InstanceId());

  engine::GameObject* source = pool->SceneSource();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Name(), "crate_SceneSource");
  EXPECT_FALSE(source->ActiveSelf());
  EXPECT_EQ(source->GetTransform().Parent(), &manager->GetTransform());

  // Source first, then five preloaded copies (two crates each); the last preloaded one comes out.
  EXPECT_EQ(journal.built, 12);
  // Serials start at 0 and a root is numbered before its child: the source holds 0 and 1, the
  // copies 2 to 11, so the root of the fifth copy is 10.
  EXPECT_EQ(crate->Serial(), 10);
  EXPECT_EQ(pool->Cached(), 4);
  EXPECT_TRUE(crate->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(crate->GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f));
  // Built inactive: only the copy handed out has woken (its root and its child).
  EXPECT_EQ(journal.awoken, 2);
}

TEST_F(FastPoolTest, ReusesTheLastReturnedCopyFirst) {
  // The last two arguments are the preload count and the capacity. Nothing is preloaded, so both
  // copies are new, and capacity 0 still lets both be cached.
  FastPool* pool = FastPoolManager::CreatePool(CrateTemplate(), true, 0, 0);
  ASSERT_NE(pool, nullptr);
  engine::GameObject* a = pool->FastInstantiate({0, 0, 0}, IDENTITY);
  engine::GameObject* b = pool->FastInstantiate({0, 0, 0}, IDENTITY);
  pool->FastDestroy(a);
  pool->FastDestroy(b);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool->FastInstantiate({0, 0, 0}, IDENTITY), b);
  EXPECT_EQ(pool->FastInstantiate({0, 0, 0}, IDENTITY), a);
  EXPECT_EQ(pool->Cached(), 0);
}

TEST_F(FastPoolTest, CapacityTwoDestroysTheThirdCopyGivenBack) {
  FastPool* pool = FastPoolManager::CreatePool(CrateTemplate(), true, 0, 2);
  ASSERT_NE(pool, nullptr);
  // Handles are used because one copy will be destroyed: a handle can be asked afterwards whether
  // its object still exists, which a raw pointer cannot answer.
  std::vector<engine::Handle<engine::GameObject>> copies;
  for (int i = 0; i < 3; ++i) copies.emplace_back(pool->FastInstantiate({0, 0, 0}, IDENTITY));
  for (auto& c : copies) pool->FastDestroy(c.Get());
  EXPECT_EQ(pool->Cached(), 2);
  EXPECT_FALSE(copies[2]->ActiveSelf());  // out of play at once
  // Destruction takes effect during the engine step, which is why the rejected copy could still be
  // queried just before.
  eng.Step(0.1f);
  EXPECT_TRUE(Alive(copies[0]));
  EXPECT_TRUE(Alive(copies[1]));
  EXPECT_FALSE(Alive(copies[2]));
}

TEST_F(FastPoolTest, PoseIsLocalToTheParentWhenGivenAndWorldOtherwise) {
  engine::GameObject& wagon = eng.CreateGameObject("wagon");
  wagon.GetTransform().SetPosition({10.f, 0.f, 0.f});
  // Shifted and turned, so that pos read as local and pos read as world are different places. With
  // the wagon at the origin a mix-up would go unseen.
  wagon.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
  const glm::vec3 pos(1.f, 2.f, 3.f);
  struct Case {
    const char* name;
    int preload;  // 0: a new copy is built; 1: a cached copy is reused
    bool withParent;
  };
  for (const Case c : {Case{"new, parented", 0, true}, Case{"cached, parented", 1, true},
                       Case{"new, top level", 0, false}, Case{"cached, top level", 1, false}}) {
    SCOPED_TRACE(c.name);
    FastPool pool(PoolTemplate::FromBuilder("gun", [](engine::GameObject&) {}), &manager->GetTransform(), true,
                  c.preload, 0);
    if (c.preload) {
      // The cached copy was given back while still under some other parent.
      engine::GameObject* old = pool.FastInstantiate({0, 0, 0}, IDENTITY, &wagon.GetTransform());
      pool.FastDestroy(old);
    }
    engine::GameObject* copy = pool.FastInstantiate(pos, IDENTITY, c.withParent ? &wagon.GetTransform() : nullptr);
    ASSERT_NE(copy, nullptr);
    // For the cached cases, zero shows that the single copy was taken out again. Had a second one
    // been built beside it, one would still be cached.
    EXPECT_EQ(pool.Cached(), 0);
    const engine::Transform& t = copy->GetTransform();
    if (c.withParent) {
      EXPECT_EQ(t.Parent(), &wagon.GetTransform());
      EXPECT_EQ(t.LocalPosition(), pos);
      // Applies the wagon's turn and offset to pos. Rounding in the turn is why the comparison
      // allows 1e-4.
      const glm::vec3 world = wagon.GetTransform().TransformPoint(pos);
      EXPECT_NEAR(t.Position().x, world.x, 1e-4f);
      EXPECT_NEAR(t.Position().z, world.z, 1e-4f);
    } else {
      EXPECT_EQ(t.Parent(), nullptr);
      EXPECT_EQ(t.Position(), pos);
    }
    EXPECT_TRUE(copy->ActiveInHierarchy());
  }
}

// With one copy preloaded, the first FastInstantiate already counts as reuse, so even a copy that
// has never been in play is notified. A broadcast reaches the child as well, but only on reuse:
// its return is expected to stay silent.
TEST_F(FastPoolTest, NotifiesCopiesByItsNotificationType) {
  struct Case {
    PoolItemNotificationType type;
    std::vector<std::string> onReuse;
    std::vector<std::string> onReturn;
  };
  const Case cases[] = {
      {PoolItemNotificationType::None, {}, {}},
      {PoolItemNotificationType::Interface, {"root.item+"}, {"root.item-"}},
      {PoolItemNotificationType::SendMessage, {"root.msg OnFastInstantiate"}, {"root.msg OnFastDestroy"}},
      {PoolItemNotificationType::BroadcastMessage, {"root.msg OnFastInstantiate", "child.msg OnFastInstantiate"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    FastPool pool(FastPoolSettings{.sourceTemplate = CrateTemplate(), .preloadCount = 1, .notificationType = c.type});
    // The settings carry no parent transform, so Init supplies it before the first copy is
    // requested.
    pool.Init(&manager->GetTransform());
    ASSERT_TRUE(pool.IsValid());
    journal.entries.clear();
    engine::GameObject* reused = pool.FastInstantiate({0, 0, 0}, IDENTITY);
    EXPECT_EQ(journal.entries, c.onReuse);
    journal.entries.clear();
    pool.FastDestroy(reused);
    EXPECT_EQ(journal.entries, c.onReturn);
    // Takes the cached copy out again and leaves the cache empty, so that the following call has
    // to build one.
    pool.FastInstantiate({0, 0, 0}, IDENTITY);
    journal.entries.clear();
    pool.FastInstantiate({0, 0, 0}, IDENTITY);  // a new copy is never notified
    EXPECT_THAT(journal.entries, IsEmpty());
  }
}

TEST_F(FastPoolTest, CopyDestroyedWhileCachedIsSkippedWithAWarning) {
  FastPool* pool = FastPoolManager::CreatePool(CrateTemplate(), true, 2, 0);
  ASSERT_NE(pool, nullptr);
  engine::GameObject* top = pool->FastInstantiate({0, 0, 0}, IDENTITY);
  engine::GameObject* below = pool->FastInstantiate({0, 0, 0}, IDENTITY);
  // The order of return decides the order in the cache: top goes in last and would be the next one
  // out, so it is the one to destroy.
  pool->FastDestroy(below);
  pool->FastDestroy(top);
  engine::Destroy(top);
  eng.FlushDestroyed();
  EXPECT_EQ(pool->FastInstantiate({0, 0, 0}, IDENTITY), below);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Warning, "The pool with the crate"));
}

TEST_F(FastPoolTest, SecondReturnOfTheSameCopyIsRefused) {
  FastPool* pool = FastPoolManager::CreatePool(CrateTemplate(), true, 0, 0);
  ASSERT_NE(pool, nullptr);
  engine::GameObject* copy = pool->FastInstantiate({0, 0, 0}, IDENTITY);
  pool->FastDestroy(copy);
  pool->FastDestroy(copy);
  EXPECT_EQ(pool->Cached(), 1);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "given back to its pool twice"));
  // Had the second return been cached too, both calls would hand out the same object to two users.
  EXPECT_NE(pool->FastInstantiate({0, 0, 0}, IDENTITY), pool->FastInstantiate({0, 0, 0}, IDENTITY));
}

TEST_F(FastPoolTest, SpawnOfAComponentTheTemplateLacksGivesNullAndKeepsTheCopy) {
  EXPECT_EQ(FastPoolExtension::Spawn<Wheel>("crate", {0, 0, 0}), nullptr);
  FastPool* pool = FastPoolManager::GetPool(CrateTemplate());
  ASSERT_NE(pool, nullptr);
  // Five were preloaded and five are cached, so the failed spawn costs the pool nothing.
  EXPECT_EQ(pool->Cached(), 5);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "lacks the component"));
}

TEST_F(FastPoolTest, SelfDespawnGivesTheCopyBackToItsPool) {
  Crate* crate = FastPoolExtension::Spawn(Prefab<Crate>("crate"), {0, 0, 0});
  ASSERT_NE(crate, nullptr);
  crate->SelfDespawn();
  EXPECT_FALSE(crate->GetGameObject().ActiveSelf());
  // Five preloaded, one out, one back. As it went in last, the next spawn yields this same crate.
  EXPECT_EQ(crate->Pool()->Cached(), 5);
  EXPECT_EQ(FastPoolExtension::Spawn<Crate>("crate", {0, 0, 0}), crate);
}

TEST_F(FastPoolTest, SelfDespawnWithoutAPoolLogsAndLeavesTheObject) {
  engine::GameObject& loose = eng.CreateGameObject("loose");
  // Added by hand rather than spawned, so it has no pool to return to and must stay active.
  auto* crate = loose.AddComponent<Crate>(journal, "root");
  crate->SelfDespawn();
  EXPECT_TRUE(loose.ActiveSelf());
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "SelfDespawn without a pool: loose"));
}

TEST_F(FastPoolTest, ParentOnCacheMovesReturnedCopiesUnderTheRoot) {
  FastPool pool(FastPoolSettings{.sourceTemplate = CrateTemplate(), .parentOnCache = true});
  pool.Init(&manager->GetTransform());
  engine::GameObject& wagon = eng.CreateGameObject("wagon");
  // The copy starts under the wagon, so its later place under the manager has to come from the
  // return.
  engine::GameObject* copy = pool.FastInstantiate({0, 0, 0}, IDENTITY, &wagon.GetTransform());
  pool.FastDestroy(copy);
  EXPECT_EQ(copy->GetTransform().Parent(), &manager->GetTransform());
}

TEST_F(FastPoolTest, TickedCopiesGiveThemselvesBackToo) {
  struct Ticker : SelfDespawnTickableBehaviour {};
  eng.GetResources().Register("ticker", [](engine::GameObject& go) { go.AddComponent<Ticker>(); });
  Ticker* ticker = FastPoolExtension::Spawn<Ticker>("ticker", {0, 0, 0});
  ASSERT_NE(ticker, nullptr);
  // Taking part in the tick passes goes with being active: spawning adds the ticker, and giving it
  // back takes it out without a further call.
  EXPECT_TRUE(ticker->IsAdded());
  ticker->SelfDespawn();
  EXPECT_FALSE(ticker->IsAdded());  // deactivated, so out of the tick passes
  EXPECT_EQ(ticker->Pool()->Cached(), 5);
  EXPECT_EQ(FastPoolExtension::Spawn<Ticker>("ticker", {0, 0, 0}), ticker);
}

/*
 * Exercises FastPoolManager: which manager is the active one, how pools are registered and found,
 * what is refused, and how pools are emptied. The static calls work through the current Instance,
 * which the fixture provides as manager, so a test that wants its own manager must first destroy
 * that one. Checks read the list of registered pools, each pool's count of cached copies and the
 * error log. Destroyed objects go away only when the engine flushes or steps, so some tests do
 * that before looking again.
 */
#include "core/pool/fast_pool_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/pool/fast_pool_extension.h"
#include "pool_test_support.h"

using namespace pool_test;

namespace {
class FastPoolManagerTest : public PoolTest {};
}  // namespace

TEST_F(FastPoolManagerTest, SecondManagerLogsAndStaysIdle) {
  auto* second = eng.CreateGameObject("more pools")
                     .AddComponent<FastPoolManager>(std::vector<FastPoolSettings>{
                         FastPoolSettings{.sourceTemplate = CrateTemplate(), .preloadCount = 1}});
  EXPECT_EQ(FastPoolManager::Instance(), manager);
  // The second manager was given a valid setting with one copy to preload, so an empty list shows
  // that it ignored its settings altogether.
  EXPECT_TRUE(second->Pools().empty());
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error,
                                    "You cannot have more than one instance of FastPoolManager in the scene!"));
}

TEST_F(FastPoolManagerTest, PredefinedPoolsRegisterUnderTheirIdsAndDuplicatesAreRefused) {
  // Instance must be free before another manager can take over, and it is released only once the
  // destruction is flushed. The fixture's manager pointer must not be used after this.
  engine::Destroy(&manager->GetGameObject());
  eng.FlushDestroyed();
  ASSERT_EQ(FastPoolManager::Instance(), nullptr);
  auto predefined = std::vector<FastPoolSettings>{
      FastPoolSettings{.sourceTemplate = CrateTemplate(), .preloadCount = 2, .useCustomID = true, .customID = 7},
      FastPoolSettings{.sourceTemplate = CrateTemplate(), .preloadCount = 3, .useCustomID = true, .customID = 7},
      FastPoolSettings{.sourceTemplate = PoolTemplate::Resource("missing"), .preloadCount = 1},
  };
  auto* fresh = eng.CreateGameObject("pools").AddComponent<FastPoolManager>(std::move(predefined));
  // Of three settings one survives: the second repeats ID 7 and the third names an unregistered
  // resource.
  ASSERT_EQ(fresh->Pools().size(), 1u);
  FastPool* pool = FastPoolManager::GetPool(7, CrateTemplate());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ID(), 7);
  // Two copies, not three, shows that the first setting with the ID was kept.
  EXPECT_EQ(pool->Cached(), 2);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error,
                                    "FastPoolManager has a several pools with the same ID. Please make sure that all "
                                    "your pools have unique IDs"));
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "\"missing\" is not a registered resource"));
}

TEST_F(FastPoolManagerTest, RefusesWhatCannotMakeAPool) {
  struct Case {
    const char* name;
    // Wrapped in a function so the call happens inside the loop, after the log has been cleared.
    std::function<FastPool*()> call;
    const char* error;
  };
  const Case cases[] = {
      {"create from null", [] { return FastPoolManager::CreatePool(PoolTemplate{}, true, 5, 0); },
       "Creating pool with null object"},
      {"create by id from null", [] { return FastPoolManager::CreatePool(3, PoolTemplate{}, true, 5, 0); },
       "Creating pool with null object"},
      {"get from null", [] { return FastPoolManager::GetPool(PoolTemplate{}); }, "Trying to get pool for null object"},
      {"unknown resource", [] { return FastPoolManager::GetPool(PoolTemplate::Resource("ghost")); },
       "FastPool is created with no template: \"ghost\" is not a registered resource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng.GetLog().ClearRecords();
    EXPECT_EQ(c.call(), nullptr);
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, c.error));
    EXPECT_TRUE(manager->Pools().empty());
  }
  EXPECT_EQ(FastPoolExtension::Spawn<Crate>("ghost", {0, 0, 0}), nullptr);
}

// A failed lookup leaves nothing behind, so the same request succeeds once the resource is
// registered.
TEST_F(FastPoolManagerTest, PoolOfAResourceRegisteredLaterIsCreatedThen) {
  EXPECT_EQ(FastPoolManager::GetPool(PoolTemplate::Resource("barrel")), nullptr);
  eng.GetResources().Register("barrel", [this](engine::GameObject& go) { go.AddComponent<Crate>(journal, "barrel"); });
  EXPECT_NE(FastPoolManager::GetPool(PoolTemplate::Resource("barrel")), nullptr);
}

// Resource templates are matched by the resource they name, so separately made ones lead to one
// pool. Builder templates are not matched, even with the same name and function: each call makes a
// new pool. That gives one crate pool and two fx pools, three in all.
TEST_F(FastPoolManagerTest, SameTemplateFindsTheSamePoolAndBuildersGetTheirOwn) {
  FastPool* first = FastPoolManager::GetPool(CrateTemplate(), 1);
  EXPECT_EQ(FastPoolManager::GetPool(PoolTemplate::Resource("crate")), first);
  EXPECT_EQ(first->Cached(), 1);  // found, not re-created with the new preload count
  auto build = [](engine::GameObject&) {};
  FastPool* a = FastPoolManager::GetPool(PoolTemplate::FromBuilder("fx", build), 0);
  FastPool* b = FastPoolManager::GetPool(PoolTemplate::FromBuilder("fx", build), 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(manager->Pools().size(), 3u);
}

TEST_F(FastPoolManagerTest, DestroyedPoolStillTakesBackACopyThatWasOut) {
  Crate* out = FastPoolExtension::Spawn<Crate>("crate", {0, 0, 0});
  ASSERT_NE(out, nullptr);
  FastPool* pool = out->Pool();
  // A handle can be asked later whether its object still exists, which a raw pointer cannot.
  auto source = engine::Handle<engine::GameObject>(pool->SceneSource());
  FastPoolManager::DestroyPool(pool);
  EXPECT_TRUE(manager->Pools().empty());
  EXPECT_EQ(pool->Cached(), 0);
  // Lets the pending destruction happen first, so the return below meets a pool that has really
  // been cleared.
  eng.Step(0.1f);
  out->SelfDespawn();  // the pool is unregistered but still alive
  EXPECT_EQ(pool->Cached(), 1);
  EXPECT_TRUE(Alive(source));  // the scene source is not part of the cache
  // A new pool replaces it.
  EXPECT_NE(FastPoolManager::GetPool(CrateTemplate()), nullptr);
}

TEST_F(FastPoolManagerTest, SlowDestructionClearsOnePoolAfterAnotherOneCopyPerFrame) {
  FastPool* a = FastPoolManager::CreatePool(CrateTemplate(), true, 2, 0);
  FastPool* b = FastPoolManager::CreatePool(PoolTemplate::FromBuilder("fx", [](engine::GameObject&) {}), true, 2, 0);
  ASSERT_TRUE(a && b);
  manager->StartRoutine(manager->CoDestroyPoolSlowly());
  // The first sample is taken after the routine has started, and starting it already removes one
  // copy. The four cached copies are therefore down to 3 here, and the samples total 3, 2, 1, 0,
  // 0.
  std::vector<std::pair<int, int>> cached{{a->Cached(), b->Cached()}};
  for (int i = 0; i < 4; ++i) {
    eng.Step(0.1f);
    cached.emplace_back(a->Cached(), b->Cached());
  }
  // One copy per frame, and one pool is emptied before the other is touched.
  for (std::size_t i = 0; i < cached.size(); ++i) {
    SCOPED_TRACE(i);
    const int total = cached[i].first + cached[i].second;
    EXPECT_EQ(total, std::max(0, 3 - static_cast<int>(i)));
    // At least one pool must be untouched or empty in each sample. Cached counts of (1, 2) or (0,
    // 1) pass, while (1, 1) would mean both were being emptied at once. Either pool may go first.
    EXPECT_TRUE(cached[i].first == 2 || cached[i].second == 2 || cached[i].first == 0 || cached[i].second == 0);
  }
  // Unlike DestroyPool, the slow routine empties the pools but leaves them registered.
  EXPECT_EQ(manager->Pools().size(), 2u);
}

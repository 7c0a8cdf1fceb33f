/*
 * Tests the main manager's three jobs: finding panels by type, closing those that must give way,
 * and sending reward particles to the currency icons. MakeManager registers the panels before the
 * manager wakes, and tests then reach it through the returned reference or Instance. ParticleTest
 * adds a particle layer, icons and reload counters, so a cast can be followed from the start
 * button to the moment a counter is refreshed.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "ui/close_on_other_panel_opened.h"
#include "ui/particles/particle_attractor.h"
#include "ui/ui_main_manager.h"
#include "ui/ui_fw_fixture.h"

using Kestrel::Core::Runtime::PoolTemplate;
using Kestrel::UI::BaseUI;

namespace {

class SettingsPanel : public RecordingPanel {};
class ShopPanel : public RecordingPanel {};
// Derives from ShopPanel so that a lookup matching base classes would return the wrong panel.
class SpecialShopPanel : public ShopPanel {};
class MissingPanel : public RecordingPanel {};

// Closes itself when a battle starts, noting its turn.
class ClosingPanel : public RecordingPanel, public ICloseOnOtherPanelOpened {
 public:
  CloseOtherPanelOrder order = CloseOtherPanelOrder::Settings;
  std::vector<std::string>* closed = nullptr;
  CloseOtherPanelOrder GetCloseOtherPanelOrder() const override { return order; }
  // Notes the name before hiding, so `closed` lists panels in the order they were asked; the
  // pointer must be set before this runs.
  void CloseForOtherPanel() override {
    closed->push_back(GetGameObject().Name());
    Hide();
  }
};

class UIMainManagerTest : public UiFwTest {
 protected:
  // Builds the manager with its panel list, as the scene authors it, then wakes it.
  UIMainManager& MakeManager(const std::vector<BaseUI*>& panels) {
    // The object is inactive while the component is added, which delays its wake-up until
    // SetActive(true), when the panel list is already in place.
    engine::GameObject& go = eng.CreateGameObject("UIMainManager");
    go.SetActive(false);
    auto* m = go.AddComponent<UIMainManager>();
    m->SetPanels(panels);
    go.SetActive(true);
    return *m;
  }
};

TEST_F(UIMainManagerTest, GetPanelReturnsTheFirstPanelOfTheExactType) {
  auto& first = MakePanel<SettingsPanel>("Settings1");
  auto& second = MakePanel<SettingsPanel>("Settings2");
  auto& shop = MakePanel<ShopPanel>("Shop");
  auto& special = MakePanel<SpecialShopPanel>("SpecialShop");
  // The null entry must be skipped. The special shop stands before the plain one, so a search by
  // base type would meet it first, and the second settings panel must not replace the first.
  MakeManager({nullptr, &first, &special, &second, &shop});

  UIMainManager* m = UIMainManager::Instance();
  EXPECT_EQ(m->GetPanel<SettingsPanel>(), &first);
  EXPECT_EQ(m->GetPanel<ShopPanel>(), &shop) << "keyed by the concrete type, not a base";
  EXPECT_EQ(m->GetPanel<SpecialShopPanel>(), &special);
  EXPECT_EQ(Errors("Panel Not Found"), 0u);

  EXPECT_EQ(m->GetPanel<MissingPanel>(), nullptr);
  EXPECT_EQ(Errors("MissingPanel Panel Not Found "), 1u);
}

TEST_F(UIMainManagerTest, PanelsAreRegisteredOnceAndShareTheManagersQueue) {
  auto& a = MakePanel<SettingsPanel>("A");
  auto& b = MakePanel<ShopPanel>("B");
  a.SetUsePriority(true);
  b.SetUsePriority(true);
  a.SetPriority(1);
  UIMainManager& m = MakeManager({&a, &b});
  // A second registration is refused with an error and leaves the first list intact, so the empty
  // list doesn't make panel A unfindable.
  m.SetPanels({});
  EXPECT_EQ(Errors("UIMainManager: panels are registered once"), 1u);
  EXPECT_EQ(m.GetPanel<SettingsPanel>(), &a);

  a.Show();
  b.Show();
  EXPECT_EQ(m.PanelQueue().ShowingPanel(), &a);
  ASSERT_EQ(m.PanelQueue().PendingPanels().size(), 1u);
  // The default queue staying empty proves that B waits in the manager's own queue.
  EXPECT_TRUE(Kestrel::UI::PanelPriorityQueue::Default(eng).PendingPanels().empty());
}

// Panels are opened and registered in a different order from the one they must close in, so only
// sorting by GetCloseOtherPanelOrder gives the expected list. The shop doesn't implement the
// interface and stays open.
TEST_F(UIMainManagerTest, CloseOtherPanelOpenedClosesInTheFixedOrder) {
  std::vector<std::string> closed;
  auto make = [&](const std::string& name, CloseOtherPanelOrder order) -> ClosingPanel& {
    ClosingPanel& p = MakePanel<ClosingPanel>(name);
    p.order = order;
    p.closed = &closed;
    p.Show();
    return p;
  };
  ClosingPanel& event = make("EventMain", CloseOtherPanelOrder::EventMain);
  ClosingPanel& booster = make("Booster", CloseOtherPanelOrder::Booster);
  auto& shop = MakePanel<ShopPanel>("Shop");
  shop.Show();
  ClosingPanel& settings = make("Settings", CloseOtherPanelOrder::Settings);
  ClosingPanel& board = make("Leaderboard", CloseOtherPanelOrder::Leaderboard);
  MakeManager({&event, &booster, &shop, &settings, &board});

  UIMainManager::Instance()->CloseOtherPanelOpened();
  EXPECT_EQ(closed, (std::vector<std::string>{"Settings", "Booster", "Leaderboard", "EventMain"}));
  EXPECT_FALSE(settings.IsVisible());
  EXPECT_FALSE(event.IsVisible());
  EXPECT_TRUE(shop.IsVisible()) << "panels that may stay open are left alone";
}

class ParticleTest : public UIMainManagerTest {
 protected:
  // The three particle types share one coin template but have different default amounts (6, 4 and
  // 3), so the number of flying coins shows which type was used.
  void SetUp() override {
    PoolTemplate coin = PoolTemplate::FromBuilder("Coin", [](engine::GameObject& go) {
      engine::RectTransformOf(go).SetSizeDelta({40, 40});
      go.AddComponent<engine::Image>();
      go.AddComponent<AttractedParticle>();
    });
    engine::GameObject& layer = Box("Particles", Root(), {0, 0}, {1080, 1920});
    attractor = layer.AddComponent<ParticleAttractor>(
        std::vector<ParticleInfo>{{coin, 6}, {coin, 4}, {coin, 3}});
    manager = &MakeManager({});
    manager->SetParticleAttractor(attractor);
    manager->SetIconGoldTf(&engine::RectTransformOf(Box("GoldIcon", Root(), {-300, 850}, {80, 80})));
    manager->SetIconGemTf(&engine::RectTransformOf(Box("GemIcon", Root(), {300, 850}, {80, 80})));
    start = &engine::RectTransformOf(Box("RewardButton", Root(), {0, -400}, {200, 100}));
    auto& hooks = UIGameHooks::Of(eng);
    hooks.reloadGold = [this] { ++goldReloads; };
    hooks.reloadDiamond = [this] { ++diamondReloads; };
  }
  // Counts the particles in flight; finished ones are back in the pool and no longer found.
  int Flying() { return static_cast<int>(eng.FindObjectsOfType<AttractedParticle>().size()); }

  ParticleAttractor* attractor = nullptr;
  UIMainManager* manager = nullptr;
  engine::RectTransform* start = nullptr;
  int goldReloads = 0;
  int diamondReloads = 0;
};

// Type 1 has a default of 4, which amount 0 selects. The first check stops 0.05 s before the
// shortest possible flight ends, and the second lets all four land, yet the counter is reloaded
// once, not once per particle.
TEST_F(ParticleTest, DiamondCounterMovesOnlyWhenTheFirstParticleArrives) {
  manager->CastParticleAttract(*start, 0, UIMainManager::PARTICLE_DIAMOND);
  EXPECT_EQ(Flying(), 4) << "amount 0 takes the type's default";
  EXPECT_EQ(diamondReloads, 0);
  Advance(ParticleSpawner::SPREAD_DURATION + ParticleSpawner::MIN_FLIGHT - 0.05f);
  EXPECT_EQ(diamondReloads, 0) << "no particle can have arrived yet";
  Advance(0.6f);
  EXPECT_EQ(diamondReloads, 1);
  EXPECT_EQ(goldReloads, 0);
  EXPECT_EQ(Flying(), 0) << "every particle went back to its pool";
}

TEST_F(ParticleTest, GoldFliesToTheGoldIcon) {
  // An explicit amount wins over the type's default of 6.
  manager->CastParticleAttract(*start, 2, UIMainManager::PARTICLE_GOLD);
  EXPECT_EQ(Flying(), 2);
  const auto& spawner = *attractor->Spawners(0).front();
  EXPECT_EQ(spawner.AttractorPosition(), manager->IconGoldTf()->CanvasCenter());
  EXPECT_EQ(spawner.EmitterPosition(), start->CanvasCenter());
  Advance(1.1f);
  EXPECT_EQ(goldReloads, 1);
  EXPECT_EQ(diamondReloads, 0);
}

// Type 2 is neither gold nor diamond, so it flies with its default of 3 and reloads no counter.
TEST_F(ParticleTest, OtherTypesPlayWithoutCallbacks) {
  manager->CastParticleAttract(*start, 0, 2);
  EXPECT_EQ(Flying(), 3);
  Advance(1.1f);
  EXPECT_EQ(goldReloads + diamondReloads, 0);
  EXPECT_EQ(Flying(), 0);
}

// Both callbacks run once per cast, not once per particle: five particles give one start and one
// finish. A spawner serves one cast at a time, so the overlapping cast adds a second, and the
// third cast, made after both have finished, adds none.
TEST_F(ParticleTest, StartAndFinishCallbacksAndSpawnerReuse) {
  int starts = 0, finishes = 0;
  ASSERT_TRUE(attractor->CastParticle({0, 0}, {0, 500}, 5, 0, [&] { ++starts; }, [&] { ++finishes; }));
  ASSERT_TRUE(attractor->CastParticle({0, 0}, {0, 500}, 1, 0, nullptr, nullptr));
  EXPECT_EQ(attractor->Spawners(0).size(), 2u) << "the first spawner is still busy";
  Advance(1.1f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 1);
  ASSERT_TRUE(attractor->CastParticle({0, 0}, {0, 500}, 1, 0, nullptr, nullptr));
  EXPECT_EQ(attractor->Spawners(0).size(), 2u) << "an idle spawner is reused";

  // Only types 0 to 2 were configured, so 7 is refused with an error; a negative amount is refused
  // too, unlike 0, which means the default.
  EXPECT_FALSE(attractor->CastParticle({0, 0}, {0, 0}, 1, 7, nullptr, nullptr));
  EXPECT_EQ(Errors("ParticleAttractor: there is no particle type 7"), 1u);
  EXPECT_FALSE(attractor->CastParticle({0, 0}, {0, 0}, -2, 0, nullptr, nullptr));
}

// With no icon to fly to, the counter is reloaded at once so the player's total isn't left stale.
// The later check makes sure that no second reload follows.
TEST_F(ParticleTest, CounterStillCatchesUpWithoutAnIcon) {
  manager->SetIconGemTf(nullptr);
  manager->CastParticleAttract(*start, 0, UIMainManager::PARTICLE_DIAMOND);
  EXPECT_EQ(diamondReloads, 1);
  EXPECT_EQ(Errors("UIMainManager: no currency icon for particle type 1"), 1u);
  Advance(1.1f);
  EXPECT_EQ(diamondReloads, 1);
}

}  // namespace

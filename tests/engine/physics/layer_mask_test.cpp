/*
 * Checks the mapping between layer names, layer numbers and mask bits, where layer n is the bit 1
 * << n, and the results for unknown names and numbers out of range. The names live in a table that
 * belongs to an engine and is reached through LayerNames::Current().
 */
#include "engine/physics/layer_mask.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

using namespace engine;

TEST_F(EngineTest, LayerMaskKnowsTheGamesLayersAndReportsUnknownNames) {
  EXPECT_EQ(LayerMask::GetMask("Enemy"), 128);
  EXPECT_EQ(LayerMask::GetMask("Ally"), 64);
  EXPECT_EQ(LayerMask::GetMask("Barrier"), 1024);
  EXPECT_EQ(LayerMask::GetMask("Default", "Environment"), 1 | 256);
  EXPECT_EQ(LayerMask::NameToLayer("Environment"), 8);
  EXPECT_EQ(LayerMask::LayerToName(10), "Barrier");
  EXPECT_EQ(LayerMask::LayerToName(33), "");

  EXPECT_EQ(LayerMask::GetMask("Enemy", "Nope"), 128) << "an unknown name is left out";
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  // One report comes from GetMask and one from NameToLayer.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "Layer 'Nope' is not defined"), 2u);

  EXPECT_TRUE(LayerNames::Current().SetLayerName(12, "Projectile"));
  EXPECT_EQ(LayerMask::GetMask("Projectile"), 1 << 12);
  EXPECT_FALSE(LayerNames::Current().SetLayerName(13, "Enemy")) << "names are unique";
  EXPECT_FALSE(LayerNames::Current().SetLayerName(32, "Far"));
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 7);

  EXPECT_TRUE(LayerMask::Contains(LayerMask::EVERYTHING, 31));
  // Layers run from 0 to 31, so even the full mask contains neither 32 nor -1.
  EXPECT_FALSE(LayerMask::Contains(LayerMask::EVERYTHING, 32));
  EXPECT_FALSE(LayerMask::Contains(LayerMask::EVERYTHING, -1));
}

TEST(LayerNamesTest, EachEngineHasItsOwnTable) {
  Engine first{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  // Current() means the first engine's table here; once the second engine exists it means that
  // one's, and the first is reached through Service.
  LayerNames::Current().SetLayerName(20, "Temporary");
  Engine second{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EXPECT_EQ(LayerNames::Current().LayerToName(20), "");
  EXPECT_EQ(first.Service<LayerNames>().LayerToName(20), "Temporary");
}

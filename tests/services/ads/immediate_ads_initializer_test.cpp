/*
 * Checks that the initializer reports on the next engine step, and that a second Initialize is
 * refused with a warning.
 */
#include "services/ads/immediate_ads_initializer.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using Kestrel::Ads::ImmediateAdsInitializer;

TEST(ImmediateAdsInitializer, ReportsOnceOnTheNextFrameNeverInsideTheCall) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  ImmediateAdsInitializer ads;
  int reports = 0;
  ads.Initialize([&reports] { ++reports; });
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(ads.IsInitialized());
  // Adding 100 exposes a wrong callback: 101 if both ran, 100 if the second replaced the first.
  ads.Initialize([&reports] { reports += 100; });
  eng.Step(0.1f);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(ads.IsInitialized());
  eng.Step(0.1f);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "already initialised"), 1u);
}

}  // namespace

/*
 * Checks how a screen is classed as phone or tablet from its pixel size and density. The measuring
 * functions take explicit metrics or fall back to the metrics stored for the running engine, so
 * the tests go from pure calculation to bad input and then to the stored state and its lifetime.
 */
#include "core/utils/device_utils.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

using Kestrel::Core::Runtime::Utils::DeviceType;
using Kestrel::Core::Runtime::Utils::DeviceUtils;
using Kestrel::Core::Runtime::Utils::ScreenMetrics;

namespace {
engine::EngineOptions Quiet() {
  engine::EngineOptions o;
  o.consoleLog = false;
  return o;
}
}  // namespace

TEST(DeviceUtils, TabletNeedsASquarishAndLargeScreen) {
  engine::Engine eng{Quiet()};
  struct Case {
    ScreenMetrics screen;
    float diagonal;
    DeviceType type;
  };
  const std::vector<Case> cases = {
      {{1080, 1920, 420}, 5.245f, DeviceType::Phone},   // tall phone
      {{1536, 2048, 264}, 9.697f, DeviceType::Tablet},  // 4:3 tablet
      {{2048, 1536, 264}, 9.697f, DeviceType::Tablet},  // the same, landscape
      {{1200, 1600, 300}, 6.667f, DeviceType::Tablet},  // just above the size limit
      {{600, 800, 160}, 6.25f, DeviceType::Phone},      // squarish but small
      {{1000, 1600, 150}, 12.579f, DeviceType::Phone},  // 1.6 exactly is not below the limit
      {{540, 960, 96}, 11.473f, DeviceType::Phone},     // the default desktop window
      {{1000, 1000, 96}, 14.731f, DeviceType::Tablet},  // a square desktop window
  };
  for (const auto& c : cases) {
    // The diagonal is the pixel diagonal divided by the density: 1536 by 2048 gives 2560 pixels,
    // and 2560 / 264 is 9.697 inches.
    EXPECT_NEAR(DeviceUtils::DeviceDiagonalSizeInInches(c.screen), c.diagonal, 0.001f)
        << c.screen.width << "x" << c.screen.height << " @" << c.screen.dpi;
    // Both conditions must hold. 1000 by 1600 is large enough but too long, and 600 by 800 has the
    // shape but measures only 6.25 inches.
    EXPECT_EQ(DeviceUtils::GetDeviceType(c.screen), c.type)
        << c.screen.width << "x" << c.screen.height << " @" << c.screen.dpi;
  }
}

TEST(DeviceUtils, UnusableMetricsAreReportedAndMeanPhone) {
  engine::Engine eng{Quiet()};
  for (const ScreenMetrics m : {ScreenMetrics{1536, 2048, 0}, ScreenMetrics{0, 2048, 264}, ScreenMetrics{1536, -1, 264}}) {
    // Without this, a warning from the previous metrics would satisfy the check below.
    eng.GetLog().ClearRecords();
    EXPECT_EQ(DeviceUtils::DeviceDiagonalSizeInInches(m), 0.f);
    EXPECT_EQ(DeviceUtils::GetDeviceType(m), DeviceType::Phone);
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Warning, "screen metrics are unusable"));
  }
}

TEST(DeviceUtils, HeadlessIsAPhoneUntilAScreenIsReported) {
  {
    engine::Engine eng{Quiet()};
    EXPECT_FALSE(DeviceUtils::CurrentScreenMetrics().has_value());
    EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Phone);
    EXPECT_EQ(DeviceUtils::DeviceDiagonalSizeInInches(), 0.f);
    // Having no screen at all is a normal state and is not reported, unlike metrics with a zero or
    // negative part.
    EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning), 0u);

    DeviceUtils::SetScreenMetrics({1536, 2048, 264});
    EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Tablet);
    EXPECT_NEAR(DeviceUtils::DeviceDiagonalSizeInInches(), 9.697f, 0.001f);
    DeviceUtils::ClearScreenMetrics();
    EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Phone);
    // Set again just before the engine goes away, so the check after the block would see a tablet
    // if the metrics outlived it.
    DeviceUtils::SetScreenMetrics({1536, 2048, 264});
  }
  // The screen belonged to that engine.
  engine::Engine next{Quiet()};
  EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Phone);
}

// The window's frame-rate cap where vsync does not pace it.
#include <gtest/gtest.h>

#include "frontend/window_runner.h"

namespace {

constexpr double EPS = 1e-9;

TEST(FramePacer, AFrameStartsNoSoonerThanOnePeriodAfterTheOneBefore) {
  frontend::FramePacer pacer(50);               // 20 ms a frame
  EXPECT_NEAR(pacer.Delay(1.000), 0, EPS);      // the first frame at once
  EXPECT_NEAR(pacer.Delay(1.005), 0.015, EPS);  // drawn in 5 ms: waits for the rest
  EXPECT_NEAR(pacer.Delay(1.040), 0, EPS);      // on time
  EXPECT_NEAR(pacer.Delay(1.055), 0.005, EPS);  // the count keeps its beat: due at 1.060
}

TEST(FramePacer, AHitchIsNotMadeUpForWithABurst) {
  frontend::FramePacer pacer(50);
  pacer.Delay(1.0);
  EXPECT_NEAR(pacer.Delay(2.0), 0, EPS);  // a second late: counting starts again from now
  EXPECT_NEAR(pacer.Delay(2.001), 0.019, EPS);
}

TEST(FramePacer, ZeroIsUncapped) {
  frontend::FramePacer pacer(0);
  EXPECT_EQ(pacer.Period(), 0);
  for (double t : {0.0, 0.0001, 0.0002}) EXPECT_EQ(pacer.Delay(t), 0);
}

}  // namespace

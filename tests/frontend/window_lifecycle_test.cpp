/*
 * Drives WindowLifecycle through minimise, restore and quit and checks that each change calls its
 * hook once. The return value tells whether the call changed anything, so repeated window events
 * are harmless. Quit is final.
 */
#include "frontend/window_lifecycle.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The hooks write to calls through this, so a Recorder must stay where it was built; copies of the
// hooks still write to it.
struct Recorder {
  std::string calls;
  frontend::WindowHooks hooks{[this] { calls += "P"; }, [this] { calls += "R"; }, [this] { calls += "Q"; }};
};

TEST(WindowLifecycle, MinimisePausesOnceAndRestoreResumesOnce) {
  Recorder rec;
  frontend::WindowLifecycle life(rec.hooks);
  EXPECT_FALSE(life.Restored());  // nothing paused yet: a first expose is no resume
  EXPECT_TRUE(life.Minimised());
  EXPECT_FALSE(life.Minimised());
  EXPECT_TRUE(life.Paused());
  EXPECT_FALSE(life.Restored(true));  // exposed while still iconified
  EXPECT_TRUE(life.Paused());
  EXPECT_TRUE(life.Restored());
  EXPECT_FALSE(life.Restored());
  EXPECT_FALSE(life.Paused());
  EXPECT_EQ(rec.calls, "PR");
}

TEST(WindowLifecycle, QuitIsAnnouncedOnceAndEndsTheLifecycle) {
  Recorder rec;
  frontend::WindowLifecycle life(rec.hooks);
  life.Minimised();
  // The quit comes while paused, and no resume is announced before it: PQ, not PRQ.
  EXPECT_TRUE(life.Quit());
  EXPECT_FALSE(life.Quit());
  EXPECT_FALSE(life.Restored());  // no resume after the quit
  EXPECT_TRUE(life.QuitRequested());
  EXPECT_EQ(rec.calls, "PQ");
}

TEST(WindowLifecycle, EmptyHooksAreAllowed) {
  // No callable is set here, so the lifecycle must test each hook before calling it.
  frontend::WindowHooks none;
  frontend::WindowLifecycle life(none);
  EXPECT_TRUE(life.Minimised());
  EXPECT_TRUE(life.Restored());
  EXPECT_TRUE(life.Quit());
}

}  // namespace

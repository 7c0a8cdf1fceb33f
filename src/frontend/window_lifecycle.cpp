/*
 * Filters window events into single pause, resume and quit transitions; each method updates its
 * flag before calling its hook, so a repeated or nested call returns false.
 */
#include "frontend/window_lifecycle.h"

namespace frontend {

bool WindowLifecycle::Minimised() {
  if (paused_ || quit_) return false;
  paused_ = true;
  if (hooks_.onPause) hooks_.onPause();
  return true;
}

bool WindowLifecycle::Restored(bool stillMinimised) {
  if (!paused_ || stillMinimised || quit_) return false;
  paused_ = false;
  if (hooks_.onResume) hooks_.onResume();
  return true;
}

bool WindowLifecycle::Quit() {
  if (quit_) return false;
  quit_ = true;
  if (hooks_.onQuit) hooks_.onQuit();
  return true;
}

}  // namespace frontend

/*
 * Turns hidden into one held freeze token, shown into its release.
 */
#include "services/visibility_freeze.h"

void VisibilityFreeze::OnVisibilityChanged(bool isGameShown) {
  if (isGameShown) {
    token_.Release();
  } else if (!token_.Held()) {
    token_ = scale_.Freeze(owner_);
  }
}

#pragma once
// What an SDK's "game shown / game hidden" callback may do to game time. Hidden takes a freeze of
// the time-scale owner, shown lifts that freeze and only that one: writing the scale itself (1 on
// show, 0 on hide) would unfreeze a running tutorial or a full-screen ad and drop double speed.
//
//   VisibilityFreeze freeze(eng.GetTimeScale());
//   sdk.onVisibilityChanged = [&freeze](bool shown) { freeze.OnVisibilityChanged(shown); };
//
// Repeated reports change nothing: one freeze at most, and a show without a hide lifts nothing.
#include <string>

#include "engine/time_scale.h"

class VisibilityFreeze {
 public:
  explicit VisibilityFreeze(engine::TimeScale& scale, std::string owner = "GameHidden")
      : scale_(scale), owner_(std::move(owner)) {}

  void OnVisibilityChanged(bool isGameShown);
  bool Holding() const { return token_.Held(); }

 private:
  engine::TimeScale& scale_;
  std::string owner_;
  engine::TimeScale::FreezeToken token_;
};

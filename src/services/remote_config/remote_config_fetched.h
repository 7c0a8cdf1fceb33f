#pragma once
// Raised exactly once per launch when the remote fetch has ended, successfully or not, and also
// when no fetch is made (start-up waits for it).
#include "core/events/game_event.h"

namespace Kestrel::RemoteConfig {

class RemoteConfigFetched : public Kestrel::Core::Runtime::GameEvent {
 public:
  bool IsSuccess() const { return isSuccess_; }
  void SetIsSuccess(bool value) { isSuccess_ = value; }

 private:
  bool isSuccess_ = false;
};

}  // namespace Kestrel::RemoteConfig

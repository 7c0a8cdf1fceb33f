#pragma once
// A component with a ProcessManager of its own, advanced every frame by the scaled frame time,
// for processes that belong to one object rather than to the game.
#include "core/process/process_manager.h"
#include "engine/component.h"

namespace Kestrel::Core::Runtime {

class ProcessRythmer : public engine::Component {
 public:
  ProcessManager& GetProcessManager() { return processManager_; }
  bool UseUnityTime() const { return useUnityTime_; }
  void SetUseUnityTime(bool use) { useUnityTime_ = use; }

  void Update() override;

 private:
  ProcessManager processManager_;
  bool useUnityTime_ = true;
};

}  // namespace Kestrel::Core::Runtime

/*
 * Feeds the frame's delta time to the component's own ProcessManager while useUnityTime_ is set.
 */
#include "core/process/process_rythmer.h"

#include "engine/engine.h"

namespace Kestrel::Core::Runtime {

void ProcessRythmer::Update() {
  if (useUnityTime_) processManager_.UpdateProcesses(GetEngine().GetTime().DeltaTime());
}

}  // namespace Kestrel::Core::Runtime

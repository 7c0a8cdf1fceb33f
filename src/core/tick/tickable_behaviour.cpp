#include "core/tick/tickable_behaviour.h"

namespace Kestrel::Core::Runtime {

void TickableBehaviour::OnTickableEnabled() {
  // Registered already: a second add would leave an entry behind after the one removal.
  if (isAdded) return;
  // Flag first, so a listener that throws cannot leave a registered object marked as not added.
  isAdded = true;
  addTickableEvent.tickable = this;
  addTickableEvent.Trigger();
}

void TickableBehaviour::OnTickableDisabled() {
  if (!isAdded) return;
  isAdded = false;
  removeTickableEvent.tickable = this;
  removeTickableEvent.Trigger();
}

}  // namespace Kestrel::Core::Runtime

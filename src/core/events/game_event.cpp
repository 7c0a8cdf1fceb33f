/*
 * Publishes the event itself, not a copy, so listeners can modify the caller's object.
 */
#include "core/events/game_event.h"

#include "core/events/event_manager.h"

namespace Kestrel::Core::Runtime {

void GameEvent::Trigger() { EventManager::Instance().Raise(*this); }

}  // namespace Kestrel::Core::Runtime

/*
 * Fetches the hooks from an engine's services, by default the current engine's.
 */
#include "ui/ui_game_hooks.h"

#include "engine/engine.h"

UIGameHooks& UIGameHooks::Of(engine::Engine& engine) { return engine.Service<UIGameHooks>(); }

UIGameHooks& UIGameHooks::Current() { return Of(engine::Engine::Current()); }

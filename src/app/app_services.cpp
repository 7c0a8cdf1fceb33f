/*
 * Looks up the service set of a given engine or of the current one.
 */
#include "app/app_services.h"

#include "engine/engine.h"

namespace app {

AppServices& AppServices::Of(engine::Engine& eng) { return eng.Service<AppServices>(); }

AppServices& AppServices::Current() { return Of(engine::Engine::Current()); }

}  // namespace app

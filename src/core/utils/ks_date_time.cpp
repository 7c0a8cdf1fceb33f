/*
 * Takes both the time and its zone from the current engine's clock, so a DateTime from Now()
 * carries the zone that Zone() reports.
 */
#include "core/utils/ks_date_time.h"

#include "engine/engine.h"

namespace Kestrel::Core::Runtime::Utils {

DateTime KS_DateTime::Now() {
  engine::IClock& clock = engine::Engine::Current().GetClock();
  return DateTime(clock.TrustedNow(), clock.Zone());
}

const date::time_zone* KS_DateTime::Zone() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->GetClock().Zone();
  return date::locate_zone("UTC");
}

}  // namespace Kestrel::Core::Runtime::Utils

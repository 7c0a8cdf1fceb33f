#pragma once
// The game's tracking on the desktop, from the settings:
//   analytics.collect                 the player's consent; false records and sends nothing
//   analytics.trackers                the trackers in call order: "firebase", "facebook",
//                                     "game_analytics" (an unknown name is warned about, skipped)
//   analytics.http.url                where batches are sent (http or https); empty: nowhere
//   analytics.http.interval_seconds   between sends (1 to 3600)
//   analytics.http.timeout_seconds    for one send (1 to 120)
//   analytics.attribution.app_token, .environment ("sandbox", "production"), .log_level
// Records go to <data dir>/analytics (JsonLinesTracker), batches wait in its outbox folder. A
// bad value is warned about and its default used; an unusable address is an error and nothing
// is sent over HTTP, the files are still written.
#include <filesystem>
#include <memory>

#include "engine/settings.h"
#include "services/tracking/i_tracking.h"

namespace engine {
class Engine;
}

namespace Kestrel::Tracking {

std::unique_ptr<ITracking> CreateTracking(const engine::Settings& settings, const std::filesystem::path& dataDir,
                                          engine::Engine& eng);

}  // namespace Kestrel::Tracking

/*
 * Builds the fetch options by starting from the defaults and overwriting only what a well-formed
 * setting supplies, so a bad url does not stop the time-out from being read.
 */
#include "services/remote_config/remote_fetch_options.h"

#include <cmath>

#include "engine/log.h"
#include "engine/settings.h"

namespace Kestrel::RemoteConfig {

RemoteFetchOptions RemoteFetchOptions::FromSettings(const engine::Settings& settings) {
  RemoteFetchOptions options;
  const nlohmann::json& values = settings.Values();
  auto group = values.find("remote_config");
  if (group == values.end()) return options;
  if (!group->is_object()) {
    engine::Log::Warning("REMOTE CONFIG : setting remote_config must be an object, fetching off");
    return options;
  }
  if (auto url = group->find("url"); url != group->end()) {
    if (url->is_string()) {
      options.url = url->get<std::string>();
    } else {
      engine::Log::Warning("REMOTE CONFIG : setting remote_config.url must be a text, fetching off");
    }
  }
  if (auto timeout = group->find("timeout_seconds"); timeout != group->end()) {
    // NaN stands for a value that is not a number and fails isfinite(), so both kinds of bad value
    // share one warning: 60 is accepted, 0 and 60.5 are not.
    const double t = timeout->is_number() ? timeout->get<double>() : NAN;
    if (std::isfinite(t) && t > 0 && t <= MAX_TIMEOUT_SECONDS) {
      options.timeoutSeconds = t;
    } else {
      // The text spells out 60 and 4, so it must change together with the two constants.
      engine::Log::Warning("REMOTE CONFIG : setting remote_config.timeout_seconds must be a number of seconds above 0 "
                           "and at most 60, using 4");
    }
  }
  return options;
}

}  // namespace Kestrel::RemoteConfig

#include "services/tracking/desktop/facebook_app_events.h"

#include <string>
#include <type_traits>

#include "engine/log.h"
#include "services/tracking/facebook_tracker.h"

namespace Kestrel::Tracking {

namespace {
constexpr std::string_view LOG = "tracking";
}

void FacebookAppEvents::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void FacebookAppEvents::ActivateApp() { engine::Log::Info(LOG, "Tracking: Facebook app events activated"); }

void FacebookAppEvents::LogAppEvent(std::string_view logEvent, const AppEventParameters* parameters) {
  Params params;
  if (parameters) {
    params.reserve(parameters->size());
    for (const auto& [key, value] : *parameters) {
      if (std::holds_alternative<std::monostate>(value)) {
        engine::Log::Error(LOG, "Facebook : parameter " + key + " of event " + std::string(logEvent) +
                                    " has no value and is not sent");
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        params.emplace_back(key, *text);
      } else if (const auto* flag = std::get_if<bool>(&value)) {
        params.emplace_back(key, *flag ? "True" : "False");
      } else {
        std::visit(
            [&](const auto& number) {
              using T = std::decay_t<decltype(number)>;
              if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) params.emplace_back(key, number);
            },
            value);
      }
    }
  }
  sink_.Record(FacebookTracker::NAME, "event", logEvent, params);
}

}  // namespace Kestrel::Tracking

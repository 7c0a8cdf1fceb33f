/*
 * Builds a tracker for each configured type whose backend is present and forwards analytics calls
 * to them. Initialize fills trackers_; before that the forwarding loops run over an empty list and
 * do nothing. LogEvent writes a log line, then Dispatch picks a TrackEvent overload from the kinds
 * of the parameters. canCollectUserData_ is the shared switch checked before forwarding, except
 * for screen views. Attribution goes through adjust_ and needs no tracker. Trackers are handed
 * references to the backends, which is why they are destroyed first.
 */
#include "services/tracking/tracking_manager.h"

#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/tracking/facebook_tracker.h"
#include "services/tracking/firebase_tracker.h"
#include "services/tracking/game_analytics_tracker.h"

namespace Kestrel::Tracking {

namespace {

std::string Describe(std::string_view name, const Params& params) {
  std::string line = "Tracking event " + std::string(name);
  for (const auto& [key, value] : params) line += " " + key + "=" + value.ToString();
  return line;
}

// Keeps the later cast to int in Dispatch lossless: 2147483647 fits, 2147483648 does not.
bool FitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// 's' a text, 'i' an integer within 32 bits, 'x' anything the typed forms cannot carry.
char Kind(const ParamValue& v) {
  if (v.IsText()) return 's';
  // An integer such as 3000000000 falls through to 'x', as every double does, and so travels in a
  // parameter list at full width.
  if (v.IsInteger() && FitsInt32(std::get<std::int64_t>(v.Get()))) return 'i';
  return 'x';
}

}  // namespace

// adjust_ takes its pointer from the member backends_, since the parameter has been moved from by
// then; backends_ must therefore stay declared before adjust_. The engine is kept by address and
// has to outlive any use by the trackers.
TrackingManager::TrackingManager(engine::Engine& eng, std::vector<TrackerType> types, TrackingBackends backends,
                                 bool isAutoInit)
    : trackerTypes(std::move(types)),
      engine_(&eng),
      backends_(std::move(backends)),
      adjust_(backends_.attribution.get()) {
  if (isAutoInit) Initialize();
}

TrackingManager::~TrackingManager() {
  // The trackers first: a Facebook task still waiting is sent as the tracker ends.
  trackers_.clear();
  // Comes after the trackers are gone, so that whatever they recorded while ending is flushed too.
  Flush();
}

void TrackingManager::Initialize() {
  // A repeated call replaces the earlier trackers; without this, each event would be sent twice.
  trackers_.clear();
  trackers_.reserve(trackerTypes.size());
  for (TrackerType type : trackerTypes) {
    std::unique_ptr<ITracker> tracker;
    switch (type) {
      case TrackerType::Firebase:
        if (backends_.analytics) tracker = std::make_unique<FirebaseTracker>(*backends_.analytics);
        break;
      case TrackerType::Facebook:
        if (backends_.facebook && engine_) tracker = std::make_unique<FacebookTracker>(*backends_.facebook, *engine_);
        break;
      case TrackerType::GameAnalytic:
        tracker = std::make_unique<GameAnalyticsTracker>();
        break;
    }
    // Still null when the needed backend or the engine is absent, or when the value matches no
    // case of the switch. The remaining types are built all the same.
    if (!tracker) {
      engine::Log::Warning(
          LOG, "Tracking: tracker type " + std::to_string(static_cast<int>(type)) + " cannot be built here, skipped");
      continue;
    }
    tracker->Init();
    trackers_.push_back(std::move(tracker));
  }
  engine::Log::Info(LOG, "Tracking: tracking manager started with " + std::to_string(trackers_.size()) + " tracker(s)" +
                             (canCollectUserData_ ? "" : ", collection off"));
}

void TrackingManager::SetEnableUserDataCollected(bool enabled) {
  canCollectUserData_ = enabled;
  for (const auto& tracker : trackers_) tracker->SetCollectDataEnabled(enabled);
}

void TrackingManager::TrackScreen(std::string_view screen) {
  for (const auto& tracker : trackers_) tracker->TrackScreen(screen);
}

void TrackingManager::TrackUserProperty(std::string_view propertyName, std::string_view propertyValue) {
  if (!canCollectUserData_) return;
  for (const auto& tracker : trackers_) tracker->TrackUserProperty(propertyName, propertyValue);
}

void TrackingManager::TrackLevelStart(int level) {
  if (!canCollectUserData_) return;
  for (const auto& tracker : trackers_) tracker->TrackLevelStart(level);
}

void TrackingManager::TrackLevelCompleted(int level, int playTime) {
  if (!canCollectUserData_) return;
  for (const auto& tracker : trackers_) tracker->TrackLevelCompleted(level, playTime);
}

void TrackingManager::TrackLevelFail(int level, int playTime) {
  if (!canCollectUserData_) return;
  for (const auto& tracker : trackers_) tracker->TrackLevelFail(level, playTime);
}

void TrackingManager::InitGameAnalytics() { engine::Log::Info(LOG, "Tracking: GameAnalytics SDK started"); }

// The switch is read only at this moment: a call refused here is not repeated when collection is
// turned on later.
void TrackingManager::StartAttributionManual() {
  if (!canCollectUserData_) {
    engine::Log::Info(LOG, "Tracking: attribution not started, collection is off");
    return;
  }
  adjust_.StartManual();
}

// Logs even while collection is off; the check is made in TrackUserProperty.
void TrackingManager::SetUserProperty(std::string_view name, std::string_view value) {
  engine::Log::Info(LOG, "Tracking user property " + std::string(name) + " = " + std::string(value));
  TrackUserProperty(name, value);
}

void TrackingManager::LogEvent(std::string_view name, const Params& params) {
  engine::Log::Info(LOG, Describe(name, params) + (canCollectUserData_ ? "" : " (not collected)"));
  if (canCollectUserData_) Dispatch(name, params);
}

// Spells the parameters as one letter each and compares the word with the typed overloads.
// {"level", "1-2"}, {"stars", 4} gives "si", the text and integer form. Order counts: an integer
// followed by a text gives "is", which has no typed form and goes out as a list.
void TrackingManager::Dispatch(std::string_view name, const Params& params) {
  std::string shape;
  for (const auto& param : params) shape += Kind(param.second);
  // std::get throws on the wrong kind, so text and integer may be called only for positions whose
  // letter in shape has been matched.
  auto text = [&](std::size_t i) -> const std::string& { return std::get<std::string>(params[i].second.Get()); };
  auto integer = [&](std::size_t i) { return static_cast<int>(std::get<std::int64_t>(params[i].second.Get())); };
  auto key = [&](std::size_t i) -> const std::string& { return params[i].first; };
  if (shape.empty()) return TrackEvent(name);
  if (shape == "s") return TrackEvent(name, key(0), std::string_view(text(0)));
  if (shape == "i") return TrackEvent(name, key(0), integer(0));
  if (shape == "ss") return TrackEvent(name, key(0), std::string_view(text(0)), key(1), std::string_view(text(1)));
  if (shape == "si") return TrackEvent(name, key(0), std::string_view(text(0)), key(1), integer(1));
  if (shape == "ii") return TrackEvent(name, key(0), integer(0), key(1), integer(1));
  if (shape == "sss") {
    return TrackEvent(name, key(0), std::string_view(text(0)), key(1), std::string_view(text(1)), key(2),
                      std::string_view(text(2)));
  }
  if (shape == "ssi") {
    return TrackEvent(name, key(0), std::string_view(text(0)), key(1), std::string_view(text(1)), key(2), integer(2));
  }
  // Takes every other shape: any 'x', an unmatched order, or more than three parameters. {"value",
  // 0.0125} becomes the two elements "value" and 0.0125.
  ParameterList list;
  list.reserve(params.size() * 2);
  for (const auto& [k, v] : params) {
    list.emplace_back(k);
    // Each stored kind has its exact counterpart in ListValue, so a 64-bit integer or a double
    // enters the list unchanged.
    std::visit([&list](const auto& value) { list.emplace_back(value); }, v.Get());
  }
  TrackEvent(name, list);
}

void TrackingManager::TrackAdRevenue(const AdRevenue& revenue) {
  if (canCollectUserData_) adjust_.TrackAdRevenue(revenue);
}

void TrackingManager::Flush() {
  if (backends_.analytics) backends_.analytics->Flush();
}

}  // namespace Kestrel::Tracking

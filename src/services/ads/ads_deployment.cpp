/*
 * Turns the "ads" object of the settings into an AdsDeployment, starting from built-in defaults
 * and overwriting them value by value. ReadAdsDeployment first has a Reader report unexpected
 * keys, then fetches each value by a dotted path. A missing value silently keeps its default; one
 * of the wrong type or out of range adds a line to the caller's problem list and keeps the default
 * too, so reading goes on to the end. UnitIdKey supplies the key under unit_ids for each ad kind.
 */
#include "services/ads/ads_deployment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/settings.h"

namespace Kestrel::Ads {

namespace {

using nlohmann::json;

// %g drops trailing zeros, so a limit of 3600.0 reads as 3600 in a problem text; it keeps six
// significant digits.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Borrows both the JSON and the problem list, so both must outlive the Reader.
class Reader {
 public:
  Reader(const json* ads, std::vector<std::string>& problems) : ads_(ads), problems_(problems) {}

  // "house.seed" inside the ads object.
  const json* Find(const std::string& path) const {
    // Dots become slashes to form a JSON pointer: "house.seed" turns into "/house/seed". contains
    // is asked first because at() throws on a path that does not exist; a missing parent also ends
    // in nullptr.
    std::string pointer = "/" + path;
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    const json::json_pointer at(pointer);
    return ads_->contains(at) ? &ads_->at(at) : nullptr;
  }

  void Problem(const std::string& path, const std::string& what) { problems_.push_back("settings: ads." + path + " " + what); }

  double NumberIn(const std::string& path, double fallback, double min, double max) {
    const json* v = Find(path);
    if (!v) return fallback;
    // is_number comes first because get<double> throws on a text or an object. Both limits are
    // accepted: with 0 to 1 and a fallback of 0.9, a value of 1 passes while 1.5 is reported and
    // 0.9 returned.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
      Problem(path, "must be a number from " + Number(min) + " to " + Number(max) + "; using " + Number(fallback));
      return fallback;
    }
    return v->get<double>();
  }

  bool Flag(const std::string& path, bool fallback) {
    const json* v = Find(path);
    if (!v) return fallback;
    if (!v->is_boolean()) {
      Problem(path, std::string("must be true or false; using ") + (fallback ? "true" : "false"));
      return fallback;
    }
    return v->get<bool>();
  }

  std::string Text(const std::string& path, const std::string& fallback) {
    const json* v = Find(path);
    if (!v) return fallback;
    if (!v->is_string()) {
      Problem(path, "must be a text; using \"" + fallback + "\"");
      return fallback;
    }
    return v->get<std::string>();
  }

  // Keys of the object at `path` (empty: "ads" itself) that the game does not read.
  void Unknown(const std::string& path, const std::set<std::string>& known) {
    const json* obj = path.empty() ? ads_ : Find(path);
    if (!obj) return;
    // A group of the wrong shape is reported once, here. Later lookups below it find nothing and
    // fall back silently, so "house": 5 gives one problem and not six.
    if (!obj->is_object()) {
      Problem(path, "must be an object; its settings take their defaults");
      return;
    }
    for (auto it = obj->begin(); it != obj->end(); ++it) {
      if (known.count(it.key())) continue;
      const std::string where = path.empty() ? it.key() : path + "." + it.key();
      problems_.push_back("settings: unknown setting ads." + where + " (kept, but the game does not read it)");
    }
  }

 private:
  const json* ads_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::string_view UnitIdKey(AdsType type) {
  switch (type) {
    case AdsType::Banner: return "banner";
    case AdsType::Interstitial: return "interstitial";
    case AdsType::Rewarded: return "rewarded";
    case AdsType::AppOpen: return "app_open";
    case AdsType::MRec: return "mrec";
  }
  return "unknown";
}

AdsDeployment ReadAdsDeployment(const engine::Settings& settings, std::vector<std::string>& problems) {
  AdsDeployment d;
  // Done before the early returns, so the table has an entry for each kind even when there is no
  // "ads" object.
  for (AdsType type : ALL_ADS_TYPES) d.unitIds[type] = "";
  // AdsConfig itself starts with zero intervals and a black banner, so the deployment defaults are
  // set here. The reads further down pass the current value as their fallback, which keeps these
  // the single source of the defaults.
  d.config.checkLoadAdsInterval = 5;
  d.config.appOpenAdsInterval = 120;
  d.config.isShowInterWhenNoReward = true;
  d.config.bannerBackgroundColor = {0.08f, 0.12f, 0.2f, 1.f};

  auto it = settings.Values().find("ads");
  if (it == settings.Values().end()) return d;
  if (!it->is_object()) {
    problems.push_back("settings: ads must be an object; the ads take their defaults");
    return d;
  }
  Reader r(&*it, problems);
  r.Unknown("", {"module", "sdk_key", "unit_ids", "check_load_interval_seconds", "app_open_interval_seconds",
                 "show_inter_when_no_reward", "banner_position", "banner_color", "mrec_position", "test_ads", "house"});
  r.Unknown("unit_ids", {"banner", "interstitial", "rewarded", "app_open", "mrec"});
  r.Unknown("house", {"fill_rate", "load_latency_ms", "display_failure_rate", "rewarded_seconds",
                      "interstitial_seconds", "seed"});

  // A module that is not a text is reported by Text and comes back as "house", which matches
  // below, so it causes one problem only.
  const std::string module = r.Text("module", "house");
  if (module == "house") {
    d.module = AdsModuleChoice::House;
  } else if (module == "off") {
    d.module = AdsModuleChoice::Off;
  } else if (module == "simulated") {
    d.module = AdsModuleChoice::Simulated;
  } else {
    r.Problem("module", "is \"" + module + "\" where \"house\", \"off\" or \"simulated\" is expected; using \"house\"");
  }
  d.sdkKey = r.Text("sdk_key", "");
  for (AdsType type : ALL_ADS_TYPES) d.unitIds[type] = r.Text("unit_ids." + std::string(UnitIdKey(type)), "");

  AdsConfig& c = d.config;
  c.checkLoadAdsInterval = static_cast<float>(r.NumberIn("check_load_interval_seconds", c.checkLoadAdsInterval, 0.1, 3600));
  c.appOpenAdsInterval = static_cast<float>(r.NumberIn("app_open_interval_seconds", c.appOpenAdsInterval, 0, 86400));
  c.isShowInterWhenNoReward = r.Flag("show_inter_when_no_reward", c.isShowInterWhenNoReward);
  c.isTestAds = r.Flag("test_ads", c.isTestAds);
  const std::string banner = r.Text("banner_position", "Bottom");
  // Names must match exactly, including case: "bottom" is reported. On failure c.bannerPos keeps
  // the Bottom that AdsConfig starts with.
  if (auto pos = ParseBannerPos(banner)) {
    c.bannerPos = *pos;
  } else {
    r.Problem("banner_position", "is \"" + banner + "\" where Top, Bottom, Left or Right is expected; using Bottom");
  }
  const std::string mrec = r.Text("mrec_position", "Centered");
  if (auto pos = ParseMRecPos(mrec)) {
    c.mRecPos = *pos;
  } else {
    r.Problem("mrec_position", "is \"" + mrec + "\", not a medium-rectangle position; using Centered");
  }
  if (const json* color = r.Find("banner_color")) {
    // The colour is taken whole or not at all: ok ends the loop at the first bad entry, and
    // nothing is copied until the four have passed, so [1, 0, 2, 1] leaves the default untouched.
    bool ok = color->is_array() && color->size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
      ok = (*color)[i].is_number() && (*color)[i].get<double>() >= 0 && (*color)[i].get<double>() <= 1;
    }
    if (ok) {
      for (std::size_t i = 0; i < 4; ++i) c.bannerBackgroundColor[i] = (*color)[i].get<float>();
    } else {
      r.Problem("banner_color", "must be a list of 4 numbers from 0 to 1 (red, green, blue, alpha); using the default");
    }
  }

  HouseAdSettings& h = d.house;
  h.fillRate = r.NumberIn("house.fill_rate", h.fillRate, 0, 1);
  h.loadLatencyMs = r.NumberIn("house.load_latency_ms", h.loadLatencyMs, 0, 60000);
  h.displayFailureRate = r.NumberIn("house.display_failure_rate", h.displayFailureRate, 0, 1);
  h.rewardedSeconds = r.NumberIn("house.rewarded_seconds", h.rewardedSeconds, 1, 120);
  h.interstitialSeconds = r.NumberIn("house.interstitial_seconds", h.interstitialSeconds, 0, 60);
  // The upper limit is 2^53 - 1; up to there a double holds each whole number exactly, so the
  // floor test and the cast lose nothing. A seed of 2.5 is within range but differs from its floor
  // 2, so it is reported and h.seed stays 1.
  const double seed = r.NumberIn("house.seed", static_cast<double>(h.seed), 0, 9007199254740991.0);
  if (seed != std::floor(seed)) {
    r.Problem("house.seed", "must be a whole number; using " + std::to_string(h.seed));
  } else {
    h.seed = static_cast<std::uint64_t>(seed);
  }
  return d;
}

}  // namespace Kestrel::Ads

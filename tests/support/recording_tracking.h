#pragma once
// A tracking service that writes down what it hears, one line a call:
//   "property is_developer=False", "event finish_level level=1-1 result=Win"
// and, when recordLifecycle is on, "InitGameAnalytics", "Init" and "Attribution".
#include <string>
#include <string_view>
#include <vector>

#include "services/tracking/i_tracking.h"

namespace test_support {

// The line of every call; subclasses decide what to keep with it.
class TrackingLines : public Kestrel::Tracking::ITracking {
 public:
  bool recordLifecycle = false;

  void InitGameAnalytics() override { Lifecycle("InitGameAnalytics"); }
  void Init() override { Lifecycle("Init"); }
  void StartAttributionManual() override { Lifecycle("Attribution"); }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    Record("property " + std::string(name) + "=" + std::string(value));
  }
  void LogEvent(std::string_view name, const Params& params = {}) override {
    std::string line = "event " + std::string(name);
    for (const auto& [k, v] : params) line += " " + k + "=" + v.ToString();
    Record(std::move(line));
  }

 protected:
  virtual void Record(std::string line) = 0;

 private:
  void Lifecycle(const char* line) {
    if (recordLifecycle) Record(line);
  }
};

class RecordingTracking final : public TrackingLines {
 public:
  std::vector<std::string> calls;

  // The lines that start with `prefix`.
  std::vector<std::string> Starting(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
  // The events alone, without their "event " prefix: "merge_wagon level=2".
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& c : Starting("event ")) out.push_back(c.substr(6));
    return out;
  }

 protected:
  void Record(std::string line) override { calls.push_back(std::move(line)); }
};

}  // namespace test_support

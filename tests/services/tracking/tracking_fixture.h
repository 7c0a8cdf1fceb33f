/*
 * Gives the tracking tests fakes that copy every call into public vectors, so a call travels from
 * a tracker into a fake and ends there. The Facebook fake also stores the two callbacks it is
 * given, and a test calls them itself to finish the start or hide the game. The base test class
 * builds a new engine, sink and Facebook fake for each test, with helpers that advance the engine
 * and search its log. Tests that write files add a scratch folder, which is emptied before and
 * removed after use.
 */
#pragma once
// What the trackers' services receive, recorded: an analytics sink and a Facebook SDK that can be
// slow or fail to initialise, on a fresh engine whose log tests read.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/tracking/i_analytics_sink.h"
#include "services/tracking/i_attribution_sdk.h"
#include "services/tracking/i_facebook_sdk.h"

namespace tracking_test {

using namespace Kestrel::Tracking;

struct Record {
  std::string tracker;
  std::string type;
  std::string name;
  Params params;
};

class RecordingSink final : public IAnalyticsSink {
 public:
  // The views are copied into strings because the text behind them need not outlive the call.
  void Record(std::string_view tracker, std::string_view type, std::string_view name, const Params& params) override {
    records.push_back({std::string(tracker), std::string(type), std::string(name), params});
  }
  void Flush() override { ++flushes; }
  // Inside this class the plain name Record means the method above, so the struct has to be named
  // with its namespace.
  std::vector<tracking_test::Record> Of(std::string_view tracker) const {
    std::vector<tracking_test::Record> out;
    for (const auto& r : records) {
      if (r.tracker == tracker) out.push_back(r);
    }
    return out;
  }
  std::vector<tracking_test::Record> records;
  int flushes = 0;
};

struct AppEvent {
  std::string name;
  std::optional<IFacebookSdk::AppEventParameters> parameters;  // none: logged without a dictionary
};

class FakeFacebookSdk final : public IFacebookSdk {
 public:
  bool IsInitialized() const override { return initialized; }
  // Leaves initialized as it is: a test that wants a successful start sets the flag and then calls
  // onInit.
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override {
    ++inits;
    onInit = std::move(onInitComplete);
    onHide = std::move(onHideUnity);
  }
  void ActivateApp() override { ++activations; }
  void LogAppEvent(std::string_view logEvent, const AppEventParameters* parameters) override {
    // The dictionary is copied, since the pointer is the caller's. A null pointer becomes nullopt,
    // which keeps "no dictionary" apart from an empty one.
    events.push_back({std::string(logEvent), parameters ? std::optional(*parameters) : std::nullopt});
  }
  bool initialized = false;
  int inits = 0;
  int activations = 0;
  std::function<void()> onInit;
  std::function<void(bool)> onHide;
  std::vector<AppEvent> events;
};

class FakeAttribution final : public IAttributionSdk {
 public:
  void Start(const AdjustConfig& config) override { starts.push_back(config); }
  void TrackAdRevenue(const AdRevenue& revenue) override { revenues.push_back(revenue); }
  std::vector<AdjustConfig> starts;
  std::vector<AdRevenue> revenues;
};

inline engine::EngineOptions QuietEngine() {
  engine::EngineOptions o;
  // Only the console output is switched off; the log still keeps its records for Logged and
  // Errors.
  o.consoleLog = false;
  return o;
}

class TrackingTest : public ::testing::Test {
 protected:
  bool Logged(engine::LogLevel level, const std::string& text) { return eng.GetLog().Contains(level, text); }
  std::size_t Errors() { return eng.GetLog().Count(engine::LogLevel::Error); }
  void StepSeconds(double seconds) { eng.Run(seconds, 0.1f); }

  // Declared first and so destroyed last, after the sink and the Facebook fake.
  engine::Engine eng{QuietEngine()};
  RecordingSink sink;
  FakeFacebookSdk facebook;
};

// A scratch folder removed afterwards.
class ScratchDir {
 public:
  // The process id keeps test programs running at the same time apart. Two folders with the same
  // name in one process would be the same folder, and the second would wipe the first.
  explicit ScratchDir(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("caboose-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
  }
  ~ScratchDir() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace tracking_test

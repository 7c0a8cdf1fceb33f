/*
 * Serves typed configuration values from a map that starts with the declared defaults and is
 * overwritten by one JSON fetch. Init fills the map and may start Fetch, which runs HttpGet on a
 * worker thread and registers Poll as a frame hook. The worker hands its result over through a
 * FetchState that both sides own, and Poll picks it up on the main thread and passes it to Finish.
 * Finish logs the outcome, lets Apply merge a good body and then tells the manager. A non-null
 * state_ marks a fetch in flight, and only what lies in FetchState is shared between the threads.
 */
#include "services/remote_config/desktop/http_remote_config.h"

#include <algorithm>

#include <date/date.h>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/remote_config/desktop/http_get.h"
#include "services/remote_config/remote_config_manager.h"
#include "services/remote_config/remote_config_parsing.h"

namespace Kestrel::RemoteConfig {

namespace {

// How long teardown waits for a cancelled worker before leaving it to finish alone (a pending
// name lookup cannot be interrupted).
constexpr std::chrono::milliseconds JOIN_WAIT{500};
// The longest throttle the log names (one day).
constexpr std::int64_t MAX_RETRY_AFTER = 24 * 60 * 60;

// Floored to whole seconds, since %T would otherwise print the clock's fractional digits.
std::string FormatMoment(std::chrono::system_clock::time_point t) {
  return date::format("%F %T UTC", std::chrono::floor<std::chrono::seconds>(t));
}

// Short JSON text of a rejected value for the log.
std::string Excerpt(const nlohmann::json& value) {
  // Not dumped: a hostile reply can nest lists deep enough to exhaust the stack of the writer.
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  std::string text = value.dump();
  // The result stays within 80 bytes: a text of 81 becomes its first 77 plus three dots, while one
  // of exactly 80 is left whole.
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return text;
}

// Converts without coercion: nullopt means the JSON type or range does not match the declared
// type, and Apply then leaves the stored value alone.
std::optional<RemoteConfigValue> FetchedValue(RemoteConfigType type, const nlohmann::json& v) {
  switch (type) {
    case RemoteConfigType::BOOL:
      if (v.is_boolean()) return RemoteConfigValue{v.get<bool>()};
      return std::nullopt;
    case RemoteConfigType::INT:
      // The parser stores non-negative integers as unsigned, so they are tested first and compared
      // as unsigned: 2147483647 passes and 2147483648 does not. A number such as 30.0 is floating
      // point and fails both tests.
      if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
          return RemoteConfigValue{static_cast<int>(u)};
      } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        // Reached by negative numbers from the parser; -2147483648 is the lowest accepted.
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
          return RemoteConfigValue{static_cast<int>(i)};
        }
      }
      return std::nullopt;
    case RemoteConfigType::STRING:
      if (v.is_string()) return RemoteConfigValue{v.get<std::string>()};
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Owned jointly by the service and the worker's lambda, so it outlives whichever ends first.
// `mutex` guards `done` and `result`, while `cancel` has its own synchronisation.
struct HttpRemoteConfig::FetchState {
  HttpGetCancel cancel;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  HttpGetResult result;

  // The worker's last step, also called by Fetch when no thread could be started. The result is
  // stored before `done` is set, both under the lock, so a reader that sees `done` has the
  // complete result.
  void Deliver(HttpGetResult r) {
    std::lock_guard lock(mutex);
    result = std::move(r);
    done = true;
    finished.notify_all();
  }
};

HttpRemoteConfig::HttpRemoteConfig(RemoteConfigManager& manager, RemoteFetchOptions options)
    : remoteConfigManager(&manager), options_(std::move(options)) {}

HttpRemoteConfig::~HttpRemoteConfig() {
  // The hook captures `this`, so it must be gone before the object is.
  if (pollHook_ && engine_) engine_->RemoveFrameHook(pollHook_);
  if (!state_) return;
  // Into the manager's own engine, which may not be the current one.
  if (engine_) engine_->GetLog().Write(engine::LogLevel::Info, engine::Log::DEFAULT_CATEGORY, "Fetch canceled.");
  state_->cancel.Cancel();
  if (worker_.joinable()) {
    std::unique_lock lock(state_->mutex);
    // The predicate also covers a worker that delivered before the wait began, whose notification
    // would otherwise be missed.
    const bool stopped = state_->finished.wait_for(lock, JOIN_WAIT, [this] { return state_->done; });
    lock.unlock();
    if (stopped) {
      worker_.join();
    } else {
      // A std::thread destroyed while still joinable terminates the program. The detached worker
      // keeps its own reference to the state and can still deliver into it.
      worker_.detach();
    }
  }
}

void HttpRemoteConfig::Init() {
  // The defaults the service answers with until, and where, the fetch says otherwise.
  declared_.clear();
  values_.clear();
  for (const RemoteConfigEntry& entry : remoteConfigManager->remoteConfigData.RemoteConfigList()) {
    // An entry whose default does not parse is still declared, so it has no value at first but can
    // gain one from the fetch. For a repeated key the later type wins.
    declared_.insert_or_assign(entry.key, entry.type);
    if (auto v = ParseRemoteValue(entry.type, entry.defaultValue)) values_.insert_or_assign(entry.key, std::move(*v));
  }
  engine::Log::Info("RemoteConfig configured and ready!");
  isInitialized = true;
  if (remoteConfigManager->remoteConfigData.isGetRemoteConfig) Fetch();
}

void HttpRemoteConfig::Fetch() {
  if (state_) {
    engine::Log::Warning("Latest Fetch call still pending.");
    return;
  }
  state_ = std::make_shared<FetchState>();
  HttpGetRequest request{options_.url, options_.timeoutSeconds, options_.maxBodyBytes};
  try {
    // Captures copies of the state pointer and the request, never `this`, because the worker may
    // outlive the service.
    worker_ = std::thread([state = state_, request = std::move(request)] {
      HttpGetResult r;
      try {
        r = HttpGet(request, state->cancel);
      } catch (const std::exception& ex) {
        r = HttpGetResult{};
        r.transportError = std::string("internal error: ") + ex.what();
      }
      state->Deliver(std::move(r));
    });
  } catch (const std::system_error& ex) {
    // Delivered like a worker's result, so Poll reports the failure on a later frame by the usual
    // route; worker_ is simply not joinable then.
    HttpGetResult r;
    r.transportError = std::string("cannot start the fetch: ") + ex.what();
    state_->Deliver(std::move(r));
  }
  // Even a result that is there at once waits for the next frame: the manager promises the event
  // only on a frame after the one its Initialize() ran in.
  engine_ = &remoteConfigManager->GetEngine();
  startFrame_ = engine_->GetTime().FrameCount();
  pollHook_ = engine_->AddFrameHook(engine::FramePhase::Update, [this] { Poll(); });
}

void HttpRemoteConfig::Poll() {
  // Runs on every Update frame while a fetch is pending. With a fetch started in frame 10, the
  // earliest result is handled in frame 11.
  if (!state_ || engine_->GetTime().FrameCount() <= startFrame_) return;
  HttpGetResult result;
  {
    std::lock_guard lock(state_->mutex);
    // Returns without waiting, so a slow transfer does not hold up the frame.
    if (!state_->done) return;
    result = std::move(state_->result);
  }
  // The worker has already delivered, so this waits only for the thread to wind down.
  if (worker_.joinable()) worker_.join();
  // State and hook are cleared before Finish, so during the manager's callback no fetch counts as
  // in flight. Zeroing pollHook_ keeps the destructor from removing the hook twice.
  state_.reset();
  engine_->RemoveFrameHook(pollHook_);
  pollHook_ = 0;
  Finish(result);
}

void HttpRemoteConfig::Finish(const HttpGetResult& result) {
  const std::string where = UrlForLog(options_.url);
  // An error status such as 500 counts as reached; only a transfer without any answer leaves the
  // status at 0.
  hostReached_ = result.status > 0;
  bool success = false;
  if (result.cancelled) {
    engine::Log::Info("Fetch canceled.");
  } else if (!result.transportError.empty()) {
    engine::Log::Warning("Fetch encountered an error.");
    engine::Log::Warning("REMOTE CONFIG : fetch from " + where + " failed : " + result.transportError);
    engine::Log::Warning("Fetch failed for unknown reason");
  } else if (result.status == 429) {
    engine::Log::Warning("Fetch encountered an error.");
    const std::string until =
        result.retryAfterSeconds >= 0
            // Clamped: a hostile Retry-After would overflow the clock's nanoseconds.
            ? FormatMoment(engine_->GetClock().DeviceNow() +
                           std::chrono::seconds(std::min<std::int64_t>(result.retryAfterSeconds, MAX_RETRY_AFTER)))
            : "an unknown time";
    engine::Log::Warning("Fetch throttled until " + until);
  } else if (result.status < 200 || result.status > 299) {
    engine::Log::Warning("Fetch encountered an error.");
    engine::Log::Warning("REMOTE CONFIG : fetch from " + where + " answered HTTP " + std::to_string(result.status));
    engine::Log::Warning("Fetch failed for unknown reason");
  } else if (!Apply(result.body)) {
    engine::Log::Warning("Fetch encountered an error.");
    engine::Log::Error("REMOTE CONFIG : the answer of " + where + " is not a JSON object, keeping every default");
    engine::Log::Warning("Fetch failed for unknown reason");
  } else {
    success = true;
    engine::Log::Info("Remote data loaded and ready (last fetch time " + FormatMoment(engine_->GetClock().DeviceNow()) +
                      ").");
  }
  // Called once on every path through Finish, after values_ and hostReached_ are up to date.
  remoteConfigManager->OnRemoteConfigFetched(success);
}

bool HttpRemoteConfig::Apply(const std::string& body) {
  // With exceptions switched off, malformed text yields a discarded value instead of throwing into
  // the frame hook.
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  engine::Log::Info("Fetch completed successfully!");
  for (const auto& [key, value] : json.items()) {
    auto declared = declared_.find(key);
    if (declared == declared_.end()) {
      engine::Log::Debug("REMOTE CONFIG : ignoring undeclared key : " + key);
      continue;
    }
    // Each key is judged alone: one bad value does not undo the keys already stored, and the fetch
    // still counts as successful.
    if (std::optional<RemoteConfigValue> v = FetchedValue(declared->second, value)) {
      values_.insert_or_assign(key, std::move(*v));
    } else {
      engine::Log::Error("REMOTE CONFIG : fetched value of " + key + " is not a valid " +
                         std::string(RemoteConfigTypeName(declared->second)) +
                         ", keeping its default : " + Excerpt(value));
    }
  }
  return true;
}

// The pointer leads into values_ and becomes invalid when Init clears the map.
const RemoteConfigValue* HttpRemoteConfig::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// True for a value of whatever type, so a typed read of the same key can still miss.
bool HttpRemoteConfig::HasValue(const std::string& key) const { return Find(key) != nullptr; }

int HttpRemoteConfig::GetIntValue(const std::string& key) {
  // The type is tested first because std::get throws on a mismatch. A key holding a string
  // therefore logs the error here and yields 0.
  if (const RemoteConfigValue* v = Find(key); v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  engine::Log::Error("REMOTE CONFIG : cannot find parameter : " + key);
  return 0;
}

std::string HttpRemoteConfig::GetStringValue(const std::string& key) {
  if (const RemoteConfigValue* v = Find(key); v && std::holds_alternative<std::string>(*v)) {
    return std::get<std::string>(*v);
  }
  engine::Log::Error("REMOTE CONFIG : cannot find parameter : " + key);
  return {};
}

bool HttpRemoteConfig::GetBoolValue(const std::string& key) {
  if (const RemoteConfigValue* v = Find(key); v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
  engine::Log::Error("REMOTE CONFIG : cannot find parameter : " + key);
  return false;
}

}  // namespace Kestrel::RemoteConfig

/*
 * Forwards the static preference calls to the store of the current engine and falls back to a
 * harmless result when there is none. StoreFor looks the store up again on every call, so no
 * pointer outlives an engine change. The only state kept here is the record of which kinds of call
 * have already logged the missing store.
 */
#include "profiles/player_prefs.h"

#include <bitset>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs_store.h"

namespace {

enum class Call { HasKey, GetInt, GetLong, GetString, SetInt, SetLong, SetString, DeleteKey, Save, Count };

// StoreFor indexes this table by the enum value, so the names must stand in the order of Call. The
// assertion below checks only the length: two swapped names would still compile and put the wrong
// call in the log.
constexpr const char* CALL_NAMES[] = {"HasKey", "GetInt",    "GetLong",   "GetString", "SetInt",
                                      "SetLong", "SetString", "DeleteKey", "Save"};
static_assert(std::size(CALL_NAMES) == static_cast<std::size_t>(Call::Count));

// Which kinds of call have already reported the missing store, per engine.
struct MissingStoreReports {
  std::bitset<static_cast<std::size_t>(Call::Count)> reported;
};

// Gives null both when no engine exists and when the engine has no store, so callers must test the
// result. The bit for the call is set before logging, which limits a HasKey polled in a loop to
// one line.
engine::PrefsStore* StoreFor(Call call) {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  if (eng && eng->Prefs()) return eng->Prefs();
  // Code run before any engine exists shares one report set for the process.
  static MissingStoreReports withoutEngine;
  auto& reports = eng ? eng->Service<MissingStoreReports>() : withoutEngine;
  const auto index = static_cast<std::size_t>(call);
  if (!reports.reported.test(index)) {
    reports.reported.set(index);
    engine::Log::Error(std::string("PlayerPrefs.") + CALL_NAMES[index] +
                       ": no preference store is open; the call is ignored (reported once)");
  }
  return nullptr;
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
  auto* store = StoreFor(Call::HasKey);
  return store && store->HasKey(key);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  auto* store = StoreFor(Call::GetInt);
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

std::int64_t PlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
  auto* store = StoreFor(Call::GetLong);
  return store ? store->GetLong(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto* store = StoreFor(Call::GetString);
  // The default is a view, so it is copied into a string the caller owns.
  return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  if (auto* store = StoreFor(Call::SetInt)) store->SetInt(key, value);
}

void PlayerPrefs::SetLong(std::string_view key, std::int64_t value) {
  if (auto* store = StoreFor(Call::SetLong)) store->SetLong(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (auto* store = StoreFor(Call::SetString)) store->SetString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (auto* store = StoreFor(Call::DeleteKey)) store->DeleteKey(key);
}

bool PlayerPrefs::Save() {
  auto* store = StoreFor(Call::Save);
  return store && store->Flush();
}

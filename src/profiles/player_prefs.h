#pragma once
// The game's door to the preference store of the current engine (engine::Engine::Current()).
// Writes stay in memory until Save, which commits them to disk.
//
// Without an engine or an open store, every call logs an error (once per engine and kind of call,
// not once per call) and does nothing: reads give the caller's default, Save gives false.
#include <cstdint>
#include <string>
#include <string_view>

class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key);
  // A missing entry, or one of another kind, gives the default.
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetLong(std::string_view key, std::int64_t value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  // Commits every change to disk; false (with the error logged) when that failed.
  static bool Save();

  PlayerPrefs() = delete;
};

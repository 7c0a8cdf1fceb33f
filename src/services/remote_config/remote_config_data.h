#pragma once
// The authored list of remote keys (assets/data/remote_config.json) and the typed map the game
// reads. The file holds
//
//   { "isGetRemoteConfig": true,
//     "RemoteConfigList": [ { "key": "inter_ads_interval", "type": "INT", "defaultValue": "30" }, ... ] }
//
// and is only accepted when the list passes the authoring rules (ValidateList), so a shipped
// default that does not parse cannot reach players; code that builds a list by hand bypasses
// them, and such an entry is left out of the map (its lookups then report the missing key).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/remote_config/remote_config_entry.h"

namespace Kestrel::RemoteConfig {

class RemoteConfigData {
 public:
  // Where the asset lives below the assets folder.
  static constexpr std::string_view ASSET_PATH = "data/remote_config.json";

  // Fetch from the remote service at all.
  bool isGetRemoteConfig = false;

  std::vector<RemoteConfigEntry>& RemoteConfigList() { return remoteConfigList_; }
  const std::vector<RemoteConfigEntry>& RemoteConfigList() const { return remoteConfigList_; }
  // key -> typed value; built by SetDefaultValue, then updated by a successful fetch.
  std::unordered_map<std::string, RemoteConfigValue>& RemoteConfigDict() { return remoteConfigDict_; }
  const std::unordered_map<std::string, RemoteConfigValue>& RemoteConfigDict() const { return remoteConfigDict_; }

  // Rebuilds the map from the defaults and writes every entry's value text; an entry whose
  // default does not parse for its type stays out of the map with an empty value.
  void SetDefaultValue();

  // The authoring rules, checked element by element; the message of the first failing element
  // ("element {0} : ..."), or nothing for a valid list (an empty one included).
  static std::optional<std::string> ValidateList(const std::vector<RemoteConfigEntry>& list);

  // Parses and validates an asset; on failure `error` names the source, the JSON path and what
  // was expected (or the rule that failed) and nothing is returned.
  static std::optional<RemoteConfigData> FromJson(const nlohmann::json& json, const std::string& source,
                                                  std::string& error);
  static std::optional<RemoteConfigData> LoadFromFile(const std::filesystem::path& file, std::string& error);

 private:
  std::vector<RemoteConfigEntry> remoteConfigList_;
  std::unordered_map<std::string, RemoteConfigValue> remoteConfigDict_;
};

}  // namespace Kestrel::RemoteConfig

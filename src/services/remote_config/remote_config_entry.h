#pragma once
// One declared remote key: its type, the default as authored and the value in force.
#include <string>
#include <variant>

#include "services/remote_config/remote_config_type.h"

namespace Kestrel::RemoteConfig {

struct RemoteConfigEntry {
  std::string key;
  RemoteConfigType type = RemoteConfigType::STRING;
  std::string defaultValue;  // as authored, untrimmed
  // Written by the manager: "True"/"False" for booleans, decimal text for integers, the text
  // itself for strings. Empty while the entry's default does not parse.
  std::string value;
};

// A key's typed value: a boolean, a 32-bit integer or a text.
using RemoteConfigValue = std::variant<bool, int, std::string>;

}  // namespace Kestrel::RemoteConfig

#pragma once
// How remote texts become typed values. Integers and booleans are read after trimming white
// space and lower-casing: an integer is an optional sign and decimal digits within 32 bits
// ("+7", " -12 ", "0042"); a boolean is "true" or "false" in any case (" TRUE " is true, "1" and
// "yes" are not booleans). Strings are taken trimmed.
#include <optional>
#include <string>
#include <string_view>

#include "services/remote_config/remote_config_entry.h"

namespace Kestrel::RemoteConfig {

std::string TrimAndLower(std::string_view text);
std::string Trim(std::string_view text);

std::optional<int> ParseRemoteInt(std::string_view text);
std::optional<bool> ParseRemoteBool(std::string_view text);
// The typed value of a text for a declared type; nothing when it does not parse.
std::optional<RemoteConfigValue> ParseRemoteValue(RemoteConfigType type, std::string_view text);

// The entry's `value` text of a typed value: "True"/"False", decimal text, the text itself.
std::string RemoteValueText(const RemoteConfigValue& value);

}  // namespace Kestrel::RemoteConfig

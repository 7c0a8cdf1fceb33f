#pragma once
// The value types a remote key can be declared with, and where the launch's fetch stands.
#include <string_view>

namespace Kestrel::RemoteConfig {

enum class RemoteConfigType : int {
  BOOL = 0,
  INT = 1,
  STRING = 2,
};

enum class RemoteFetchStatus : int {
  NotFetch = 0,
  Fetching = 1,
  FetchFinish = 2,
};

// "BOOL", "INT", "STRING": the names the authored asset uses.
constexpr std::string_view RemoteConfigTypeName(RemoteConfigType type) {
  switch (type) {
    case RemoteConfigType::BOOL: return "BOOL";
    case RemoteConfigType::INT: return "INT";
    case RemoteConfigType::STRING: return "STRING";
  }
  return "?";
}

}  // namespace Kestrel::RemoteConfig

#pragma once
// Writes one remote value into an asset through the asset's schema, so that a remote value meets
// the same type and range checks as an authored one. Shared by every asset that takes remote keys.
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "data/remote_config_keys.h"
#include "engine/schema/data_reader.h"
#include "engine/schema/object_schema.h"
#include "engine/log.h"

inline nlohmann::json RemoteValueToJson(const RemoteValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

inline std::string RemoteValueText(const RemoteValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  return std::get<std::string>(value);
}

// True when the field took the value; otherwise an error is logged and the asset is unchanged.
template <class T>
bool ApplyRemoteValue(const ObjectSchema<T>& schema, const RemoteKeyBinding& binding, const RemoteValue& value,
                      T& asset) {
  const std::string prefix = "Remote value " + std::string(binding.key) + " = " + RemoteValueText(value) + " refused: ";
  if (TypeOf(value) != binding.type) {
    engine::Log::Error(prefix + "expected a value of type " + std::string(RemoteValueTypeName(binding.type)) +
                       ", found one of type " + std::string(RemoteValueTypeName(TypeOf(value))));
    return false;
  }
  DataReader reader("remote " + std::string(binding.key));
  if (schema.ReadField(binding.field, reader, RemoteValueToJson(value), "/" + std::string(binding.field), asset)) {
    return true;
  }
  engine::Log::Error(prefix + (reader.Errors().empty() ? std::string("rejected") : reader.Errors().front().message));
  return false;
}

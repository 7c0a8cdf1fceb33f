#pragma once
// Repeated object keys are legal for the JSON parser (the last one wins), so an authored asset
// could silently lose a value. This parses a text like nlohmann::json::parse (throwing its
// parse_error on bad JSON) and also reports where a key repeats.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// `repeated` receives the JSON pointer of every repeated key, in document order.
nlohmann::json ParseJsonReportingRepeatedKeys(std::string_view text,
                                              std::vector<nlohmann::json::json_pointer>& repeated);

}  // namespace engine

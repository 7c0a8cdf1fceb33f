#pragma once
// The data files of the game: where each asset type is read from and how. Adding an asset type is
// one row here (plus its schema and loader).
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/schema/schema_doc.h"

class DataReader;
class GameDataSet;

struct DataFileSpec {
  std::string_view typeName;
  // Relative to the assets folder: a JSON file, or for types with variants the folder holding
  // variant_0.json, variant_1.json, ... (variant 0 is the registered asset).
  std::string_view path;
  bool hasVariants;
  const SchemaDoc& (*doc)();
  // Validates and builds one document and stores it in the set; false when it had errors.
  bool (*load)(DataReader& reader, const nlohmann::json& document, GameDataSet& set);
};

std::span<const DataFileSpec> DataFiles();

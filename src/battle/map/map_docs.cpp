/*
 * Builds one field table for the map schema's top level and one for each top-level field with a
 * nested schema.
 */
#include "battle/map/map_docs.h"

#include "battle/map/map_schema.h"

std::vector<GeneratedSection> MapFieldTables() {
  const SchemaDoc& map = MapAssetSchema().Doc();
  std::vector<GeneratedSection> out = {{"fields:top", FieldTable(map, false)}};
  for (const FieldDoc& field : map.fields) {
    if (field.nested != nullptr) out.push_back({"fields:" + field.name, FieldTable(*field.nested)});
  }
  return out;
}

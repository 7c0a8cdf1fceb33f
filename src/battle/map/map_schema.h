#pragma once
// The schema of a map file: every section's fields with their checks and meanings. The loader
// reads with it and assets/maps/README.md lists its tables.
#include "battle/map/map_asset.h"
#include "engine/schema/object_schema.h"

// "maps/frozen_lake.json: /obstacles/3/collider/radius: expected a number above 0".
const ReportStyle& MapStyle();

// The map's name is preset to the file's stem, which it must repeat. Model names are checked
// against the reader's "model" catalogue when it has one.
const ObjectSchema<MapAsset>& MapAssetSchema();

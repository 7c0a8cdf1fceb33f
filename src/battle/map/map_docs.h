#pragma once
// The field tables of assets/maps/README.md, generated from the map schema: the top level and
// one per section, named as the README's markers are.
#include <vector>

#include "engine/schema/schema_doc.h"

std::vector<GeneratedSection> MapFieldTables();

#pragma once
// The field tables of assets/units/README.md, generated from the template schemas: one per
// section of the README, named as its markers are.
#include <vector>

#include "engine/schema/schema_doc.h"

std::vector<GeneratedSection> UnitTemplateFieldTables();

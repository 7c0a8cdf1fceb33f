#pragma once
// The documentation of every data file, generated from the schemas: per file, one table row per
// field (dotted path, type with range, meaning) and the checks that span fields.
#include <string>

std::string DataFieldTables();

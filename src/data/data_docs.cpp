/*
 * Joins one Markdown section for each DataFiles() entry, in that table's order; heading and file
 * pattern are built here, meaning and field rows come from the schema doc.
 */
#include "data/data_docs.h"

#include "data/data_files.h"

std::string DataFieldTables() {
  std::string out;
  for (const DataFileSpec& spec : DataFiles()) {
    const SchemaDoc& doc = spec.doc();
    const std::string file =
        spec.hasVariants ? std::string(spec.path) + "/variant_<n>.json" : std::string(spec.path);
    out += "### `" + file + "` (" + doc.typeName + (spec.hasVariants ? ", variants" : "") + ")\n\n";
    out += doc.meaning + "\n\n";
    out += FieldTable(doc);
    out += "\n";
  }
  return out;
}

/*
 * Renders Markdown from the schema docs: each row of DataFiles() gives a heading, the asset's
 * meaning, a field table and, if it has any, its checks. Visit walks a schema depth first and
 * gathers rows and rules in one Collected per file, so the rules can follow the finished table.
 */
#include "data/data_docs.h"

#include <set>
#include <string_view>
#include <vector>

#include "data/data_files.h"

namespace {

struct Collected {
  std::string rows;
  std::vector<std::pair<std::string, std::string>> rules;  // type, rule
  std::set<std::string> typesSeen;
};

void Visit(const SchemaDoc& doc, const std::string& prefix, Collected& out) {
  // A type nested at several paths gets field rows at each of them but its rules once. The set
  // does not stop the recursion below, so a schema must not nest itself.
  if (out.typesSeen.insert(doc.typeName).second) {
    for (const auto& rule : doc.rules) out.rules.emplace_back(doc.typeName, rule);
  }
  for (const FieldDoc& field : doc.fields) {
    const std::string path = prefix + field.name;
    std::string meaning = field.meaning;
    if (field.optional) meaning += " (optional, default " + field.defaultText + ")";
    out.rows += "| `" + path + "` | " + field.type + " | " + meaning + " |\n";
    if (field.nested == nullptr) continue;
    const std::string_view type = field.type;
    // A nested field b under a becomes a[].b when a is a list, a{}.b when its type starts with
    // "object", and a.b otherwise.
    const char* step = type.starts_with("list") ? "[]." : type.starts_with("object") ? "{}." : ".";
    Visit(*field.nested, path + step, out);
  }
}

}  // namespace

std::string DataFieldTables() {
  std::string out;
  for (const DataFileSpec& spec : DataFiles()) {
    const SchemaDoc& doc = spec.doc();
    const std::string file =
        spec.hasVariants ? std::string(spec.path) + "/variant_<n>.json" : std::string(spec.path);
    out += "### `" + file + "` (" + doc.typeName + (spec.hasVariants ? ", variants" : "") + ")\n\n";
    out += doc.meaning + "\n\n";
    out += "| Field | Type | Meaning |\n|---|---|---|\n";
    Collected collected;
    Visit(doc, "", collected);
    out += collected.rows;
    if (!collected.rules.empty()) {
      out += "\nChecks:\n";
      for (const auto& [type, rule] : collected.rules) out += "- " + type + ": " + rule + "\n";
    }
    out += "\n";
  }
  return out;
}

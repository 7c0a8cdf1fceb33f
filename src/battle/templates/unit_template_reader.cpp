/*
 * Reads one file's text into pending templates and collects what is wrong with it. ReadFile parses
 * the document, reads each entry of its "templates" array through the schema and marks it alive or
 * refused, and Claim reserves its name. Nothing enters the library here: references may point to
 * files not read yet, so they are only kept with the entry until Finish.
 */
#include <cstdlib>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/templates/unit_template_batch.h"
#include "battle/templates/unit_template_kinds.h"
#include "engine/render/model_asset.h"

void UnitTemplateBatch::ReadFile(const UnitTemplateSource& file) {
  DataReader reader(file.name, UnitTemplateStyle());
  reader.SetCatalogue("model", [this](std::string_view name) { return models_.Find(name) != nullptr; });
  const std::optional<nlohmann::json> root = ParseDataDocument(file.text, reader);
  // A repeated key inside a template refuses that template; elsewhere it is reported alone.
  std::set<std::size_t> spoiled;
  // The errors so far come from parsing. The number after the templates path is the entry's index:
  // strtoul stops at the next slash, so "3/name" gives 3.
  const std::string templatesAt = reader.Child(reader.Root(), "templates");
  for (const DataError& e : reader.Errors()) {
    if (e.path.rfind(templatesAt + "/", 0) == 0) {
      spoiled.insert(std::strtoul(e.path.c_str() + templatesAt.size() + 1, nullptr, 10));
    }
  }
  // Copies the reader's messages into the batch, so every way out of ReadFile must pass through
  // it.
  const auto flush = [&] {
    const std::vector<std::string> lines = reader.Lines();
    errors_.insert(errors_.end(), lines.begin(), lines.end());
  };
  if (!root) return flush();
  if (!root->is_object()) {
    reader.Error(reader.Root(), "expected an object with a \"templates\" array");
    return flush();
  }
  for (auto it = root->begin(); it != root->end(); ++it) {
    if (it.key() != "templates")
      reader.Error(reader.Child(reader.Root(), it.key()), "unknown key (expected templates)");
  }
  const auto list = root->find("templates");
  if (list == root->end()) {
    reader.Missing(templatesAt, "an array of unit templates");
    return flush();
  }
  if (!list->is_array()) {
    reader.Mismatch(templatesAt, "an array of unit templates", *list);
    return flush();
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    // The reader gathers errors and references for the whole file; the counts taken here tell
    // which of them this entry adds.
    const std::size_t errorsBefore = reader.ErrorCount();
    const std::size_t refsBefore = reader.References().size();
    Pending p;
    p.path = reader.Child(templatesAt, i);
    p.source = file.name;
    UnitTemplateRead read = ReadUnitTemplate(reader, (*list)[i], p.path, file.name);
    p.name = std::move(read.name);
    p.value = std::move(read.value);
    p.refs.assign(reader.References().begin() + static_cast<std::ptrdiff_t>(refsBefore), reader.References().end());
    p.alive = p.value.has_value() && reader.ErrorCount() == errorsBefore && !spoiled.contains(i);
    // Claim must run before the push, as it records pending_.size() as the index this entry is
    // about to get. It also comes after alive is set, which it may turn to false.
    Claim(reader, p);
    pending_.push_back(std::move(p));
  }
  flush();
}

// The first holder of a name keeps it, and later ones are refused. A refused template still claims
// its name, so that references to it are told it was refused rather than unknown.
void UnitTemplateBatch::Claim(DataReader& reader, Pending& p) {
  if (p.name.empty()) return;
  const std::string here = p.source + " at " + p.path;
  if (const UnitTemplate* first = library_.Find(p.name)) {
    reader.Error(reader.Child(p.path, "name"),
                 "duplicate template name " + Quoted(p.name) + " (first in " + first->source + ")");
    p.alive = false;
  } else if (auto c = claims_.find(p.name); c != claims_.end()) {
    reader.Error(reader.Child(p.path, "name"),
                 "duplicate template name " + Quoted(p.name) + " (first in " + c->second.where + ")");
    p.alive = false;
  } else {
    claims_.emplace(p.name, Claimed{pending_.size(), here});
  }
}

/*
 * Turns a SchemaDoc tree into a Markdown field table with a list of checks, and puts generated
 * text into a readme between marker comments. FieldTable walks the tree through Visit, which
 * gathers rows and rules in one Collected; WithGeneratedSections then works on plain text and
 * knows nothing of schemas.
 */
#include "engine/schema/schema_doc.h"

#include <set>
#include <string_view>
#include <utility>

namespace {

struct Collected {
  std::string rows;
  std::vector<std::pair<std::string, std::string>> rules;  // type, rule
  std::set<std::string> typesSeen;
};

void Visit(const SchemaDoc& doc, const std::string& prefix, bool nested, Collected& out) {
  // A type reached through several fields gets rows under each path, but its rules are listed
  // once. This set does not stop the descent, so nested docs must not form a cycle.
  if (out.typesSeen.insert(doc.typeName).second) {
    for (const auto& rule : doc.rules) out.rules.emplace_back(doc.typeName, rule);
  }
  for (const FieldDoc& field : doc.fields) {
    const std::string path = prefix + field.name;
    std::string meaning = field.meaning;
    if (field.optional)
      meaning += field.defaultText.empty() ? " (optional)" : " (optional, default " + field.defaultText + ")";
    out.rows += "| `" + path + "` | " + field.type + " | " + meaning + " |\n";
    if (field.nested == nullptr || !nested) continue;
    const std::string_view type = field.type;
    // The wording of docType decides the path: a nested hp under levels becomes "levels[].hp" when
    // the type text starts with "list".
    const char* step = type.starts_with("list") ? "[]." : type.starts_with("object") ? "{}." : ".";
    Visit(*field.nested, path + step, nested, out);
  }
}

}  // namespace

std::string FieldTable(const SchemaDoc& doc, bool nested) {
  Collected collected;
  Visit(doc, "", nested, collected);
  std::string out = "| Field | Type | Meaning |\n|---|---|---|\n" + collected.rows;
  if (!collected.rules.empty()) {
    out += "\nChecks:\n";
    for (const auto& [type, rule] : collected.rules) out += "- " + type + ": " + rule + "\n";
  }
  return out;
}

std::string WithGeneratedSections(std::string readme, const std::vector<GeneratedSection>& sections,
                                  std::vector<std::string>& missing) {
  for (const GeneratedSection& section : sections) {
    // Left unclosed so that the begin line may carry more text after the name.
    const std::string begin = "<!-- " + section.name + ":begin";
    const std::string end = "<!-- " + section.name + ":end -->";
    const auto at = readme.find(begin);
    const auto lineEnd = at == std::string::npos ? std::string::npos : readme.find('\n', at);
    // Each search runs only if the one before succeeded, so the single test below covers a lost
    // begin marker, line end or end marker.
    const auto stop = lineEnd == std::string::npos ? std::string::npos : readme.find(end, lineEnd);
    if (stop == std::string::npos) {
      missing.push_back(section.name);
      continue;
    }
    // Both marker lines survive, so a later run finds them again. The content should end with a
    // newline, or the end marker joins its last line.
    readme.replace(lineEnd + 1, stop - lineEnd - 1, section.content);
  }
  return readme;
}

#pragma once
// The description of a data type's fields, kept with the schema that validates them, so that the
// documentation of the files is generated from the same table as the checks.
#include <string>
#include <vector>

struct SchemaDoc;

struct FieldDoc {
  std::string name;
  std::string type;                   // "integer 1..1000", "list of LevelData (1..20 entries)"
  std::string meaning;                // one line
  const SchemaDoc* nested = nullptr;  // the fields of an object value (or of a list's elements)
  bool optional = false;
  std::string defaultText;  // for optional fields
};

struct SchemaDoc {
  std::string typeName;
  std::string meaning;
  std::vector<FieldDoc> fields;
  std::vector<std::string> rules;  // checks across fields, one line each
};

// A Markdown table of the fields ("| Field | Type | Meaning |"), one row per field; with
// `nested`, the fields of the objects below follow theirs with a dotted path ("levels[].level").
// The checks across fields close it ("Checks:", one line each, named by type).
std::string FieldTable(const SchemaDoc& doc, bool nested = true);

// `readme` with `content` between each pair of markers "<!-- <name>:begin ... -->" (up to the end
// of that line) and "<!-- <name>:end -->"; `missing` receives the names whose markers it lacks.
struct GeneratedSection {
  std::string name;
  std::string content;
};
std::string WithGeneratedSections(std::string readme, const std::vector<GeneratedSection>& sections,
                                  std::vector<std::string>& missing);

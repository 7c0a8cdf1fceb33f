#pragma once
// The description of a data type's fields, kept with the schema that validates them, so that the
// documentation of the data files is generated from the same table as the checks.
#include <string>
#include <vector>

struct SchemaDoc;

struct FieldDoc {
  std::string name;
  std::string type;     // "integer 1..1000", "list of LevelData (1..20 entries)"
  std::string meaning;  // one line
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

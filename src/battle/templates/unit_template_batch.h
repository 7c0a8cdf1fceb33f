#pragma once
// One load of unit templates: every file is read first, then the references between templates are
// resolved, so that the order of files and templates does not matter.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/templates/unit_template_data.h"
#include "battle/templates/unit_template_schema.h"
#include "engine/schema/data_reader.h"

class UnitTemplateBatch {
 public:
  UnitTemplateBatch(UnitTemplateLibrary& library, const engine::ModelLibrary& models, std::vector<std::string>& errors)
      : library_(library), models_(models), errors_(errors) {}

  // Reads the templates of one file and claims their names (unit_template_reader.cpp).
  void ReadFile(const UnitTemplateSource& file);

  // Drops, until nothing changes, every template whose references do not all lead to a loaded
  // template of a fitting kind; then hands the survivors to the library (unit_template_references.cpp).
  void Finish();

 private:
  struct Pending {
    std::string name;  // empty when it had none usable
    std::string path;
    std::string source;
    std::optional<AnyUnitTemplate> value;  // none when the template itself was faulty
    std::vector<DataReference> refs;
    bool alive = false;
  };

  struct Claimed {
    std::size_t index;
    std::string where;
  };

  void Claim(DataReader& reader, Pending& p);
  std::string Resolve(const DataReference& ref) const;
  template <class T>
  void Store(T t);

  UnitTemplateLibrary& library_;
  const engine::ModelLibrary& models_;
  std::vector<std::string>& errors_;
  std::vector<Pending> pending_;
  std::map<std::string, Claimed, std::less<>> claims_;
};

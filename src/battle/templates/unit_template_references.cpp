/*
 * Settles the references between the templates of a batch and moves those that remain alive into
 * the library. Finish must come after all files are read, since Resolve looks in the library and
 * in the batch's claimed names.
 */
#include <algorithm>
#include <tuple>
#include <variant>

#include "battle/templates/unit_template_batch.h"
#include "battle/templates/unit_template_kinds.h"

void UnitTemplateBatch::Finish() {
  // Refusing a template can break one already passed, so passes repeat until one refuses nothing.
  // If a refers to b and b to a missing name, b falls in the first pass and a, listed earlier, in
  // the second.
  for (bool changed = true; changed;) {
    changed = false;
    for (Pending& p : pending_) {
      if (!p.alive) continue;
      for (const DataReference& ref : p.refs) {
        if (std::string problem = Resolve(ref); !problem.empty()) {
          errors_.push_back(p.source + ": " + ref.path + ": " + problem);
          p.alive = false;
        }
      }
      changed = changed || !p.alive;
    }
  }
  for (Pending& p : pending_) {
    if (p.alive) std::visit([this](auto& t) { Store(std::move(t)); }, *p.value);
  }
}

std::string UnitTemplateBatch::Resolve(const DataReference& ref) const {
  std::optional<UnitTemplateKind> kind = library_.KindOf(ref.key);
  if (!kind) {
    const auto c = claims_.find(ref.key);
    if (c == claims_.end()) return "no unit template named " + Quoted(ref.key);
    const Pending& target = pending_[c->second.index];
    if (!target.alive) return "unit template " + Quoted(ref.key) + " was refused (see its errors)";
    // An alive target has a value, so this access holds.
    kind = std::visit([](const auto& t) { return t.kind; }, *target.value);
  }
  const std::vector<UnitTemplateKind>& kinds = unit_kinds::GroupNamed(ref.kind);
  if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) {
    return Quoted(ref.key) + " is a " + UnitTemplateKindName(*kind) + " template, expected a " + ref.kind + " template";
  }
  return {};
}

// The table is picked by its type, so each struct needs exactly one table in this list.
template <class T>
void UnitTemplateBatch::Store(T t) {
  auto& table = std::get<UnitTemplateLibrary::Table<T>&>(
      std::tie(library_.projectiles_, library_.vfxs_, library_.flyTexts_, library_.hpBars_, library_.zombies_,
               library_.guns_, library_.robots_, library_.skills_));
  const std::string name = t.name;
  library_.all_[name] = &table.emplace(name, std::move(t)).first->second;
}

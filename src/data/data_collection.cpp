/*
 * Does the untyped half of GetData: the list is found by type index, and the template in the
 * header casts the result back to T. That cast holds because Add files each variant under the same
 * type index.
 */
#include "data/data_collection.h"

#include <string>

#include "engine/log.h"

std::shared_ptr<void> DataCollection::Find(std::type_index type, std::string_view typeName, int index) const {
  auto it = dataDictionary.find(type);
  // An empty list counts as no data, which guarantees that the fallback to items.front() below has
  // an element.
  if (it == dataDictionary.end() || it->second.items.empty()) {
    engine::Log::Error(std::string(typeName) + " : No data found");
    return nullptr;
  }
  const auto& items = it->second.items;
  if (index < 0 || index >= static_cast<int>(items.size())) {
    engine::Log::Error(std::string(typeName) + " data _ index :" + std::to_string(index) + " Index out of range");
    return items.front();
  }
  return items[static_cast<std::size_t>(index)];
}

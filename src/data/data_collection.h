#pragma once
// Alternative versions ("variants") of some tuning assets, per asset type in a fixed order;
// GameConfig's index fields choose which one is active.
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

class DataCollection {
 public:
  // Appends the next variant of T (variant 0 first).
  template <class T>
  void Add(std::shared_ptr<T> variant) {
    auto& entry = dataDictionary[std::type_index(typeid(T))];
    entry.typeName = T::TYPE_NAME;
    entry.items.push_back(std::move(variant));
  }

  // The index-th variant of T. No list for T: logs "{type} : No data found" and gives nullptr.
  // An index below 0 or past the list: logs "{type} data _ index :{index} Index out of range" and
  // gives variant 0.
  template <class T>
  std::shared_ptr<T> GetData(int index) const {
    return std::static_pointer_cast<T>(Find(std::type_index(typeid(T)), T::TYPE_NAME, index));
  }

  template <class T>
  int Count() const {
    auto it = dataDictionary.find(std::type_index(typeid(T)));
    return it == dataDictionary.end() ? 0 : static_cast<int>(it->second.items.size());
  }

 private:
  struct Variants {
    std::string_view typeName;
    std::vector<std::shared_ptr<void>> items;
  };

  std::shared_ptr<void> Find(std::type_index type, std::string_view typeName, int index) const;

  std::unordered_map<std::type_index, Variants> dataDictionary;
};

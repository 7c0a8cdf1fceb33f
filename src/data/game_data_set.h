#pragma once
// Every tuning asset of the game, read and checked together from the data folder of an assets
// directory. A load gives either the complete set or the list of everything wrong with the files,
// never part of the data.
#include <filesystem>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/data_collection.h"
#include "engine/schema/data_error.h"

class GameDataSet {
 public:
  // The registered asset of type T (variant 0 for types with variants), or nullptr.
  template <class T>
  std::shared_ptr<T> Get() const {
    auto it = assets_.find(std::type_index(typeid(T)));
    return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

  // Registers the asset of type T, replacing an earlier one.
  template <class T>
  void Put(std::shared_ptr<T> asset) {
    assets_[std::type_index(typeid(T))] = std::move(asset);
  }

  // Appends the next variant of T; the first one is also the registered asset.
  template <class T>
  void AddVariant(std::shared_ptr<T> asset) {
    if (!Get<T>()) Put(asset);
    collection_.Add(std::move(asset));
  }

  DataCollection& Collection() { return collection_; }
  const DataCollection& Collection() const { return collection_; }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> assets_;
  DataCollection collection_;
};

struct DataLoadResult {
  std::shared_ptr<GameDataSet> data;  // nullptr whenever errors is not empty
  std::vector<DataError> errors;

  bool Ok() const { return data != nullptr; }
};

class DataLoader {
 public:
  static constexpr std::string_view VARIANT_PREFIX = "variant_";

  // Reads every data file below assetsDir/data. Error file names are relative to assetsDir.
  static DataLoadResult LoadAll(const std::filesystem::path& assetsDir);
};

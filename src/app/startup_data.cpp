/*
 * Runs both loaders whatever the first one finds, so a single start lists the problems of both.
 */
#include "app/startup_data.h"

#include "data/game_data_set.h"

namespace app {

StartupData LoadStartupData(const std::filesystem::path& assetsDir) {
  StartupData out;
  DataLoadResult loaded = DataLoader::LoadAll(assetsDir);
  for (const DataError& e : loaded.errors) out.errors.push_back(e.ToString());
  std::string error;
  out.remoteConfigData = Kestrel::RemoteConfig::RemoteConfigData::LoadFromFile(
      assetsDir / Kestrel::RemoteConfig::RemoteConfigData::ASSET_PATH, error);
  if (!out.remoteConfigData) out.errors.push_back(error);
  // A bad remote config alone also leaves `data` null, so callers check Ok() before using it.
  if (out.errors.empty()) out.data = std::move(loaded.data);
  return out;
}

}  // namespace app

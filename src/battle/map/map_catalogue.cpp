/*
 * Loads the maps folder and then compares the map names in the game config with what was loaded.
 * LoadMapFiles sorts the .json entries, turns away those that are not regular files and passes the
 * others to MapAssetLoader; CheckNamedMaps takes the resulting maps and runs a NamedMapCheck over
 * the three lists of names. Both report by adding to an error list and logging, and neither stops
 * at the first problem, except when the folder cannot be listed.
 */
#include "battle/map/map_catalogue.h"

#include <algorithm>
#include <system_error>

#include "data/data_files.h"
#include "data/game_config.h"
#include "engine/file_text.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LOG = "maps";

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Normal: return "Normal";
    case GameMode::BossHunt: return "BossHunt";
    case GameMode::RescueCitizen: return "RescueCitizen";
  }
  return "?";
}

std::string Found(engine::FileKind kind) {
  if (kind == engine::FileKind::Missing) return "no such file";
  if (kind == engine::FileKind::Unreadable) return "an unreadable entry";
  return std::string("a ") + engine::FileKindName(kind);
}

std::string ConfigFile() {
  // Looks the config's path up by its type name, so messages follow the data file table; without
  // an entry the type name itself stands in.
  for (const DataFileSpec& spec : DataFiles()) {
    if (spec.typeName == GameConfig::TYPE_NAME) return std::string(spec.path);
  }
  return std::string(GameConfig::TYPE_NAME);
}

// Keeps references to the caller's folder and error list and a view of its maps, so it must not
// outlive them.
class NamedMapCheck {
 public:
  NamedMapCheck(std::span<const std::shared_ptr<const MapAsset>> maps, const fs::path& folder,
                std::vector<std::string>& errors)
      : maps_(maps), folder_(folder), file_(ConfigFile()), errors_(errors) {}

  void Check(const std::string& field, const std::string& name, GameMode mode) {
    const std::string source = "maps/" + name + ".json";
    const auto found = std::find_if(maps_.begin(), maps_.end(), [&name](const auto& m) { return m->name == name; });
    if (found == maps_.end()) {
      // A name that is no plain file name cannot be one of the folder's maps.
      const bool plainName = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
      // Tells a name with no file from an entry that exists but yielded no map; the latter's own
      // errors come from loading, so here it gets just a pointer to them.
      if (!plainName || engine::KindOfPath(folder_ / (name + ".json")) == engine::FileKind::Missing) {
        Error(field, "expected a map " + source + ", found no such file");
      } else {
        Error(field, "expected a map that loads, " + source + " has problems (reported with it)");
      }
      return;
    }
    const MapAsset& map = **found;
    // Both checks run, so a map without a track and of the wrong mode gives two errors.
    if (map.track.points.size() < 2) Error(field, "expected a map with a track, " + source + " has none");
    if (map.mode != mode) {
      Error(field, std::string("expected a ") + ModeName(mode) + " map, " + source + " is a " + ModeName(map.mode) +
                       " map");
    }
  }

 private:
  void Error(const std::string& field, const std::string& message) {
    errors_.push_back(file_ + " " + field + ": " + message);
    engine::Log::Error(LOG, errors_.back());
  }

  std::span<const std::shared_ptr<const MapAsset>> maps_;
  const fs::path& folder_;
  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace

MapFolderLoadResult LoadMapFiles(const fs::path& folder, const engine::ModelLibrary* models) {
  MapFolderLoadResult out;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // A folder named x.json is collected too, so that it can be reported below.
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) {
    out.errors.push_back("maps: cannot list " + folder.generic_string() + " (" + ec.message() + ")");
    engine::Log::Error(LOG, out.errors.back());
    return out;
  }
  // Directory order is unspecified; sorting makes the maps and errors come out in a stable order.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    // Only a plain file is handed to the reader: opening a named pipe would wait for a writer.
    if (const engine::FileKind kind = engine::KindOfPath(f); kind != engine::FileKind::Regular) {
      out.errors.push_back("maps/" + f.filename().string() + ": (root): expected a map file, found " + Found(kind));
      engine::Log::Error(LOG, out.errors.back());
      continue;
    }
    MapLoadResult r = MapAssetLoader::LoadFile(f, models);
    if (r.Ok()) out.maps.push_back(r.map);
    // LoadFile has logged these errors already, so they are just collected.
    out.errors.insert(out.errors.end(), r.errors.begin(), r.errors.end());
  }
  return out;
}

std::vector<std::string> CheckNamedMaps(const GameConfig& config, std::span<const std::shared_ptr<const MapAsset>> maps,
                                        const fs::path& folder) {
  std::vector<std::string> errors;
  NamedMapCheck check(maps, folder, errors);
  for (const auto& [id, name] : config.maps) check.Check("/maps/" + std::to_string(id), name, GameMode::Normal);
  // Field paths use zero-based indexes, so the first name is /bossRaidMaps/0.
  for (std::size_t i = 0; i < config.bossRaidMaps.size(); ++i) {
    check.Check("/bossRaidMaps/" + std::to_string(i), config.bossRaidMaps[i], GameMode::BossHunt);
  }
  for (std::size_t i = 0; i < config.rescueCitizenMaps.size(); ++i) {
    check.Check("/rescueCitizenMaps/" + std::to_string(i), config.rescueCitizenMaps[i], GameMode::RescueCitizen);
  }
  return errors;
}

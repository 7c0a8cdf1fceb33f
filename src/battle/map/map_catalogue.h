#pragma once
// The maps the game starts on, checked before anything is played.
//
// LoadMapFiles reads every *.json of the maps folder through MapAssetLoader, in name order; an
// entry there that is not a plain file (a folder, a named pipe, a link loop) is reported as what
// it is and never opened. CheckNamedMaps then holds the game data to those maps: every map that
// GameConfig names (the campaign's `maps`, `bossRaidMaps`, `rescueCitizenMaps`) must have loaded,
// with a track, and be of the mode of the list that names it. Each problem names the data field
// and the map file, for example
//   data/game_config.json /maps/1: expected a map maps/snowfield_junction.json, found no such file
// and is logged as an error.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/map/map_asset.h"

class GameConfig;

namespace engine {
class ModelLibrary;
}

MapFolderLoadResult LoadMapFiles(const std::filesystem::path& folder, const engine::ModelLibrary* models = nullptr);

std::vector<std::string> CheckNamedMaps(const GameConfig& config, std::span<const std::shared_ptr<const MapAsset>> maps,
                                        const std::filesystem::path& folder);

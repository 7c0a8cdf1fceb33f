#pragma once
// A sound table: named clips in authored order. Init() builds the lookup by name; of two entries
// with the same name the first wins.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_info.h"

class SoundData {
 public:
  std::vector<SoundInfo> soundInfos;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> soundCollection2;

  void Init();
  // Null, with the warning "SoundCollection does not have <name>", when the name is missing.
  std::shared_ptr<AudioClip> GetSound(const std::string& soundType) const;
};

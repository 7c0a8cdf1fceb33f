/*
 * Indexes the listed sounds by type; GetSound reads only that index, so Init must run again after
 * the list changes.
 */
#include "audio/sound_data.h"

#include "engine/log.h"

void SoundData::Init() {
  soundCollection2.clear();
  // With duplicate types the first entry wins.
  for (const SoundInfo& info : soundInfos) soundCollection2.try_emplace(info.soundType, info.audioClip);
}

std::shared_ptr<AudioClip> SoundData::GetSound(const std::string& soundType) const {
  auto it = soundCollection2.find(soundType);
  if (it == soundCollection2.end() || !it->second) {
    engine::Log::Warning("SoundCollection does not have " + soundType);
    return nullptr;
  }
  return it->second;
}

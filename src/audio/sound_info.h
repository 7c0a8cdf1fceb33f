#pragma once
// The authored records of the sound tables.
#include <memory>
#include <string>
#include <vector>

class AudioClip;

// A named clip of a sound table.
struct SoundInfo {
  std::string soundType;
  std::shared_ptr<AudioClip> audioClip;
};

// A clip to play after a delay (scaled seconds).
struct SoundInfor {
  float timedelay = 0;
  std::shared_ptr<AudioClip> audioClip;
};

// The sound names, for the authoring tools.
struct SoundTypeCollection {
  std::vector<std::string> soundTypes;
};

// Named clips in the raw-data form.
struct RawSound {
  std::string SoundType;
  std::shared_ptr<AudioClip> Clip;
};

struct RawSoundData {
  std::vector<RawSound> rawSounds;
};

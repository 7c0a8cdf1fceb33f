#pragma once
// The sound start-up step: hands SoundManager its output, loads the sound tables (clips are
// synthesised from the recipes in assets/sounds) and reads the player's switches, with the game
// configuration's values as the defaults of a fresh install.
#include <filesystem>
#include <functional>
#include <memory>

#include "audio/i_audio_backend.h"
#include "audio/i_sound_service.h"

namespace app {

class GameSound final : public ISoundService {
 public:
  using OutputFactory = std::function<std::unique_ptr<IAudioBackend>()>;

  // The output is made when sound starts, so a window run opens the audio device only then.
  GameSound(std::filesystem::path soundsDir, OutputFactory makeOutput);
  void Init() override;

 private:
  std::filesystem::path soundsDir_;
  OutputFactory makeOutput_;
};

}  // namespace app

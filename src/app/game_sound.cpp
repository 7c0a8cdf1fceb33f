/*
 * Prepares SoundManager in a fixed order: template, instance, output, sound tables, then
 * Initialize with the default switches. Without an instance it stops early; later problems are
 * logged or replaced by a fallback and start-up goes on.
 */
#include "app/game_sound.h"

#include "app/game_manager.h"
#include "audio/null_audio_backend.h"
#include "audio/sound_manager.h"
#include "data/game_config.h"
#include "engine/engine.h"

namespace app {

GameSound::GameSound(std::filesystem::path soundsDir, OutputFactory makeOutput)
    : soundsDir_(std::move(soundsDir)), makeOutput_(std::move(makeOutput)) {}

void GameSound::Init() {
  engine::Engine& eng = engine::Engine::Current();
  if (!eng.GetResources().Has("SoundManager")) SoundManager::RegisterTemplate(eng.GetResources());
  SoundManager* sm = SoundManager::Instance();
  if (!sm) {
    engine::Log::Error("app", "SoundManager could not be created; the game runs silent");
    return;
  }
  std::unique_ptr<IAudioBackend> output = makeOutput_ ? makeOutput_() : nullptr;
  // Covers both an empty factory and one that returns null, so SoundManager is handed a backend
  // either way.
  if (!output) output = std::make_unique<NullAudioBackend>();
  sm->SetAudioBackend(std::move(output));
  if (!sm->LoadSoundTables(soundsDir_)) {
    engine::Log::Error("app", "The sound tables in " + soundsDir_.string() + " could not be loaded");
  }
  // Both switches stay on when there is no GameManager or no registered GameConfig.
  bool soundOn = true;
  bool musicOn = true;
  if (GameManager* gm = GameManager::ExistingInstance()) {
    if (auto config = gm->GetData<GameConfig>()) {
      soundOn = config->isSoundOn;
      musicOn = config->isMusicOn;
    }
  }
  sm->Initialize(soundOn, musicOn);
}

}  // namespace app

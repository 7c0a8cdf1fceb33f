#pragma once
// Plays sound effects and background music by name and keeps the player's three switches
// (sound, music, vibration) in the preference store, as flags (only a stored 1 reads as on).
//
// Two channels: effects (`soundSource`) and music (`musicSource`). A channel is enabled only
// while its switch is on, and nothing plays on a disabled channel. A background track asked for
// while music is off waits as the pending track and starts when music is switched on. A change
// of track waits for the clip's samples, fades the music down to 0.1 in 0.3 s, swaps the clip and
// fades up to the asked volume in 0.3 s (real time, so a frozen game does not freeze the music);
// a newer change replaces one still waiting for its clip.
//
// The output is an IAudioBackend (null until the application gives another), so all of this
// runs headless. Waits are routines of this component; StopMusic() cancels every one of them.
//
//   SoundManager::RegisterTemplate(eng.GetResources());
//   auto* sm = SoundManager::Instance();
//   sm->SetAudioBackend(std::move(backend));
//   sm->LoadSoundTables(assets / "sounds");
//   sm->Initialize(gameConfig.isSoundOn, gameConfig.isMusicOn);
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_source.h"
#include "audio/i_audio_backend.h"
#include "audio/sound_data.h"
#include "core/events/singleton.h"
#include "core/events/singleton_attribute.h"

namespace engine {
class Resources;
}

class SoundManager : public Kestrel::Core::Runtime::Singleton<SoundManager> {
  // First, so the channels can be built on it.
  std::unique_ptr<IAudioBackend> backend_;

 public:
  static constexpr Kestrel::Core::Runtime::SingletonAttribute SINGLETON_ATTRIBUTE{"SoundManager", true};

  static constexpr std::string_view SOUND_KEY = "sound";
  static constexpr std::string_view MUSIC_KEY = "music";
  static constexpr std::string_view VIBRATION_KEY = "vibration";

  static constexpr float MUSIC_FADE_DOWN_VOLUME = 0.1f;
  static constexpr float MUSIC_FADE_TIME = 0.3f;
  // The volume a track resumes at after a PlayMusic without its own follow-up.
  static constexpr float RESUME_MUSIC_VOLUME = 0.3f;
  static constexpr float EFFECT_FADE_DELAY = 0.8f;
  static constexpr float EFFECT_FADE_PER_SECOND = 0.35f;
  static constexpr int VIBRATION_MILLISECONDS = 40;

  // Registers the resource template the singleton is created from.
  static void RegisterTemplate(engine::Resources& resources);

  SoundManager();
  ~SoundManager() override;

  // --- authored fields -----------------------------------------------------------------------
  SoundData musicData;
  SoundData effectSoundData;
  // Names PlayOneShotEffect must not play.
  std::vector<std::string> soundUsePool;
  float waitToChangeMusic = 0;

  // --- set-up --------------------------------------------------------------------------------
  // Replaces the output (stopping both channels on the old one). Null keeps the current one.
  void SetAudioBackend(std::unique_ptr<IAudioBackend> backend);
  IAudioBackend& AudioBackend() { return *backend_; }
  // Fills both tables from the recipes of `soundsDir` (see sound_library.h).
  bool LoadSoundTables(const std::filesystem::path& soundsDir);
  // Reads the three switches (an absent "sound" or "music" takes the remote game configuration's
  // value, passed in; an absent "vibration" is on), enables the channels whose switch is on and
  // builds both tables. Until then both channels are disabled.
  void Initialize(bool configSoundOn, bool configMusicOn);

  const SoundData& EffectSoundData() const { return effectSoundData; }

  // --- switches ------------------------------------------------------------------------------
  // Setting one stores it under its key (1 or 0).
  bool IsSoundOn() const { return isSoundOn; }
  void SetIsSoundOn(bool value);
  bool IsMusicOn() const { return isMusicOn; }
  void SetIsMusicOn(bool value);
  bool IsVibrationOn() const { return isVibrationOn; }
  void SetIsVibrationOn(bool value);

  void SetSoundOn(bool isOn);
  // Off stops the music; on starts the pending track, if any, then resumes the music channel.
  void SetMusicOn(bool isOn);
  // Only stored: nothing in the game vibrates the device yet.
  void SetVibrationOn(bool isOn);
  // A short vibration when the switch is on (a no-op on a desktop backend).
  void Vibrate();

  // --- effects -------------------------------------------------------------------------------
  // With the effects channel enabled and sound on: the named clip once, the channel volume set
  // to `volumeScale`.
  void PlayOneShot(const std::string& soundType, float volumeScale);
  // One name of the list, chosen uniformly at random; nothing for an empty list.
  void PlayOneShot(const std::vector<std::string>& soundTypes);
  void PlayOneShot(float volumeScale, const std::vector<std::string>& soundTypes);
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale);
  // The named clip `playCount` times back to back, waiting its length (scaled) after each play.
  void PlayManyShot(const std::string& soundType, int playCount, float volumeScale);
  // Like PlayOneShot, without the sound switch check, and never for a name in soundUsePool.
  void PlayOneShotEffect(const std::string& soundType, float volumeScale);
  void StopSound();
  // Plays the clip once after its delay (scaled seconds).
  engine::RoutineHandle IPlaySound(SoundInfor soundInfor);
  // After 0.8 s, lowers the effects volume by 0.35 per second of frame time down to 0.
  engine::RoutineHandle IeSoundEffect();

  // --- music ---------------------------------------------------------------------------------
  // `isLoop` is kept for the callers: a background track always loops.
  void ChangeBackgroundMusic(const std::string& soundType, float volume, bool isLoop);
  void ChangeBackgroundMusic(const std::shared_ptr<AudioClip>& clip, float volume, bool isLoop);
  // Plays the clip once, then runs `finishedAction`; without one, the previous track comes back
  // at volume 0.3.
  void PlayMusic(const std::string& soundType, std::function<void()> finishedAction);
  void PlayMusic(const std::shared_ptr<AudioClip>& clip, std::function<void()> finishedAction);
  // Stops the fades, the music and every waiting routine of the manager.
  void StopMusic();

  const std::string& PendingBackgroundMusic() const { return pendingBackgroundMusic; }

  AudioSource soundSource;
  AudioSource musicSource;

  void Update() override;

 private:
  void StartMusicChange(std::shared_ptr<AudioClip> clip, float volume);
  engine::Routine ChangeMusicWhenLoaded(std::shared_ptr<AudioClip> clip, float volume);
  engine::Routine PlayManyShotRoutine(std::shared_ptr<AudioClip> clip, int playCount, float volumeScale);
  engine::Routine PlayMusicRoutine(std::shared_ptr<AudioClip> previous, std::function<void()> finishedAction);
  engine::Routine PlaySoundRoutine(SoundInfor soundInfor);
  engine::Routine SoundEffectFadeRoutine();
  void FadeMusic(float volume, std::function<void()> onComplete);
  void KillMusicFades();
  void PlayEffectClip(AudioClip& clip, float volumeScale);

  bool isSoundOn = false;
  bool isMusicOn = false;
  bool isVibrationOn = true;
  std::string pendingBackgroundMusic;
  engine::RoutineHandle musicChange_;
};

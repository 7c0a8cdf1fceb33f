#pragma once
// The sound output behind SoundManager's two channels: one for effects, one for music.
//
// Contract:
// - Effects: PlayEffect starts a clip once, on top of whatever effects are already sounding, at
//   the effects volume times `volumeScale`; SetEffectsVolume changes the volume of what is
//   sounding too; StopEffects silences them all.
// - Music: one clip at a time. PlayMusic replaces what was playing and starts from the
//   beginning, looping without end when `loop`; a clip that does not loop stops by itself at its
//   end, and IsMusicPlaying then answers false.
// - Volumes are 0 to 1. Clips given are loaded (their Data() is not null); the backend may keep
//   their samples alive while it plays them.
// - Vibrate asks the device for a short vibration; a desktop has none, so there it does nothing.
// - Update is called once per frame with the real frame time (backends that keep time, such as
//   the null backend, advance their playback with it).
// Main thread only.
#include <string_view>

class AudioClip;

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;

  virtual std::string_view Name() const = 0;

  virtual void PlayEffect(const AudioClip& clip, float volumeScale) = 0;
  virtual void SetEffectsVolume(float volume) = 0;
  virtual void StopEffects() = 0;
  virtual bool IsEffectPlaying() const = 0;

  virtual void PlayMusic(const AudioClip& clip, bool loop) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;

  virtual void Vibrate(int milliseconds) = 0;

  virtual void Update(float realDeltaTime) = 0;
};

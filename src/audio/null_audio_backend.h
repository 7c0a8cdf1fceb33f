#pragma once
// Silent output: keeps the state a real output would have (what plays, how loud, for how long,
// advanced by Update with the real frame time), so the game behaves the same headless and
// without an audio device. RecordingAudioBackend also keeps every call, for tests.
#include <string>
#include <string_view>
#include <vector>

#include "audio/i_audio_backend.h"

class NullAudioBackend : public IAudioBackend {
 public:
  std::string_view Name() const override { return "null"; }

  void PlayEffect(const AudioClip& clip, float volumeScale) override;
  void SetEffectsVolume(float volume) override { effectsVolume_ = volume; }
  void StopEffects() override;
  bool IsEffectPlaying() const override { return !effectsLeft_.empty(); }

  void PlayMusic(const AudioClip& clip, bool loop) override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  void StopMusic() override;
  bool IsMusicPlaying() const override { return musicPlaying_; }

  void Vibrate(int) override {}

  void Update(float realDeltaTime) override;

  float EffectsVolume() const { return effectsVolume_; }
  float MusicVolume() const { return musicVolume_; }
  // The clip in the music channel (the last one played, also once it has stopped).
  const std::string& MusicClip() const { return musicClip_; }
  bool MusicLoops() const { return musicLoop_; }
  double MusicPosition() const { return musicPosition_; }

 private:
  float effectsVolume_ = 1;
  float musicVolume_ = 1;
  std::vector<double> effectsLeft_;
  std::string musicClip_;
  double musicLength_ = 0;
  double musicPosition_ = 0;
  bool musicLoop_ = false;
  bool musicPlaying_ = false;
};

struct AudioCall {
  enum class Kind { PlayEffect, StopEffects, PlayMusic, StopMusic, Vibrate };
  Kind kind;
  std::string clip;
  // PlayEffect: the volume it sounds at (effects volume times scale); PlayMusic: the music volume.
  float volume = 0;
  bool loop = false;
};

class RecordingAudioBackend : public NullAudioBackend {
 public:
  std::string_view Name() const override { return "recording"; }

  void PlayEffect(const AudioClip& clip, float volumeScale) override;
  void StopEffects() override;
  void PlayMusic(const AudioClip& clip, bool loop) override;
  void StopMusic() override;
  void Vibrate(int milliseconds) override;

  const std::vector<AudioCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The clips of the effect plays, in order.
  std::vector<std::string> PlayedEffects() const;
  std::vector<std::string> PlayedMusic() const;

 private:
  std::vector<AudioCall> calls_;
};

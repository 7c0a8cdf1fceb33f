#pragma once
// Sound output through SDL_mixer: 44.1 kHz 16-bit stereo, channel 0 kept for music and the
// others shared by the effects (an effect finding every one busy is dropped). Clips are
// converted once to the device format and kept while their samples are alive. A desktop has no
// vibration: Vibrate does nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "audio/i_audio_backend.h"
#include "audio/synth/pcm_buffer.h"

struct Mix_Chunk;

class SdlMixerAudioBackend : public IAudioBackend {
 public:
  static constexpr int EFFECT_CHANNELS = 16;

  // Null when no audio device can be opened; the reason is logged the first time only.
  static std::unique_ptr<SdlMixerAudioBackend> Open();
  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  std::string_view Name() const override { return "sdl_mixer"; }

  void PlayEffect(const AudioClip& clip, float volumeScale) override;
  void SetEffectsVolume(float volume) override;
  void StopEffects() override;
  bool IsEffectPlaying() const override;

  void PlayMusic(const AudioClip& clip, bool loop) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;

  void Vibrate(int) override {}

  void Update(float realDeltaTime) override;

 private:
  struct Converted {
    std::shared_ptr<const synth::PcmBuffer> source;
    std::vector<std::int16_t> frames;  // interleaved stereo
    Mix_Chunk* chunk = nullptr;
  };

  SdlMixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  void ApplyEffectVolume(int channel);
  void FreeUnused();

  std::unordered_map<const synth::PcmBuffer*, Converted> converted_;
  std::array<float, EFFECT_CHANNELS + 1> effectScale_{};
  float effectsVolume_ = 1;
  float musicVolume_ = 1;
  bool open_ = false;
};

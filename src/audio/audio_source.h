#pragma once
// One of SoundManager's two channels on the output backend, with the state a game engine's
// audio source has: enabled, volume, loop flag and the clip it holds. A disabled channel plays
// nothing and disabling it silences it.
//
// The effects channel plays clips once, overlapping (PlayOneShot); the music channel plays the
// clip it holds (Play), looping when its loop flag is set.
#include <memory>

class AudioClip;
class IAudioBackend;

enum class AudioChannel : std::uint8_t { Effects, Music };

class AudioSource {
 public:
  AudioSource(AudioChannel channel, IAudioBackend* backend);

  AudioChannel Channel() const { return channel_; }
  void SetBackend(IAudioBackend* backend);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  float Volume() const { return volume_; }
  // Kept within 0 to 1.
  void SetVolume(float volume);

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // Changing the clip stops what the channel was playing, as engines do.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Music: plays the held clip from its start (loading it first if needed). Nothing while
  // disabled or without a clip.
  void Play();
  // Effects: plays `clip` once at the channel volume times `volumeScale`.
  void PlayOneShot(AudioClip& clip, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;

 private:
  AudioChannel channel_;
  IAudioBackend* backend_;
  bool enabled_ = true;
  float volume_ = 1;
  bool loop_ = false;
  std::shared_ptr<AudioClip> clip_;
};

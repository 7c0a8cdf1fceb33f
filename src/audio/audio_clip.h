#pragma once
// A named piece of audio whose samples are produced on demand by its loader (our synthesiser,
// for the game's clips) and then kept. Loading may finish at once or later: the loader reports
// through CompleteLoad or FailLoad, now or from a later frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "audio/synth/pcm_buffer.h"

enum class AudioDataLoadState : std::uint8_t { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  using Loader = std::function<void(AudioClip&)>;

  // A clip whose samples are already there.
  static std::shared_ptr<AudioClip> FromPcm(std::string name, synth::PcmBuffer pcm);
  // A clip loaded by `loader` on the first LoadAudioData (at once when `preload`). `length` is
  // known before loading, as a clip's header would tell it.
  static std::shared_ptr<AudioClip> WithLoader(std::string name, double length, Loader loader, bool preload = false);

  const std::string& Name() const { return name_; }
  AudioDataLoadState LoadState() const { return state_; }
  bool IsLoaded() const { return state_ == AudioDataLoadState::Loaded; }
  bool PreloadAudioData() const { return preload_; }
  // Seconds: of the samples once loaded, else the length known beforehand.
  double Length() const;

  // Starts loading when unloaded or after a failed load; true when the samples are there now.
  bool LoadAudioData();
  // Called by the loader.
  void CompleteLoad(synth::PcmBuffer pcm);
  void FailLoad();

  // Null until loaded. Shared so an output backend can keep what it is playing alive.
  const std::shared_ptr<const synth::PcmBuffer>& Data() const { return data_; }

 private:
  AudioClip() = default;
  std::string name_;
  double length_ = 0;
  Loader loader_;
  bool preload_ = false;
  AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  std::shared_ptr<const synth::PcmBuffer> data_;
};

/*
 * Moves a clip between its load states, with samples given up front or delivered by a loader that
 * reports back.
 */
#include "audio/audio_clip.h"

#include <utility>

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, synth::PcmBuffer pcm) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  // Read before the next line moves the samples away.
  clip->length_ = pcm.Seconds();
  clip->CompleteLoad(std::move(pcm));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::WithLoader(std::string name, double length, Loader loader, bool preload) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->length_ = length;
  clip->loader_ = std::move(loader);
  clip->preload_ = preload;
  // Comes after `loader_` is set, or the load would fail for want of a loader.
  if (preload) clip->LoadAudioData();
  return clip;
}

double AudioClip::Length() const { return data_ ? data_->Seconds() : length_; }

bool AudioClip::LoadAudioData() {
  if (state_ == AudioDataLoadState::Unloaded || state_ == AudioDataLoadState::Failed) {
    if (!loader_) {
      state_ = AudioDataLoadState::Failed;
      return false;
    }
    // Set before the call: a loader that finishes at once replaces it with Loaded or Failed, and
    // setting it afterwards would erase that result.
    state_ = AudioDataLoadState::Loading;
    loader_(*this);
  }
  return IsLoaded();
}

void AudioClip::CompleteLoad(synth::PcmBuffer pcm) {
  data_ = std::make_shared<const synth::PcmBuffer>(std::move(pcm));
  state_ = AudioDataLoadState::Loaded;
}

void AudioClip::FailLoad() {
  data_.reset();
  state_ = AudioDataLoadState::Failed;
}

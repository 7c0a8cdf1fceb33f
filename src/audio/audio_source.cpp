/*
 * Puts the enabled flag, volume and clip in front of a borrowed backend, which must outlive its
 * use here. Play requests are dropped while disabled or when the samples are not there, and are
 * otherwise routed by channel.
 */
#include "audio/audio_source.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "audio/audio_clip.h"
#include "audio/i_audio_backend.h"
#include "engine/log.h"

AudioSource::AudioSource(AudioChannel channel, IAudioBackend* backend) : channel_(channel), backend_(backend) {
  assert(backend_);
}

// Only the volume carries over; music playing on the old backend is neither stopped nor restarted
// on the new one.
void AudioSource::SetBackend(IAudioBackend* backend) {
  assert(backend);
  backend_ = backend;
  if (channel_ == AudioChannel::Effects) {
    backend_->SetEffectsVolume(volume_);
  } else {
    backend_->SetMusicVolume(volume_);
  }
}

void AudioSource::SetEnabled(bool enabled) {
  if (enabled_ && !enabled) Stop();
  enabled_ = enabled;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (channel_ == AudioChannel::Effects) {
    backend_->SetEffectsVolume(volume_);
  } else {
    backend_->SetMusicVolume(volume_);
  }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip_ != clip && IsPlaying()) Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!enabled_ || !clip_) return;
  // If the loader finishes in a later frame, this request is lost: nothing starts when the samples
  // arrive, so Play has to be called again.
  if (!clip_->LoadAudioData()) {
    engine::Log::Warning("audio", "Clip " + clip_->Name() + " is not loaded; not playing it");
    return;
  }
  if (channel_ == AudioChannel::Music) {
    backend_->PlayMusic(*clip_, loop_);
  } else {
    backend_->PlayEffect(*clip_, 1);
  }
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
  if (!enabled_) return;
  // A one-shot of a clip not loaded yet loads it at once (our loaders render synchronously).
  if (!clip.LoadAudioData()) {
    engine::Log::Warning("audio", "Clip " + clip.Name() + " is not loaded; not playing it");
    return;
  }
  // The channel volume is left to the backend: volume 0.5 with scale 0.8 sounds at 0.4.
  backend_->PlayEffect(clip, volumeScale);
}

void AudioSource::Stop() {
  if (channel_ == AudioChannel::Music) {
    backend_->StopMusic();
  } else {
    backend_->StopEffects();
  }
}

bool AudioSource::IsPlaying() const {
  if (!enabled_) return false;
  return channel_ == AudioChannel::Music ? backend_->IsMusicPlaying() : backend_->IsEffectPlaying();
}

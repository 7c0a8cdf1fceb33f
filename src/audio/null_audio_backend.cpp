/*
 * Simulates playback by time alone: a play call notes the clip's length, and Update runs down the
 * effects and advances the music until they end. Without Update nothing ends by itself. The
 * recording variant notes each play or stop, then forwards it to the base, so its timing is the
 * same.
 */
#include "audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_clip.h"

// Each play gets its own entry, so overlapping plays of one clip run out separately.
void NullAudioBackend::PlayEffect(const AudioClip& clip, float) { effectsLeft_.push_back(clip.Length()); }

void NullAudioBackend::StopEffects() { effectsLeft_.clear(); }

void NullAudioBackend::PlayMusic(const AudioClip& clip, bool loop) {
  musicClip_ = clip.Name();
  musicLength_ = clip.Length();
  musicPosition_ = 0;
  musicLoop_ = loop;
  musicPlaying_ = true;
}

void NullAudioBackend::StopMusic() {
  musicPlaying_ = false;
  musicPosition_ = 0;
}

void NullAudioBackend::Update(float realDeltaTime) {
  for (double& left : effectsLeft_) left -= realDeltaTime;
  std::erase_if(effectsLeft_, [](double left) { return left <= 0; });
  if (!musicPlaying_) return;
  musicPosition_ += realDeltaTime;
  if (musicPosition_ < musicLength_) return;
  // A looping clip of zero length ends here instead, since fmod by zero would turn the position
  // into NaN.
  if (musicLoop_ && musicLength_ > 0) {
    // Keeps the overshoot: with length 10, position 9.5 and a frame of 1.0, the music goes on from
    // 0.5.
    musicPosition_ = std::fmod(musicPosition_, musicLength_);
  } else {
    // Ended by itself: not a stop call.
    musicPlaying_ = false;
    musicPosition_ = 0;
  }
}

void RecordingAudioBackend::PlayEffect(const AudioClip& clip, float volumeScale) {
  // The volume is the one at the time of the call; later volume changes do not alter the record.
  calls_.push_back({AudioCall::Kind::PlayEffect, clip.Name(), EffectsVolume() * volumeScale, false});
  NullAudioBackend::PlayEffect(clip, volumeScale);
}

void RecordingAudioBackend::StopEffects() {
  calls_.push_back({AudioCall::Kind::StopEffects, {}, 0, false});
  NullAudioBackend::StopEffects();
}

void RecordingAudioBackend::PlayMusic(const AudioClip& clip, bool loop) {
  calls_.push_back({AudioCall::Kind::PlayMusic, clip.Name(), MusicVolume(), loop});
  NullAudioBackend::PlayMusic(clip, loop);
}

void RecordingAudioBackend::StopMusic() {
  // Recorded even when no music was playing, while a track that ends by itself leaves no entry.
  calls_.push_back({AudioCall::Kind::StopMusic, {}, 0, false});
  NullAudioBackend::StopMusic();
}

void RecordingAudioBackend::Vibrate(int milliseconds) {
  // The duration is stored in the `volume` field.
  calls_.push_back({AudioCall::Kind::Vibrate, {}, static_cast<float>(milliseconds), false});
}

std::vector<std::string> RecordingAudioBackend::PlayedEffects() const {
  std::vector<std::string> out;
  for (const AudioCall& c : calls_) {
    if (c.kind == AudioCall::Kind::PlayEffect) out.push_back(c.clip);
  }
  return out;
}

std::vector<std::string> RecordingAudioBackend::PlayedMusic() const {
  std::vector<std::string> out;
  for (const AudioCall& c : calls_) {
    if (c.kind == AudioCall::Kind::PlayMusic) out.push_back(c.clip);
  }
  return out;
}

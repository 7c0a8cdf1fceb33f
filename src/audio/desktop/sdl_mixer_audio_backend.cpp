/*
 * Plays clips by converting their mono float samples to stereo chunks, cached by sample buffer.
 * Both play calls get their chunk from ChunkFor, then set the channel's volume and start it. Each
 * cache entry owns the memory SDL_mixer reads, so Update drops an entry only when nobody else
 * holds the samples and no channel plays them.
 */
#include "audio/desktop/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/audio_clip.h"
#include "engine/log.h"

namespace {

constexpr int MUSIC_CHANNEL = 0;

// Scales 0 to 1 onto SDL_mixer's range of 0 to 128, so 0.5 gives 64. The clamp matters below zero,
// where Mix_Volume would only query the volume, not set it.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Not a member, because a failed Open leaves no backend to remember it.
bool reportedNoDevice = false;

void ReportNoDevice(const std::string& reason) {
  if (reportedNoDevice) return;
  reportedNoDevice = true;
  engine::Log::Warning("audio", "No audio output (" + reason + "); the game runs silent");
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportNoDevice(std::string("SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(synth::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
    ReportNoDevice(std::string("SDL_mixer: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The open can succeed with another rate or channel count, and the raw chunks are never
  // converted to it: at 48000 Hz a clip would run about 9% fast.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency != synth::SAMPLE_RATE || format != AUDIO_S16SYS ||
      channels != 2) {
    ReportNoDevice("the device did not accept 44.1 kHz 16-bit stereo");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // 17 channels: 0 for music, 1 to 16 for effects.
  Mix_AllocateChannels(EFFECT_CHANNELS + 1);
  // Channel 0 is the music's: effects never take it.
  Mix_ReserveChannels(1);
  std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
  backend->open_ = true;
  engine::Log::Info("audio", "Audio output: SDL_mixer on \"" + std::string(SDL_GetCurrentAudioDriver()) + "\"");
  return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  if (!open_) return;
  // Every channel stops before the buffers it may be reading are freed.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : converted_) Mix_FreeChunk(c.chunk);
  converted_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClip& clip) {
  const std::shared_ptr<const synth::PcmBuffer>& data = clip.Data();
  if (!data || data->samples.empty()) return nullptr;
  // The address is a sound key because the entry's `source` keeps the buffer alive, so no new
  // buffer can take the same address.
  if (auto it = converted_.find(data.get()); it != converted_.end()) return it->second.chunk;
  if (data->sampleRate != synth::SAMPLE_RATE) {
    engine::Log::Error("audio", "Clip " + clip.Name() + " is not at 44100 Hz; not playing it");
    return nullptr;
  }
  Converted c;
  c.source = data;
  c.frames.reserve(data->samples.size() * 2);
  // Each sample is written twice, for left and right. Clamping first makes an overshoot of 1.2
  // come out as 32767 instead of wrapping to a negative value.
  for (float s : data->samples) {
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    c.frames.push_back(v);
    c.frames.push_back(v);
  }
  // SDL_mixer keeps this pointer without copying, so `frames` must not grow afterwards.
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()),
                              static_cast<Uint32>(c.frames.size() * sizeof(std::int16_t)));
  if (!c.chunk) {
    engine::Log::Error("audio", "SDL_mixer refused clip " + clip.Name() + ": " + Mix_GetError());
    return nullptr;
  }
  // The chunk points into `frames`, whose buffer does not move when the entry is moved.
  Mix_Chunk* chunk = c.chunk;
  converted_.emplace(data.get(), std::move(c));
  return chunk;
}

// Effects volume 0.5 with scale 0.8 gives 0.4, which is set as 51 of 128.
void SdlMixerAudioBackend::ApplyEffectVolume(int channel) {
  Mix_Volume(channel, MixVolume(effectsVolume_ * effectScale_[static_cast<std::size_t>(channel)]));
}

void SdlMixerAudioBackend::PlayEffect(const AudioClip& clip, float volumeScale) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  for (int ch = 1; ch <= EFFECT_CHANNELS; ++ch) {
    if (Mix_Playing(ch)) continue;
    effectScale_[static_cast<std::size_t>(ch)] = volumeScale;
    // A channel keeps the volume of its last effect, so it is set before the new one starts.
    ApplyEffectVolume(ch);
    Mix_PlayChannel(ch, chunk, 0);
    return;
  }
  engine::Log::Debug("audio", "Every effect channel is busy; dropped " + clip.Name());
}

void SdlMixerAudioBackend::SetEffectsVolume(float volume) {
  effectsVolume_ = volume;
  // The stored scales let effects already sounding keep their loudness relative to each other.
  for (int ch = 1; ch <= EFFECT_CHANNELS; ++ch) ApplyEffectVolume(ch);
}

void SdlMixerAudioBackend::StopEffects() {
  for (int ch = 1; ch <= EFFECT_CHANNELS; ++ch) Mix_HaltChannel(ch);
}

bool SdlMixerAudioBackend::IsEffectPlaying() const {
  for (int ch = 1; ch <= EFFECT_CHANNELS; ++ch) {
    if (Mix_Playing(ch)) return true;
  }
  return false;
}

void SdlMixerAudioBackend::PlayMusic(const AudioClip& clip, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  // A clip that cannot be converted leaves the previous music playing.
  if (!chunk) return;
  Mix_Volume(MUSIC_CHANNEL, MixVolume(musicVolume_));
  // Starting on the fixed channel replaces what it was playing; -1 repeats without end, 0 plays
  // once.
  Mix_PlayChannel(MUSIC_CHANNEL, chunk, loop ? -1 : 0);
}

void SdlMixerAudioBackend::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  Mix_Volume(MUSIC_CHANNEL, MixVolume(volume));
}

void SdlMixerAudioBackend::StopMusic() { Mix_HaltChannel(MUSIC_CHANNEL); }

bool SdlMixerAudioBackend::IsMusicPlaying() const { return Mix_Playing(MUSIC_CHANNEL) != 0; }

void SdlMixerAudioBackend::Update(float) { FreeUnused(); }

// Converted clips nobody else holds any more, once no channel plays them.
void SdlMixerAudioBackend::FreeUnused() {
  for (auto it = converted_.begin(); it != converted_.end();) {
    // The entry itself holds one reference, so a count above 1 means a clip or another holder
    // still has the samples.
    bool inUse = it->second.source.use_count() > 1;
    for (int ch = 0; !inUse && ch <= EFFECT_CHANNELS; ++ch) {
      // Mix_GetChunk can still name the last chunk of a channel that has stopped, so Mix_Playing
      // is asked first.
      inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
    }
    if (inUse) {
      ++it;
      continue;
    }
    // Freed before the erase, which destroys the frames the chunk points into.
    Mix_FreeChunk(it->second.chunk);
    it = converted_.erase(it);
  }
}

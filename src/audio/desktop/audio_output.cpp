/*
 * Falls back to the null output when Open gives no backend, so callers never receive null.
 */
#include "audio/desktop/audio_output.h"

#include "audio/desktop/sdl_mixer_audio_backend.h"
#include "audio/null_audio_backend.h"

std::unique_ptr<IAudioBackend> CreateAudioOutput(bool headless) {
  if (!headless) {
    if (auto sdl = SdlMixerAudioBackend::Open()) return sdl;
  }
  return std::make_unique<NullAudioBackend>();
}

#pragma once
// The output the game binary gives SoundManager: silent with --headless, else SDL_mixer, and
// silent too (reported once) when no audio device can be opened.
#include <memory>

#include "audio/i_audio_backend.h"

std::unique_ptr<IAudioBackend> CreateAudioOutput(bool headless);

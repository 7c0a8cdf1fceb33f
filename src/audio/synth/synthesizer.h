#pragma once
// Renders recipes into PCM at 44.1 kHz. Pure and deterministic: the same recipe gives the same
// samples on every run (noise comes from the recipe's seed through our own generator).
#include "audio/synth/pcm_buffer.h"
#include "audio/synth/recipe.h"

namespace synth {

PcmBuffer Render(const Recipe& recipe, int sampleRate = SAMPLE_RATE);

// The envelope's level `t` seconds after a note of `duration` seconds started (0 once released).
float EnvelopeLevel(const Envelope& envelope, double t, double duration);

}  // namespace synth

/*
 * Turns a recipe into mono float samples. Render sizes its buffers from the recipe's length and
 * the latest note end, then draws each layer's notes into one scratch voice, filters that voice as
 * a whole and adds it to the mix at the layer's gain. Cutting to length, folding loop tails and
 * the final gain and clamp come last. The notes of a layer share one noise generator, so
 * reordering notes, layers or generator calls changes the samples of noise layers.
 */
#include "audio/synth/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace synth {

namespace {

// xorshift32: tiny, and ours, so noise does not depend on the standard library's engines.
class NoiseSource {
 public:
  // Xorshift never leaves state 0, so a zero seed is swapped for a fixed nonzero one.
  explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 spreads the state over 0 to 2, and the shift makes that -1 to 1: a state of
    // 2147483648 gives 0.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// `phase` is the position within one cycle, from 0 up to but not including 1; the caller keeps it
// there.
float Oscillator(Waveform wave, double phase, float duty, NoiseSource& noise) {
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square:
      return phase < duty ? 1.0f : -1.0f;
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
    // Starts at the peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    case Waveform::Triangle:
      return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
    case Waveform::Noise:
      return noise.Next();
  }
  return 0;
}

double NoteEnd(const Layer& layer, const Note& note) { return note.start + note.duration + layer.envelope.release; }

void RenderNote(const Layer& layer, const Note& note, int sampleRate, NoiseSource& noise, std::vector<float>& out) {
  const auto first = static_cast<std::size_t>(std::llround(note.start * sampleRate));
  const auto count = static_cast<std::size_t>(std::ceil((note.duration + layer.envelope.release) * sampleRate));
  const double step = 1.0 / sampleRate;
  double phase = 0;
  // The start is rounded and the count rounded up, so a note's last sample can fall just past the
  // buffer; the second test stops it there.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) * step;
    const float env = EnvelopeLevel(layer.envelope, t, note.duration);
    out[first + i] += Oscillator(layer.wave, phase, layer.duty, noise) * env * note.velocity;
    double frequency = note.frequency;
    if (layer.sweep.semitones != 0 && layer.sweep.time > 0) {
      const double progress = std::min(t / layer.sweep.time, 1.0);
      // With 12 semitones over 1 s the factor is 2^0.5, about 1.41, at 0.5 s, and stays at 2 from
      // 1 s on.
      frequency *= std::exp2(layer.sweep.semitones * progress / 12.0);
    }
    // Phase is accumulated instead of computed from `t`, so a sweeping pitch bends the wave
    // without jumps.
    phase += frequency * step;
    phase -= std::floor(phase);
  }
}

void ApplyFilter(const Filter& filter, int sampleRate, std::vector<float>& samples) {
  if (filter.type == FilterType::None) return;
  // One-pole smoothing factor: a cutoff of 1000 Hz at 44100 Hz gives about 0.133, the share of the
  // gap `low` closes per sample.
  const float a = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * filter.cutoff / sampleRate));
  float low = 0;
  for (float& s : samples) {
    low += a * (s - low);
    s = filter.type == FilterType::LowPass ? low : s - low;
  }
}

}  // namespace

double RecipeLength(const Recipe& recipe) {
  if (recipe.length > 0) return recipe.length;
  double end = 0;
  for (const Layer& layer : recipe.layers) {
    for (const Note& note : layer.notes) end = std::max(end, NoteEnd(layer, note));
  }
  return end;
}

float EnvelopeLevel(const Envelope& e, double t, double duration) {
  // A zero attack or decay never enters its branch, so neither division meets a zero.
  auto held = [&](double at) -> double {
    if (at < e.attack) return at / e.attack;
    if (at < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (at - e.attack) / e.decay;
    return e.sustain;
  };
  if (t < 0) return 0;
  if (t < duration) return static_cast<float>(held(t));
  const double sinceRelease = t - duration;
  // With attack 0.1, duration 0.05 and release 0.2, the note lets go at 0.5 and stands at 0.25
  // when t is 0.15.
  if (sinceRelease >= e.release) return 0;
  // The release falls from wherever the note was when it let go.
  return static_cast<float>(held(duration) * (1.0 - sinceRelease / e.release));
}

PcmBuffer Render(const Recipe& recipe, int sampleRate) {
  PcmBuffer pcm;
  pcm.sampleRate = sampleRate;
  const auto length = static_cast<std::size_t>(std::ceil(RecipeLength(recipe) * sampleRate));
  // Tails past a loop's end are rendered too, then folded onto its start.
  double extent = RecipeLength(recipe);
  for (const Layer& layer : recipe.layers) {
    for (const Note& note : layer.notes) extent = std::max(extent, NoteEnd(layer, note));
  }
  const std::size_t rendered = std::max(length, static_cast<std::size_t>(std::ceil(extent * sampleRate)));

  std::vector<float> mix(rendered, 0.0f);
  std::vector<float> voice(rendered);
  for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
    const Layer& layer = recipe.layers[li];
    std::fill(voice.begin(), voice.end(), 0.0f);
    // The layer index goes into the seed so that two noise layers do not play the same noise; the
    // unsigned arithmetic wraps harmlessly.
    NoiseSource noise(recipe.seed * 2654435761u + static_cast<std::uint32_t>(li) * 40503u + 1u);
    for (const Note& note : layer.notes) RenderNote(layer, note, sampleRate, noise, voice);
    ApplyFilter(layer.filter, sampleRate, voice);
    for (std::size_t i = 0; i < rendered; ++i) mix[i] += voice[i] * layer.gain;
  }

  pcm.samples.assign(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(length));
  if (recipe.loop && length > 0) {
    // The modulo lets a tail longer than the loop wrap several times: with length 100, sample 230
    // lands on 30.
    for (std::size_t i = length; i < rendered; ++i) pcm.samples[i % length] += mix[i];
  }
  for (float& s : pcm.samples) s = std::clamp(s * recipe.gain, -1.0f, 1.0f);
  return pcm;
}

}  // namespace synth

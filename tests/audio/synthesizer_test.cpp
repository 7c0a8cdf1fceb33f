/*
 * Renders small recipes to PCM and measures the samples instead of comparing them with stored
 * audio. Recipes are built in code with OneNote and then altered, so the loader is not involved.
 * Pitch is measured by counting zero crossings and filter strength by comparing RMS levels, while
 * envelopes and mixing are read from square waves, whose magnitude is constant. Further tests
 * cover repeatability, total length, loop folding and clamping.
 */
#include "audio/synth/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "audio/synth/recipe.h"

namespace {

using namespace synth;

// Builds one layer with one note starting at 0. Gains, velocity, sweep and filter keep their
// defaults, so a test sets only what it measures.
Recipe OneNote(Waveform wave, float frequency, double duration, Envelope env = {}) {
  Recipe r;
  Layer layer;
  layer.wave = wave;
  layer.envelope = env;
  layer.notes.push_back(Note{.start = 0, .duration = duration, .frequency = frequency});
  r.layers.push_back(layer);
  return r;
}

// Upward zero crossings in [from, to) seconds.
int Crossings(const PcmBuffer& pcm, double from, double to) {
  int n = 0;
  const auto a = static_cast<std::size_t>(from * pcm.sampleRate);
  const auto b = static_cast<std::size_t>(to * pcm.sampleRate);
  // Starts at a + 1 because each sample is compared with the one before it. A sine rises through
  // zero once per cycle, so the count over one second is about its frequency.
  for (std::size_t i = a + 1; i < b && i < pcm.samples.size(); ++i) n += pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0;
  return n;
}

// The sum is divided by the sample count, so the buffer must not be empty.
double Rms(const PcmBuffer& pcm) {
  double sum = 0;
  for (float s : pcm.samples) sum += double(s) * s;
  return std::sqrt(sum / static_cast<double>(pcm.samples.size()));
}

TEST(Synthesizer, SameRecipeGivesTheSameSamples) {
  Recipe r = OneNote(Waveform::Noise, 440, 0.2);
  r.seed = 42;
  // The second layer adds a swept and filtered saw, so that oscillator and filter state left over
  // from the first render would show up as a difference in the second.
  r.layers.push_back(OneNote(Waveform::Saw, 220, 0.3).layers[0]);
  r.layers[1].sweep = {.semitones = -12, .time = 0.3f};
  r.layers[1].filter = {.type = FilterType::LowPass, .cutoff = 800};
  const PcmBuffer a = Render(r);
  const PcmBuffer b = Render(r);
  ASSERT_FALSE(a.samples.empty());
  EXPECT_EQ(a.samples, b.samples);

  r.seed = 43;
  EXPECT_NE(Render(r).samples, a.samples) << "noise must come from the seed";
}

TEST(Synthesizer, LengthIsTheLastReleaseEndAt44100) {
  const Recipe r =
      OneNote(Waveform::Sine, 440, 0.5, {.attack = 0.01f, .decay = 0.1f, .sustain = 0.5f, .release = 0.25f});
  const PcmBuffer pcm = Render(r);
  EXPECT_EQ(pcm.sampleRate, 44100);
  // The note ends at 0.5 s and its release at 0.75 s, which makes 33075 samples. Attack and decay
  // lie within the note and add nothing.
  EXPECT_EQ(pcm.samples.size(), static_cast<std::size_t>(std::ceil(0.75 * 44100)));
}

TEST(Synthesizer, EnvelopeRisesDecaysHoldsAndReleases) {
  const Envelope e{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.4f};
  struct Point {
    double t;
    float level;
  };
  // The note lasts 1 s. At 0.05 the attack is halfway up; at 0.2 the decay is halfway from 1 to
  // 0.5, giving 0.75; from 0.3 to 1.0 the level holds. The release then takes 0.4 s from 0.5, so
  // 1.2 gives 0.25 and 1.4 reaches zero.
  for (const Point p : {Point{0, 0}, Point{0.05, 0.5f}, Point{0.1, 1}, Point{0.2, 0.75f}, Point{0.3, 0.5f},
                        Point{0.9, 0.5f}, Point{1.0, 0.5f}, Point{1.2, 0.25f}, Point{1.4, 0}, Point{2, 0}}) {
    EXPECT_NEAR(EnvelopeLevel(e, p.t, 1.0), p.level, 1e-5) << "t = " << p.t;
  }
  // A note shorter than its attack releases from where it got to.
  EXPECT_NEAR(EnvelopeLevel(e, 0.05 + 0.2, 0.05), 0.25f, 1e-5);
}

TEST(Synthesizer, RenderedSquareFollowsTheEnvelopeExactly) {
  const Envelope e{.attack = 0.02f, .decay = 0.05f, .sustain = 0.4f, .release = 0.1f};
  const PcmBuffer pcm = Render(OneNote(Waveform::Square, 200, 0.2, e));
  // A square wave is +1 or -1 before the envelope, so the magnitude of a sample is the envelope
  // level itself. The stride of 97 does not line up with the 220.5-sample period, so both halves
  // of the wave are sampled.
  for (std::size_t i = 0; i < pcm.samples.size(); i += 97) {
    const double t = static_cast<double>(i) / pcm.sampleRate;
    EXPECT_NEAR(std::abs(pcm.samples[i]), EnvelopeLevel(e, t, 0.2), 1e-5) << "sample " << i;
  }
}

TEST(Synthesizer, PitchAndSweepSetTheFrequency) {
  const Envelope flat{.attack = 0, .decay = 0, .sustain = 1, .release = 0};
  const PcmBuffer steady = Render(OneNote(Waveform::Sine, 441, 1.0, flat));
  // The tolerance allows for the cycle cut off at either end of the window.
  EXPECT_NEAR(Crossings(steady, 0, 1), 441, 2);

  Recipe up = OneNote(Waveform::Sine, 200, 1.0, flat);
  up.layers[0].sweep = {.semitones = 12, .time = 0.5f};
  const PcmBuffer swept = Render(up);
  // After the sweep the pitch holds an octave up.
  EXPECT_NEAR(Crossings(swept, 0.5, 1.0), 200, 3);
  // The sweep has only begun here: a steady 200 Hz gives about 20 crossings in 0.1 s and the final
  // 400 Hz would give 40. Accepting 20 to 23 shows a gradual climb rather than a jump.
  EXPECT_GT(Crossings(swept, 0.0, 0.1), 19);
  EXPECT_LT(Crossings(swept, 0.0, 0.1), 24);
}

TEST(Synthesizer, OnePoleFiltersPassTheirSideOfTheCutoff) {
  const Envelope flat{.attack = 0, .decay = 0, .sustain = 1, .release = 0};
  Recipe high = OneNote(Waveform::Sine, 8000, 0.5, flat);
  const double dry = Rms(Render(high));
  // The tone lies at 40 times the cutoff. Past its cutoff a one-pole filter falls roughly in
  // proportion to frequency, so about 1/40 of the level remains, well under the limit of a tenth.
  high.layers[0].filter = {.type = FilterType::LowPass, .cutoff = 200};
  EXPECT_LT(Rms(Render(high)), dry * 0.1);

  Recipe low = OneNote(Waveform::Sine, 100, 0.5, flat);
  const double dryLow = Rms(Render(low));
  low.layers[0].filter = {.type = FilterType::HighPass, .cutoff = 4000};
  EXPECT_LT(Rms(Render(low)), dryLow * 0.1);
  // The same tone now lies far below a low-pass cutoff and must come through almost unchanged,
  // which shows that the filter type matters and not just the cutoff.
  low.layers[0].filter = {.type = FilterType::LowPass, .cutoff = 4000};
  EXPECT_GT(Rms(Render(low)), dryLow * 0.9);
}

TEST(Synthesizer, LoopFoldsItsTailOntoTheStart) {
  Recipe r = OneNote(Waveform::Square, 100, 0.1, {.attack = 0, .decay = 0, .sustain = 1, .release = 0});
  r.layers[0].notes[0].start = 0.95;  // sounds from 0.95 to 1.05 s
  r.length = 1.0;
  r.loop = true;
  const PcmBuffer pcm = Render(r);
  ASSERT_EQ(pcm.samples.size(), 44100u);
  // The last 0.05 s of the note lands on the first 0.05 s of the loop, about 2205 samples, and
  // sample 100 is well inside that stretch.
  EXPECT_NE(pcm.samples[100], 0.0f) << "the tail past the end wraps round";
  EXPECT_EQ(pcm.samples[44100 / 2], 0.0f);

  r.loop = false;
  // Without looping nothing is folded back, so the start stays silent until the note begins at
  // 0.95 s.
  EXPECT_EQ(Render(r).samples[100], 0.0f);
}

TEST(Synthesizer, LayersAddAndTheMixIsClamped) {
  Recipe r = OneNote(Waveform::Square, 100, 0.1, {.attack = 0, .decay = 0, .sustain = 1, .release = 0});
  r.layers[0].gain = 0.3f;
  r.layers.push_back(r.layers[0]);
  // Both layers are identical and in phase, so they add to 0.3 + 0.3 = 0.6.
  EXPECT_NEAR(std::abs(Render(r).samples[10]), 0.6f, 1e-5);
  // The recipe's gain applies to the sum: 0.6 x 4 = 2.4, which the clamp brings down to 1.
  r.gain = 4;
  EXPECT_FLOAT_EQ(std::abs(Render(r).samples[10]), 1.0f);
}

}  // namespace

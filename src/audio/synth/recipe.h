#pragma once
// A sound recipe: what the synthesiser renders into a clip. Authored as JSON under assets/sounds/
// (see recipe_loader.h for the file form); every time is in seconds, every pitch in hertz.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class Waveform : std::uint8_t { Sine, Square, Saw, Triangle, Noise };
enum class FilterType : std::uint8_t { None, LowPass, HighPass };
// Which of the game's two sound tables the clip belongs to.
enum class SoundTable : std::uint8_t { Effect, Music };

// Attack and decay run from the note's start; the sustain level holds until the note's
// duration ends; then the release falls to silence.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

// The pitch glides exponentially by `semitones` over `time` from the note's start, then holds.
struct PitchSweep {
  float semitones = 0;
  float time = 0;
};

// One-pole filter over the layer's whole output.
struct Filter {
  FilterType type = FilterType::None;
  float cutoff = 0;
};

struct Note {
  double start = 0;
  double duration = 0;
  float frequency = 440;
  float velocity = 1;
};

// One voice: a waveform shaped by an envelope, played for each of its notes.
struct Layer {
  Waveform wave = Waveform::Sine;
  float gain = 1;
  float duty = 0.5f;  // square waves only: the part of a period spent high
  Envelope envelope;
  PitchSweep sweep;
  Filter filter;
  std::vector<Note> notes;
};

struct Recipe {
  std::string name;  // the sound name: the file name without ".json"
  SoundTable table = SoundTable::Effect;
  std::uint32_t seed = 1;  // noise is drawn from it, so a recipe always renders the same samples
  float gain = 1;
  // Seconds; 0: until the last note's release has ended.
  double length = 0;
  // A loop of exactly `length`: sound running past the end is folded back onto the start, so the
  // clip repeats without a seam.
  bool loop = false;
  std::vector<Layer> layers;
};

// The clip's length in seconds.
double RecipeLength(const Recipe& recipe);

}  // namespace synth

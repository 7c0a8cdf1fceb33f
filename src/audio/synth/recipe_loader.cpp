/*
 * Turns recipe text into a Recipe by walking the JSON with one schema per struct, each built on
 * first use and kept for the life of the program. The recipe schema holds the layer schema, which
 * in turn holds those for envelope, sweep, filter, note and pattern, so one Read descends the
 * whole document. Patterns have no place in the result: their steps are expanded into ordinary
 * notes and appended to the layer. Problems gather in a DataReader made afresh for each document,
 * and its error count alone decides whether the filled recipe is handed back or dropped.
 */
#include "audio/synth/recipe_loader.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/schema/data_reader.h"
#include "engine/schema/object_schema.h"

namespace synth {

namespace {

using nlohmann::json;

// Quotes the offending value as compact JSON. Text over 40 bytes is cut to its first 37 plus
// "...", so a whole list or object in the wrong place still gives a message of bounded size.
std::string Found(const json& v) {
  std::string text = v.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return "found " + text;
}

// "sounds/gun_shot.json /layers/0/wave: expected one of ..., found \"sinus\"".
const ReportStyle& RecipeStyle() {
  static const ReportStyle style = [] {
    ReportStyle s;
    s.found = Found;
    s.unknownField = [](const UnknownField& u) { return "unknown field; expected one of " + JoinNames(u.fields); };
    s.invalidJson = [](DataReader& reader, const std::string&, const json::exception& e) {
      // The error's text carries the position.
      reader.Error("", std::string("expected valid JSON: ") + e.what());
    };
    return s;
  }();
  return style;
}

// Default stream formatting drops trailing zeros, so (0.001, 60) reads "a number from 0.001 to
// 60".
std::string Range(double min, double max) {
  std::ostringstream os;
  os << "a number from " << min << " to " << max;
  return os.str();
}

// Both bounds are inclusive and are tested on the double value, whatever T is. The bounds also
// produce the two texts, so message and check cannot drift apart.
template <class T>
ValueSpec<T> Number(double min, double max) {
  std::ostringstream range;
  range << "number " << min << ".." << max;
  return NumberWhere<T>(Range(min, max), range.str(), [min, max](double v) { return v >= min && v <= max; });
}

// Builds the quoted list from the same pairs that do the matching, so a new choice shows up in the
// messages by itself. Only the first name goes without the leading comma: "lowpass", "highpass".
template <class E>
ValueSpec<E> Choice(std::initializer_list<std::pair<std::string_view, E>> choices) {
  std::string list;
  for (const auto& c : choices) list += (list.empty() ? "\"" : ", \"") + std::string(c.first) + "\"";
  return ChoiceOf<E>("one of " + list, list, choices);
}

// Hertz, or a note name.
ValueSpec<float> Pitch() {
  // The hertz limits apply to numbers only. A note name is taken at whatever NoteFrequency gives,
  // so "C0" (about 16.35 Hz) is accepted while the number 16.35 is refused.
  auto spec = ValueWhere<float>("a pitch (hertz from 20 to 20000, or a note name such as \"C4\", \"F#3\", \"Bb2\")",
                                "hertz 20..20000 or a note name", [](const json& v, float& out) {
                                  if (v.is_number() && v.get<double>() >= 20 && v.get<double>() <= 20000) {
                                    out = v.get<float>();
                                    return true;
                                  }
                                  // A number outside the limits also ends here, since it isn't a
                                  // string; `out` is then left untouched.
                                  if (!v.is_string()) return false;
                                  const auto f = NoteFrequency(v.get_ref<const std::string&>());
                                  if (f) out = *f;
                                  return f.has_value();
                                });
  return AbsentAs(std::move(spec), "a pitch (hertz, or a note name such as \"C4\")");
}

const ObjectSchema<Envelope>& EnvelopeSchema() {
  static const ObjectSchema<Envelope> schema = [] {
    // The fallbacks come from a default-constructed Envelope, so the struct in recipe.h is the one
    // place to change them. The other schemas with optional fields do the same.
    const Envelope d;
    ObjectSchema<Envelope> s("Envelope", "How a note's level rises and falls.");
    s.Expected("an object");
    s.Optional("attack", &Envelope::attack, Number<float>(0, 10), d.attack, "seconds to full level");
    s.Optional("decay", &Envelope::decay, Number<float>(0, 10), d.decay, "seconds down to the sustain level");
    s.Optional("sustain", &Envelope::sustain, Number<float>(0, 1), d.sustain, "level held until the note ends");
    s.Optional("release", &Envelope::release, Number<float>(0, 10), d.release, "seconds to silence after it");
    return s;
  }();
  return schema;
}

const ObjectSchema<PitchSweep>& SweepSchema() {
  static const ObjectSchema<PitchSweep> schema = [] {
    ObjectSchema<PitchSweep> s("PitchSweep", "A glide of every note's pitch.");
    s.Expected("an object");
    // Both fields are required once a sweep is written. Leaving the whole object out keeps the
    // struct's 0 semitones over 0 seconds, a time that can't be authored because the minimum here
    // is 0.001.
    s.Field("semitones", &PitchSweep::semitones, Number<float>(-96, 96), "how far the pitch glides");
    s.Field("time", &PitchSweep::time, Number<float>(0.001, 60), "seconds the glide takes");
    return s;
  }();
  return schema;
}

const ObjectSchema<Filter>& FilterSchema() {
  static const ObjectSchema<Filter> schema = [] {
    ObjectSchema<Filter> s("Filter", "A one-pole filter over the layer.");
    s.Expected("an object");
    // There is no name for FilterType::None: a layer goes unfiltered by leaving "filter" out, not
    // by choosing a type.
    s.Field("type", &Filter::type,
            Choice<FilterType>({{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}}),
            "which side passes");
    s.Field("cutoff", &Filter::cutoff, Number<float>(10, 20000), "hertz");
    return s;
  }();
  return schema;
}

const ObjectSchema<Note>& NoteSchema() {
  static const ObjectSchema<Note> schema = [] {
    const Note d;
    ObjectSchema<Note> s("Note", "One note.");
    s.Expected("an object");
    s.Optional("at", &Note::start, Number<double>(0, 3600), d.start, "start, seconds");
    // Duration and pitch must be written even though Note has initial values for them; only the
    // start and the velocity fall back to the struct.
    s.Field("duration", &Note::duration, Number<double>(0.001, 600), "seconds before the release");
    s.Field("pitch", &Note::frequency, Pitch(), "hertz or a note name");
    s.Optional("velocity", &Note::velocity, Number<float>(0, 1), d.velocity, "level");
    return s;
  }();
  return schema;
}

// A pattern as written, and the notes it stands for once its steps are read.
struct Pattern {
  double bpm = 120;
  double stepBeats = 0.25;
  double start = 0;
  int repeat = 1;
  float hitPitch = 440;
  float velocity = 1;
  std::string steps;
  std::vector<Note> notes;
};

// Tokens: note, "x", "-" (hold), "." (rest), "|" (ignored).
void PlaySteps(RuleScope& scope, Pattern& p) {
  struct Step {
    bool hold = false;
    bool rest = false;
    float frequency = 0;
  };
  std::vector<Step> steps;
  std::istringstream words(p.steps);
  std::string word;
  std::size_t index = 0;
  while (words >> word) {
    // Counts every word, "|" included, so the number in an error matches what the author counts in
    // the text: in "C4 | zz" the bad word is 3. For a list of texts the count runs on across them.
    ++index;
    if (word == "|") continue;
    if (word == "-") {
      steps.push_back({.hold = true});
    } else if (word == ".") {
      steps.push_back({.rest = true});
    } else if (word == "x") {
      steps.push_back({.frequency = p.hitPitch});
    } else if (auto f = NoteFrequency(word)) {
      steps.push_back({.frequency = *f});
    } else {
      // The loop goes on after a bad word, so one run reports all of them.
      scope.ErrorAt("steps", "expected steps of note names, \"x\", \"-\", \".\" or \"|\", found \"" + word +
                                 "\" (word " + std::to_string(index) + ")");
    }
  }
  // Reached by blank text, by bars alone, or when no word could be read. The dereference below
  // relies on "steps" being present in the document.
  if (steps.empty()) {
    scope.ErrorAt("steps", "expected at least one step, " + Found(*scope.Value("steps")));
    return;
  }
  // Beats per step times seconds per beat: 0.25 * 60 / 120 = 0.125 s.
  const double stepSeconds = p.stepBeats * 60.0 / p.bpm;
  for (int rep = 0; rep < p.repeat; ++rep) {
    // The note a hold may lengthen. It starts null in each repeat, so a leading "-" has no effect
    // and never stretches the last note of the previous pass.
    Note* current = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& st = steps[i];
      if (st.hold) {
        if (current) current->duration += stepSeconds;
        continue;
      }
      // A rest ends the held note, so "C4 . -" leaves C4 one step long. Clearing the pointer here
      // also means it is never used after the push_back below has moved the vector's storage.
      current = nullptr;
      if (st.rest) continue;
      // The time is computed from the step's position instead of being summed up, so rounding
      // doesn't build up over many repeats. With 4 steps of 0.125 s, step 2 of repeat 1 falls at
      // (1 * 4 + 2) * 0.125 = 0.75 s after the start.
      const double t = p.start + (static_cast<double>(rep) * steps.size() + i) * stepSeconds;
      p.notes.push_back(Note{.start = t, .duration = stepSeconds, .frequency = st.frequency, .velocity = p.velocity});
      current = &p.notes.back();
    }
  }
}

const ObjectSchema<Pattern>& PatternSchema() {
  static const ObjectSchema<Pattern> schema = [] {
    const Pattern d;
    auto steps = ValueWhere<std::string>("a text of steps or a list of such texts", "text or list of texts",
                                         [](const json& v, std::string& out) {
                                           if (v.is_string()) {
                                             out = v.get<std::string>();
                                             return true;
                                           }
                                           if (!v.is_array() || v.empty()) return false;
                                           std::string text;
                                           for (const json& line : v) {
                                             if (!line.is_string()) return false;
                                             // The added blank keeps the last word of one text
                                             // apart from the first word of the next; without it
                                             // "C4" and "E4" would join into "C4E4".
                                             text += line.get<std::string>() + " ";
                                           }
                                           out = std::move(text);
                                           return true;
                                         });
    ObjectSchema<Pattern> s("Pattern", "Notes written as steps on a beat grid.");
    s.Expected("an object");
    s.Field("bpm", &Pattern::bpm, Number<double>(1, 999), "beats per minute");
    s.Optional("step", &Pattern::stepBeats, Number<double>(0.001, 64), d.stepBeats, "beats per step");
    s.Optional("at", &Pattern::start, Number<double>(0, 3600), d.start, "start, seconds");
    s.Optional("repeat", &Pattern::repeat,
               IntegerWhere<int>("a whole number from 1 to 1000", "integer 1..1000",
                                 [](long long v) { return v >= 1 && v <= 1000; }),
               d.repeat, "times the steps play");
    s.Optional("pitch", &Pattern::hitPitch, Pitch(), d.hitPitch, "the pitch of \"x\" steps");
    s.Optional("velocity", &Pattern::velocity, Number<float>(0, 1), d.velocity, "level");
    s.Field("steps", &Pattern::steps, AbsentAs(std::move(steps), "a text of steps such as \"C4 - E4 . x\""),
            "note names, \"x\", \"-\" (hold), \".\" (rest), \"|\"");
    // Expansion needs the tempo, step length, repeat count and pitch as well as the text, so it
    // works on the filled Pattern and not while "steps" is being read.
    s.Then(PlaySteps);
    return s;
  }();
  return schema;
}

const ObjectSchema<Layer>& LayerSchema() {
  static const ObjectSchema<Layer> schema = [] {
    const Layer d;
    ObjectSchema<Layer> s("Layer", "One voice of the sound.");
    s.Expected("an object");
    s.Field("wave", &Layer::wave,
            Choice<Waveform>({{"sine", Waveform::Sine},
                              {"square", Waveform::Square},
                              {"saw", Waveform::Saw},
                              {"triangle", Waveform::Triangle},
                              {"noise", Waveform::Noise}}),
            "the oscillator");
    s.Optional("gain", &Layer::gain, Number<float>(0, 4), d.gain, "level");
    s.Optional("duty", &Layer::duty, Number<float>(0.01, 0.99), d.duty, "square waves: the part spent high");
    s.Optional("envelope", &Layer::envelope, EnvelopeSchema().Spec(), d.envelope, "rise and fall of each note");
    s.Optional("sweep", &Layer::sweep, SweepSchema().Spec(), d.sweep, "pitch glide");
    s.Optional("filter", &Layer::filter, FilterSchema().Spec(), d.filter, "filter");
    s.Optional("notes", &Layer::notes, ArrayOf(NoteSchema().Spec(), "a list of notes", "list of Note"), {},
               "the notes");
    // A pattern is read into a local Pattern and only its notes survive, added behind those the
    // layer already holds. The doc pointer stays valid because the pattern schema is a function
    // static.
    s.Custom(FieldDoc{"pattern", "Pattern", "more notes, as steps", &PatternSchema().Doc(), true},
             [](RuleScope& scope, const json* value, Layer& layer) {
               if (value == nullptr) return true;
               Pattern pattern;
               if (!PatternSchema().Read(scope.Reader(), *value, scope.At("pattern"), pattern)) return false;
               layer.notes.insert(layer.notes.end(), pattern.notes.begin(), pattern.notes.end());
               return true;
             });
    s.Check([](RuleScope& scope, Layer& layer) {
      // "Read" here means absent or read without trouble. If either source was written but failed,
      // its own error already explains the empty list, and a second "found none" would mislead. A
      // pattern of rests only, such as ". .", reads well yet gives no notes, so it is reported
      // here.
      const bool notesRead = !scope.Value("notes") || scope.Read("notes");
      const bool patternRead = !scope.Value("pattern") || scope.Read("pattern");
      if (layer.notes.empty() && notesRead && patternRead) {
        scope.ErrorAt("notes", "expected at least one note (from \"notes\" or \"pattern\"), found none");
      }
    });
    return s;
  }();
  return schema;
}

const ObjectSchema<Recipe>& RecipeSchema() {
  static const ObjectSchema<Recipe> schema = [] {
    const Recipe d;
    ObjectSchema<Recipe> s("Recipe", "How one sound is synthesised.");
    s.Expected("an object");
    s.Field("table", &Recipe::table, Choice<SoundTable>({{"effect", SoundTable::Effect}, {"music", SoundTable::Music}}),
            "which volume it plays under");
    // The check takes a long long because the upper limit, 4294967295, doesn't fit a 32-bit int.
    s.Optional("seed", &Recipe::seed,
               IntegerWhere<std::uint32_t>("a whole number from 0 to 4294967295", "integer 0..4294967295",
                                           [](long long v) { return v >= 0 && v <= 4294967295LL; }),
               d.seed, "noise seed");
    s.Optional("gain", &Recipe::gain, Number<float>(0, 4), d.gain, "level");
    // The default of 0 stands for "work it out from the notes". It can't be written out, as the
    // smallest accepted length is 0.001.
    s.Optional("length", &Recipe::length, Number<double>(0.001, 600), d.length,
               "seconds; left out: until the last release ends");
    s.Optional("loop", &Recipe::loop, Flag(), d.loop, "plays again and again");
    s.Check([](RuleScope& scope, Recipe& recipe) {
      // Asks whether "length" was written instead of testing the value for 0, so a length that is
      // present but wrong isn't also called missing.
      if (recipe.loop && !scope.Value("length")) scope.ErrorAt("length", "missing; a loop needs its length in seconds");
    });
    s.Field("layers", &Recipe::layers,
            ArrayOf(LayerSchema().Spec(), "a list of at least one layer", "list of Layer", 1), "the voices");
    return s;
  }();
  return schema;
}

}  // namespace

std::optional<float> NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  // Semitones above C, indexed from 'A'. Octaves change at C, which is why A and B hold the
  // highest values though they come first.
  static constexpr int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = SEMITONE[name[0] - 'A'];
  std::size_t pos = 1;
  // With three characters the middle one must be an accidental, so "A10" is refused. It may carry
  // the note over an octave edge: "Cb4" gets semitone -1 and lands on the same pitch as "B3".
  if (name.size() == 3) {
    if (name[1] == '#') {
      ++semitone;
    } else if (name[1] == 'b') {
      --semitone;
    } else {
      return std::nullopt;
    }
    pos = 2;
  }
  if (name[pos] < '0' || name[pos] > '8') return std::nullopt;
  const int octave = name[pos] - '0';
  // MIDI numbering, with C4 at 60 and A4 at 69. "Bb2" gives 12 * 3 + 10 = 46, which is 23
  // semitones below A4, or about 116.5 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::optional<Recipe> ParseRecipe(std::string_view text, const std::string& file, std::string name,
                                  std::vector<RecipeError>& errors) {
  DataReader reader(file, RecipeStyle());
  Recipe recipe;
  recipe.name = std::move(name);
  if (const auto doc = ParseDataDocument(std::string(text), reader))
    RecipeSchema().Read(reader, *doc, reader.Root(), recipe);
  // Copies each error so its path can be changed and the text moved out. An empty path, which
  // marks the document itself, becomes "/".
  for (DataError e : reader.Errors()) {
    if (e.path.empty()) e.path = "/";
    errors.push_back(std::move(e));
  }
  // Tests this reader's own count and not `errors`, which may already hold problems from other
  // recipes when a caller collects them in one list.
  if (reader.ErrorCount() != 0) return std::nullopt;
  return recipe;
}

std::optional<Recipe> LoadRecipeFile(const std::filesystem::path& file, std::vector<RecipeError>& errors) {
  const std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    errors.push_back(RecipeError{file.string(), "/", "expected a readable file"});
    return std::nullopt;
  }
  // stem() removes the last extension only: "gun_shot.json" gives "gun_shot", and "a.b.json" gives
  // "a.b".
  return ParseRecipe(*text, file.string(), file.stem().string(), errors);
}

}  // namespace synth

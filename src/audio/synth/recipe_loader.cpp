/*
 * Reads the JSON form of a recipe and checks it field by field, collecting problems instead of
 * stopping at the first. LoadRecipeFile passes the text to ParseRecipe, which works down from the
 * document to its layers, and from there to their notes and patterns. One Reader is handed through
 * all of these steps and appends each problem, with its place in the document, to the caller's
 * list. A bad field keeps its default so that reading can go on, and a list that has grown by the
 * end means no recipe is returned. Text that is not a JSON object ends the work at once.
 */
#include "audio/synth/recipe_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace synth {

namespace {

using nlohmann::json;

std::string Found(const json& v) {
  std::string text = v.dump();
  // Keeps an error line short when a whole object stands in the wrong place: 37 characters and
  // three dots make 40, the longest text returned.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Child(const std::string& path, std::string_view key) {
  // The root already ends in a slash, so it gets no second one: "/" and "seed" give "/seed", while
  // "/layers" and "0" give "/layers/0".
  return (path == "/" ? std::string("/") : path + "/") + std::string(key);
}
std::string Child(const std::string& path, std::size_t index) { return Child(path, std::to_string(index)); }

std::string Range(double min, double max) {
  std::ostringstream os;
  os << "a number from " << min << " to " << max;
  return os.str();
}

// Checks single JSON values and records what is wrong with them. The readers below write to `out`
// only when the value is valid, so callers preset it with the default. The file name and the error
// list are held by reference and must outlive the object.
class Reader {
 public:
  Reader(const std::string& file, std::vector<RecipeError>& errors) : file_(file), errors_(errors) {}

  void Fail(const std::string& path, std::string message) {
    errors_.push_back(RecipeError{file_, path, std::move(message)});
  }
  std::size_t ErrorCount() const { return errors_.size(); }

  bool IsObject(const json& v, const std::string& path) {
    if (v.is_object()) return true;
    Fail(path, "expected an object, found " + Found(v));
    return false;
  }

  void KnownKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
    // Without this check a misspelt optional field, such as "relase", would be passed over and its
    // default used with no message.
    for (const auto& [key, value] : obj.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || k == key;
      if (ok) continue;
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      Fail(Child(path, key), "unknown field; expected one of " + list);
    }
  }

  // A number in [min, max]; absent leaves `out` as it is unless required.
  template <class T>
  void Number(const json& obj, const std::string& path, std::string_view key, double min, double max, T& out,
              bool required = false) {
    const std::string at = Child(path, key);
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(at, "missing; expected " + Range(min, max));
      return;
    }
    // The finite test is needed beside the range test, since NaN compares as neither below `min`
    // nor above `max`.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
      Fail(at, "expected " + Range(min, max) + ", found " + Found(*it));
      return;
    }
    out = static_cast<T>(it->get<double>());
  }

  void Integer(const json& obj, const std::string& path, std::string_view key, std::int64_t min, std::int64_t max,
               std::int64_t& out) {
    const std::string at = Child(path, key);
    auto it = obj.find(key);
    if (it == obj.end()) return;
    // A value written as 1.0 is refused, because the parser stores it as floating point. An
    // unsigned value too big for int64 turns negative in the conversion and so falls below `min`,
    // which is 0 or 1 for the callers here.
    if (!it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max) {
      Fail(at, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
                   Found(*it));
      return;
    }
    out = it->get<std::int64_t>();
  }

  void Bool(const json& obj, const std::string& path, std::string_view key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) {
      Fail(Child(path, key), "expected true or false, found " + Found(*it));
      return;
    }
    out = it->get<bool>();
  }

  template <class E>
  void Choice(const json& obj, const std::string& path, std::string_view key,
              std::initializer_list<std::pair<std::string_view, E>> choices, E& out, bool required) {
    const std::string at = Child(path, key);
    std::string list;
    for (const auto& c : choices) list += (list.empty() ? "\"" : ", \"") + std::string(c.first) + "\"";
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(at, "missing; expected one of " + list);
      return;
    }
    // The match is exact, including case. A value that is not text skips the search and ends in
    // the same error as an unknown word.
    if (it->is_string()) {
      for (const auto& c : choices) {
        if (c.first == it->get<std::string>()) {
          out = c.second;
          return;
        }
      }
    }
    Fail(at, "expected one of " + list + ", found " + Found(*it));
  }

  // A pitch: hertz, or a note name.
  void Pitch(const json& v, const std::string& at, float& out) {
    // The limits apply to plain numbers only; a note name is taken at the pitch it stands for, so
    // "C0" passes with about 16.35 Hz.
    if (v.is_number() && v.get<double>() >= 20 && v.get<double>() <= 20000) {
      out = v.get<float>();
      return;
    }
    if (v.is_string()) {
      if (auto f = NoteFrequency(v.get<std::string>())) {
        out = *f;
        return;
      }
    }
    Fail(at, "expected a pitch (hertz from 20 to 20000, or a note name such as \"C4\", \"F#3\", \"Bb2\"), found " +
                 Found(v));
  }

 private:
  const std::string& file_;
  std::vector<RecipeError>& errors_;
};

// Each field is optional by itself: an envelope with only "release" set to 0.2 keeps attack 0.005,
// decay 0.05 and sustain 0.7.
void ReadEnvelope(Reader& r, const json& layer, const std::string& path, Envelope& e) {
  auto it = layer.find("envelope");
  if (it == layer.end()) return;
  const std::string at = Child(path, "envelope");
  if (!r.IsObject(*it, at)) return;
  r.KnownKeys(*it, at, {"attack", "decay", "sustain", "release"});
  r.Number(*it, at, "attack", 0, 10, e.attack);
  r.Number(*it, at, "decay", 0, 10, e.decay);
  r.Number(*it, at, "sustain", 0, 1, e.sustain);
  r.Number(*it, at, "release", 0, 10, e.release);
}

void ReadSweep(Reader& r, const json& layer, const std::string& path, PitchSweep& s) {
  auto it = layer.find("sweep");
  if (it == layer.end()) return;
  const std::string at = Child(path, "sweep");
  if (!r.IsObject(*it, at)) return;
  r.KnownKeys(*it, at, {"semitones", "time"});
  // Both fields are required once a sweep is given, as their defaults of 0 would describe no
  // glide. The lower limit on "time" also keeps it above zero.
  r.Number(*it, at, "semitones", -96, 96, s.semitones, true);
  r.Number(*it, at, "time", 0.001, 60, s.time, true);
}

void ReadFilter(Reader& r, const json& layer, const std::string& path, Filter& f) {
  auto it = layer.find("filter");
  if (it == layer.end()) return;
  const std::string at = Child(path, "filter");
  if (!r.IsObject(*it, at)) return;
  r.KnownKeys(*it, at, {"type", "cutoff"});
  // "none" is not among the words: a layer without a filter leaves the whole object out and keeps
  // FilterType::None.
  r.Choice<FilterType>(*it, at, "type", {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}}, f.type,
                       true);
  r.Number(*it, at, "cutoff", 10, 20000, f.cutoff, true);
}

void ReadNotes(Reader& r, const json& layer, const std::string& path, std::vector<Note>& notes) {
  auto it = layer.find("notes");
  if (it == layer.end()) return;
  const std::string at = Child(path, "notes");
  if (!it->is_array()) {
    r.Fail(at, "expected a list of notes, found " + Found(*it));
    return;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& n = (*it)[i];
    const std::string np = Child(at, i);
    // Skips only this entry, so the problems of the later notes are reported in the same run.
    if (!r.IsObject(n, np)) continue;
    r.KnownKeys(n, np, {"at", "duration", "pitch", "velocity"});
    Note note;
    r.Number(n, np, "at", 0, 3600, note.start);
    r.Number(n, np, "duration", 0.001, 600, note.duration, true);
    r.Number(n, np, "velocity", 0, 1, note.velocity);
    if (auto p = n.find("pitch"); p != n.end()) {
      r.Pitch(*p, Child(np, "pitch"), note.frequency);
    } else {
      r.Fail(Child(np, "pitch"), "missing; expected a pitch (hertz, or a note name such as \"C4\")");
    }
    // Added even when a field was wrong. The recorded error already makes ParseRecipe return
    // nothing, so a half-read note does not reach a caller.
    notes.push_back(note);
  }
}

// Expands a line of step words into notes, appended after those ReadNotes has put in the same
// list. Both fields of a layer can therefore be used together, and the list need not be in order
// of time.
void ReadPattern(Reader& r, const json& layer, const std::string& path, std::vector<Note>& notes) {
  auto it = layer.find("pattern");
  if (it == layer.end()) return;
  const std::string at = Child(path, "pattern");
  if (!r.IsObject(*it, at)) return;
  const json& p = *it;
  r.KnownKeys(p, at, {"bpm", "step", "at", "repeat", "pitch", "velocity", "steps"});
  double bpm = 120;
  double stepBeats = 0.25;
  double start = 0;
  std::int64_t repeat = 1;
  float velocity = 1;
  // The pitch of each "x" step when the pattern names none.
  float hitPitch = 440;
  r.Number(p, at, "bpm", 1, 999, bpm, true);
  r.Number(p, at, "step", 0.001, 64, stepBeats);
  r.Number(p, at, "at", 0, 3600, start);
  r.Integer(p, at, "repeat", 1, 1000, repeat);
  r.Number(p, at, "velocity", 0, 1, velocity);
  if (auto ph = p.find("pitch"); ph != p.end()) r.Pitch(*ph, Child(at, "pitch"), hitPitch);

  std::string text;
  const std::string stepsAt = Child(at, "steps");
  auto s = p.find("steps");
  if (s == p.end()) {
    r.Fail(stepsAt, "missing; expected a text of steps such as \"C4 - E4 . x\"");
    return;
  }
  if (s->is_string()) {
    text = s->get<std::string>();
  } else if (s->is_array() && !s->empty() &&
             std::all_of(s->begin(), s->end(), [](const json& l) { return l.is_string(); })) {
    // The added space keeps the last word of one line apart from the first word of the next.
    for (const json& line : *s) text += line.get<std::string>() + " ";
  } else {
    r.Fail(stepsAt, "expected a text of steps or a list of such texts, found " + Found(*s));
    return;
  }

  // Tokens: note, "x", "-" (hold), "." (rest), "|" (ignored).
  struct Step {
    bool hold = false;
    bool rest = false;
    float frequency = 0;
  };
  std::vector<Step> steps;
  std::istringstream words(text);
  std::string word;
  std::size_t index = 0;
  while (words >> word) {
    // Counted before the bar is skipped, so the number in an error matches the words as written.
    // In "C4 | H4" the bad word is number 3. For a list of lines the count runs on across them.
    ++index;
    if (word == "|") continue;
    if (word == "-") {
      steps.push_back({.hold = true});
    } else if (word == ".") {
      steps.push_back({.rest = true});
    } else if (word == "x") {
      steps.push_back({.frequency = hitPitch});
    } else if (auto f = NoteFrequency(word)) {
      steps.push_back({.frequency = *f});
    } else {
      // A bad word adds no step, but the loop goes on and reports the others too.
      r.Fail(stepsAt, "expected steps of note names, \"x\", \"-\", \".\" or \"|\", found \"" + word + "\" (word " +
                          std::to_string(index) + ")");
    }
  }
  // Reached by an empty text or one of bars only. A text of rests passes here and is caught by
  // ReadLayer, because it produces no notes.
  if (steps.empty()) {
    r.Fail(stepsAt, "expected at least one step, found " + Found(*s));
    return;
  }
  // One beat lasts 60 / bpm seconds: at 120 bpm a step of 0.25 beats is 0.125 s. A refused bpm
  // keeps the preset 120 and an accepted one is at least 1, so the divisor is not zero.
  const double stepSeconds = stepBeats * 60.0 / bpm;
  for (std::int64_t rep = 0; rep < repeat; ++rep) {
    // Starts empty in each repetition, so a hold in first place does not lengthen the last note of
    // the round before.
    Note* current = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& st = steps[i];
      if (st.hold) {
        // A hold after a rest has no note to lengthen and just takes up its time. At 0.125 s a
        // step, "C4 - E4 ." gives C4 at 0 for 0.25 s and E4 at 0.25 for 0.125 s.
        if (current) current->duration += stepSeconds;
        continue;
      }
      current = nullptr;
      if (st.rest) continue;
      // Computed from the step's position and not by adding up steps, so rounding errors do not
      // pile up over many repeats. With four steps of 0.125 s the second round starts 0.5 s after
      // the first.
      const double t = start + (static_cast<double>(rep) * steps.size() + i) * stepSeconds;
      notes.push_back(Note{.start = t, .duration = stepSeconds, .frequency = st.frequency, .velocity = velocity});
      // Taken anew after each push_back, which may move the notes and leave an older pointer
      // dangling.
      current = &notes.back();
    }
  }
}

void ReadLayer(Reader& r, const json& v, const std::string& path, Layer& layer) {
  if (!r.IsObject(v, path)) return;
  r.KnownKeys(v, path, {"wave", "gain", "duty", "envelope", "sweep", "filter", "notes", "pattern"});
  r.Choice<Waveform>(v, path, "wave",
                     {{"sine", Waveform::Sine},
                      {"square", Waveform::Square},
                      {"saw", Waveform::Saw},
                      {"triangle", Waveform::Triangle},
                      {"noise", Waveform::Noise}},
                     layer.wave, true);
  r.Number(v, path, "gain", 0, 4, layer.gain);
  r.Number(v, path, "duty", 0.01, 0.99, layer.duty);
  ReadEnvelope(r, v, path, layer.envelope);
  ReadSweep(r, v, path, layer.sweep);
  ReadFilter(r, v, path, layer.filter);
  // Counted just before the notes are read: a faulty "notes" or "pattern" has its own error and
  // needs no second one about missing notes, while an error in an earlier field does not hide that
  // message.
  const std::size_t before = r.ErrorCount();
  ReadNotes(r, v, path, layer.notes);
  ReadPattern(r, v, path, layer.notes);
  if (layer.notes.empty() && r.ErrorCount() == before) {
    r.Fail(Child(path, "notes"), "expected at least one note (from \"notes\" or \"pattern\"), found none");
  }
}

}  // namespace

std::string RecipeError::ToString() const { return file + " " + path + ": " + message; }

std::optional<float> NoteFrequency(std::string_view name) {
  // Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8. The
  // length test comes first, so the indexing below stays inside the text.
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  static constexpr int SEMITONE[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name[0] < 'A' || name[0] > 'G') return std::nullopt;
  // Semitones above the C of the same octave. An accidental may carry the value past either end,
  // which the sum below absorbs: "Cb4" becomes -1 and lands on B3, "B#4" becomes 12 and lands on
  // C5.
  int semitone = SEMITONE[name[0] - 'A'];
  std::size_t pos = 1;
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
  // MIDI numbering, where C4 is 60 and A4 is 69, tuned to 440 Hz. "A4" gives 12 * 5 + 9 = 69 and
  // so exactly 440; "Bb2" gives 12 * 3 + 10 = 46, which is 23 semitones lower, about 116.5 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::optional<Recipe> ParseRecipe(std::string_view text, const std::string& file, std::string name,
                                  std::vector<RecipeError>& errors) {
  Reader r(file, errors);
  // The caller's list may already hold errors of other files, so success is judged by growth and
  // not by emptiness.
  const std::size_t before = errors.size();
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    // Caught here: the error's text carries the position, and nothing else throws.
    r.Fail("/", std::string("expected valid JSON: ") + e.what());
    return std::nullopt;
  }
  if (!r.IsObject(doc, "/")) return std::nullopt;

  Recipe recipe;
  recipe.name = std::move(name);
  r.KnownKeys(doc, "/", {"table", "seed", "gain", "length", "loop", "layers"});
  r.Choice<SoundTable>(doc, "/", "table", {{"effect", SoundTable::Effect}, {"music", SoundTable::Music}}, recipe.table,
                       true);
  // Read through a 64-bit value because the upper limit does not fit a signed 32-bit one. The
  // range check makes the cast back lossless.
  std::int64_t seed = recipe.seed;
  r.Integer(doc, "/", "seed", 0, 4294967295LL, seed);
  recipe.seed = static_cast<std::uint32_t>(seed);
  r.Number(doc, "/", "gain", 0, 4, recipe.gain);
  // A written length of 0 is refused, so 0 in the recipe means that the field was absent and the
  // length follows from the notes.
  r.Number(doc, "/", "length", 0.001, 600, recipe.length);
  r.Bool(doc, "/", "loop", recipe.loop);
  // Tests for the key and not the value, so a length that is present but out of range is reported
  // once, by Number above.
  if (recipe.loop && !doc.contains("length")) r.Fail("/length", "missing; a loop needs its length in seconds");

  auto layers = doc.find("layers");
  if (layers == doc.end()) {
    r.Fail("/layers", "missing; expected a list of at least one layer");
  } else if (!layers->is_array() || layers->empty()) {
    r.Fail("/layers", "expected a list of at least one layer, found " + Found(*layers));
  } else {
    for (std::size_t i = 0; i < layers->size(); ++i) {
      Layer layer;
      ReadLayer(r, (*layers)[i], Child("/layers", i), layer);
      // Kept even when it has errors; the count below discards the whole recipe.
      recipe.layers.push_back(std::move(layer));
    }
  }
  if (errors.size() != before) return std::nullopt;
  return recipe;
}

std::optional<Recipe> LoadRecipeFile(const std::filesystem::path& file, std::vector<RecipeError>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back(RecipeError{file.string(), "/", "expected a readable file"});
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file leaves an empty text, which the parser refuses, so it is reported as invalid
  // JSON and not as unreadable.
  text << in.rdbuf();
  // The stem drops the folder and the last extension: "sounds/click.json" becomes the sound
  // "click".
  return ParseRecipe(text.str(), file.string(), file.stem().string(), errors);
}

}  // namespace synth

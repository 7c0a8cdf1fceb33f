/*
 * Feeds JSON text to ParseRecipe and checks either the Recipe it returns or the RecipeError list
 * it fills when it returns nothing. The valid cases trace fields, pattern steps and note names
 * through to the numbers a synthesizer would use. The rejected cases run as one parameterised test
 * over a table of small broken recipes, where an error must name the file, the slash-separated
 * path of the field and what was expected there. A last test goes through LoadRecipeFile, which
 * reports an unreadable path in the same error list.
 */
#include "audio/synth/recipe_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace synth;

// Fixes the file and recipe names, because the tests compare them: errors must carry
// "sounds/test.json", and a parsed recipe must be called "test".
std::optional<Recipe> Parse(const std::string& text, std::vector<RecipeError>& errors) {
  return ParseRecipe(text, "sounds/test.json", "test", errors);
}

TEST(RecipeLoader, ReadsEveryFieldOfAValidRecipe) {
  std::vector<RecipeError> errors;
  auto r = Parse(R"({"table": "music", "seed": 9, "gain": 0.5, "length": 2, "loop": true, "layers": [
      {"wave": "square", "gain": 0.7, "duty": 0.25,
       "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.3, "release": 0.4},
       "sweep": {"semitones": -12, "time": 0.1}, "filter": {"type": "highpass", "cutoff": 300},
       "notes": [{"at": 0.5, "duration": 0.25, "pitch": "A4", "velocity": 0.5}, {"duration": 1, "pitch": 100}]}]})",
                 errors);
  // The streamed message is built only when the assertion fails, and it checks for an empty list
  // first so that a rejection without errors does not index into nothing.
  ASSERT_TRUE(r) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(r->name, "test");
  EXPECT_EQ(r->table, SoundTable::Music);
  EXPECT_EQ(r->seed, 9u);
  EXPECT_FLOAT_EQ(r->gain, 0.5f);
  EXPECT_TRUE(r->loop);
  // The stated length wins over the notes: the later one ends at 1 s and its 0.4 s release at 1.4
  // s, so 2.0 can only come from the "length" field.
  EXPECT_DOUBLE_EQ(RecipeLength(*r), 2.0);
  const Layer& l = r->layers.at(0);
  EXPECT_EQ(l.wave, Waveform::Square);
  EXPECT_FLOAT_EQ(l.duty, 0.25f);
  EXPECT_FLOAT_EQ(l.envelope.release, 0.4f);
  EXPECT_FLOAT_EQ(l.sweep.semitones, -12);
  EXPECT_EQ(l.filter.type, FilterType::HighPass);
  ASSERT_EQ(l.notes.size(), 2u);
  EXPECT_DOUBLE_EQ(l.notes[0].start, 0.5);
  // A pitch may be a note name or a plain number: "A4" becomes 440, and the second note's 100 is
  // taken as the frequency itself.
  EXPECT_FLOAT_EQ(l.notes[0].frequency, 440);
  EXPECT_FLOAT_EQ(l.notes[0].velocity, 0.5f);
  // The second note has no "at", so it starts at 0; notes keep the order of the text and are not
  // sorted by start.
  EXPECT_DOUBLE_EQ(l.notes[1].start, 0);
  EXPECT_FLOAT_EQ(l.notes[1].frequency, 100);
}

TEST(RecipeLoader, PatternStepsBecomeTimedNotes) {
  std::vector<RecipeError> errors;
  // 120 bpm, half-beat steps: 0.25 s each.
  auto r = Parse(R"({"table": "effect", "layers": [{"wave": "sine",
      "pattern": {"bpm": 120, "step": 0.5, "at": 1, "repeat": 2, "pitch": 50, "velocity": 0.8,
                  "steps": ["C4 - | E4 .", "x"]}}]})",
                 errors);
  ASSERT_TRUE(r) << (errors.empty() ? "" : errors[0].ToString());
  const auto& n = r->layers[0].notes;
  // Three sounding notes per pass, played twice; holds, bars and rests add no notes of their own.
  ASSERT_EQ(n.size(), 6u);
  struct Expect {
    double start, duration;
    float frequency;
  };
  // The pattern starts at 1 s. C4 takes one step and "-" holds it for another, giving 0.5 s; "|"
  // takes no time; E4 starts at 1.5, and "." rests through 1.75. The second string carries
  // straight on, its "x" sounding the pattern's own pitch of 50 at 2.0. That makes five steps, or
  // 1.25 s, so the repeat begins at 2.25.
  const Expect want[] = {{1.0, 0.5, *NoteFrequency("C4")},  {1.5, 0.25, *NoteFrequency("E4")},  {2.0, 0.25, 50},
                         {2.25, 0.5, *NoteFrequency("C4")}, {2.75, 0.25, *NoteFrequency("E4")}, {3.25, 0.25, 50}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(n[i].start, want[i].start, 1e-9) << i;
    EXPECT_NEAR(n[i].duration, want[i].duration, 1e-9) << i;
    EXPECT_FLOAT_EQ(n[i].frequency, want[i].frequency) << i;
    EXPECT_FLOAT_EQ(n[i].velocity, 0.8f) << i;
  }
}

TEST(RecipeLoader, NoteNamesGiveEqualTemperedPitches) {
  EXPECT_FLOAT_EQ(*NoteFrequency("A4"), 440.0f);
  EXPECT_NEAR(*NoteFrequency("C4"), 261.626f, 0.01f);
  EXPECT_NEAR(*NoteFrequency("F#3"), 184.997f, 0.01f);
  // A flat and the sharp below it are the same pitch, so both spellings must give one frequency.
  EXPECT_FLOAT_EQ(*NoteFrequency("Bb2"), *NoteFrequency("A#2"));
  EXPECT_NEAR(*NoteFrequency("A0"), 27.5f, 0.001f);
  // Rejected in turn: nothing at all, a letter outside the scale, a missing octave, an octave too
  // high, an unknown accidental, a lower-case letter and a two-digit octave.
  for (const char* bad : {"", "H4", "C", "C9", "Cx4", "c4", "C#45"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

// One broken recipe and the error it must produce. The path leads to the offending field with
// array indexes as steps, and "/" stands for the whole document.
struct ErrorCase {
  const char* name;
  const char* json;
  const char* path;
  const char* expectation;  // part of the message
};

// GoogleTest finds this by argument lookup and prints the case name in its output; without it the
// struct would be dumped as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RecipeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RecipeErrors, NameFilePathAndExpectation) {
  const ErrorCase& c = GetParam();
  std::vector<RecipeError> errors;
  EXPECT_FALSE(Parse(c.json, errors));
  ASSERT_FALSE(errors.empty());
  // Path and message must match within the same error. Further errors are tolerated, so a case
  // does not break when its recipe trips a second check.
  bool found = false;
  for (const RecipeError& e : errors) {
    EXPECT_EQ(e.file, "sounds/test.json");
    found = found || (e.path == c.path && e.message.find(c.expectation) != std::string::npos);
  }
  // Lists what was reported, so a failure shows the actual messages beside the wanted one.
  std::string all;
  for (const RecipeError& e : errors) all += e.ToString() + "\n";
  EXPECT_TRUE(found) << "wanted " << c.path << ": ..." << c.expectation << "...\ngot:\n" << all;
  EXPECT_NE(errors[0].ToString().find("sounds/test.json " + errors[0].path + ": "), std::string::npos);
}

// These join string literals at compile time, so the argument of LAYER must itself be a literal.
// NOTE supplies a valid note list, which keeps a missing-notes error out of the cases about other
// fields.
#define LAYER(x) R"({"table": "effect", "layers": [)" x "]}"
#define NOTE R"("notes": [{"duration": 0.1, "pitch": 440}])"

// Fields under test are wrong one at a time. Words in a pattern are counted from 1, so the "o" in
// "C4 o E4" is word 2. A missing required field is reported at the path it would have had, as with
// /layers/0/filter/cutoff. The lambda turns the case names into test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecipeErrors,
    ::testing::Values(
        ErrorCase{"NotJson", R"({"table": "effect",)", "/", "expected valid JSON"},
        ErrorCase{"NotAnObject", R"([1, 2])", "/", "expected an object, found [1,2]"},
        ErrorCase{"MissingTable", R"({"layers": [{"wave": "sine", )" NOTE "}]}", "/table", "missing; expected one of"},
        ErrorCase{"UnknownTable", R"({"table": "sfx", "layers": [{"wave": "sine", )" NOTE "}]}", "/table",
                  "found \"sfx\""},
        ErrorCase{"UnknownWave", LAYER(R"({"wave": "sinus", )" NOTE "}"), "/layers/0/wave",
                  "expected one of \"sine\", \"square\", \"saw\", \"triangle\", \"noise\", found \"sinus\""},
        ErrorCase{"NumberOutOfRange", LAYER(R"({"wave": "sine", "envelope": {"sustain": 1.5}, )" NOTE "}"),
                  "/layers/0/envelope/sustain", "expected a number from 0 to 1, found 1.5"},
        ErrorCase{"NumberOfWrongType", LAYER(R"({"wave": "sine", "gain": "loud", )" NOTE "}"), "/layers/0/gain",
                  "expected a number from 0 to 4, found \"loud\""},
        ErrorCase{"SeedNotWhole", R"({"table": "effect", "seed": 1.5, "layers": [{"wave": "sine", )" NOTE "}]}",
                  "/seed", "expected a whole number"},
        ErrorCase{"UnknownField", LAYER(R"({"wave": "sine", "gian": 1, )" NOTE "}"), "/layers/0/gian",
                  "unknown field; expected one of wave, gain"},
        ErrorCase{"BadPitch", LAYER(R"({"wave": "sine", "notes": [{"duration": 0.1, "pitch": "H9"}]})"),
                  "/layers/0/notes/0/pitch", "expected a pitch"},
        ErrorCase{"MissingDuration", LAYER(R"({"wave": "sine", "notes": [{"pitch": 440}]})"),
                  "/layers/0/notes/0/duration", "missing; expected a number"},
        ErrorCase{"BadPatternStep", LAYER(R"({"wave": "sine", "pattern": {"bpm": 120, "steps": "C4 o E4"}})"),
                  "/layers/0/pattern/steps", "found \"o\" (word 2)"},
        ErrorCase{"LayerWithoutNotes", LAYER(R"({"wave": "sine"})"), "/layers/0/notes", "expected at least one note"},
        ErrorCase{"NoLayers", R"({"table": "effect", "layers": []})", "/layers", "at least one layer"},
        ErrorCase{"LoopWithoutLength", R"({"table": "music", "loop": true, "layers": [{"wave": "sine", )" NOTE "}]}",
                  "/length", "a loop needs its length"},
        ErrorCase{"FilterWithoutCutoff", LAYER(R"({"wave": "sine", "filter": {"type": "lowpass"}, )" NOTE "}"),
                  "/layers/0/filter/cutoff", "missing; expected a number from 10 to 20000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecipeLoader, ReportsEveryProblemNotJustTheFirst) {
  std::vector<RecipeError> errors;
  EXPECT_FALSE(Parse(LAYER(R"({"wave": "sinus", "gain": -1, )" NOTE "}, {\"wave\": \"saw\"}"), errors));
  // The unknown wave and the negative gain in the first layer, plus the second layer's missing
  // notes: parsing goes on after a bad field and after a bad layer.
  EXPECT_EQ(errors.size(), 3u);
}

TEST(RecipeLoader, MissingFileIsAnError) {
  std::vector<RecipeError> errors;
  // The error carries the path exactly as it was passed in, and a file that cannot be read yields
  // this one error with no parse errors after it.
  EXPECT_FALSE(LoadRecipeFile("/nonexistent/dir/nothing.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "/nonexistent/dir/nothing.json");
  EXPECT_EQ(errors[0].message, "expected a readable file");
}

}  // namespace

#pragma once
// Reads sound recipes from JSON and checks every field. Each problem is reported with the file,
// the place in it (a JSON pointer; the whole document is "/") and what was expected there; a
// recipe with any problem is not returned at all, so a typo never plays as a half-right sound.
//
// File form (all times in seconds; unknown fields are errors, so misspellings are caught):
//   {
//     "table": "effect" | "music",                 required
//     "seed": 0..4294967295,                        default 1
//     "gain": 0..4,                                 default 1
//     "length": seconds > 0,                        default: until the last release ends
//     "loop": true | false,                         default false; true needs "length"
//     "layers": [                                   required, at least one
//       { "wave": "sine" | "square" | "saw" | "triangle" | "noise",     required
//         "gain": 0..4, "duty": 0.01..0.99,
//         "envelope": { "attack", "decay", "release": 0..10, "sustain": 0..1 },
//         "sweep": { "semitones": -96..96, "time": 0.001..60 },
//         "filter": { "type": "lowpass" | "highpass", "cutoff": 10..20000 },
//         "notes": [ { "at": >= 0, "duration": 0.001..600, "pitch": hertz or "C4" / "F#3" / "Bb2",
//                      "velocity": 0..1 } ],
//         "pattern": { "bpm": 1..999, "step": beats per step (default 0.25), "at": start,
//                      "repeat": 1..1000, "pitch": the pitch of "x" steps (default "A4"),
//                      "velocity": 0..1,
//                      "steps": "C4 - E4 . x |..." or a list of such texts }
//       } ]                                          a layer needs notes, a pattern or both
//   }
// Pattern steps, separated by blanks: a note name plays that pitch, "x" plays the pattern's
// pitch, "-" holds the previous note one step longer, "." rests, "|" is only for reading.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/synth/recipe.h"
#include "engine/schema/data_error.h"

namespace synth {

// "sounds/gun_shot.json /layers/0/wave: expected one of ..., found \"sinus\"" (the whole document
// is "/").
using RecipeError = DataError;

// `file` is only used to name the source in errors; `name` becomes the recipe's name.
std::optional<Recipe> ParseRecipe(std::string_view text, const std::string& file, std::string name,
                                  std::vector<RecipeError>& errors);
// The name is the file name without its extension; errors name the file as given.
std::optional<Recipe> LoadRecipeFile(const std::filesystem::path& file, std::vector<RecipeError>& errors);

// "A4" is 440 Hz; sharps "#" and flats "b", octaves 0 to 8. Nothing for any other text.
std::optional<float> NoteFrequency(std::string_view name);

}  // namespace synth

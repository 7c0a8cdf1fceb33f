#pragma once
// The game's clips come from recipes: every assets/sounds/*.json file is one sound, named after
// the file, in the table its recipe names. Effects are rendered when loaded (they are short and
// played at once); music is rendered the first time it is asked for. Either way a clip renders
// once and keeps its samples.
#include <filesystem>
#include <memory>

#include "audio/synth/recipe.h"

class AudioClip;
class SoundData;

std::shared_ptr<AudioClip> MakeSynthClip(std::shared_ptr<const synth::Recipe> recipe);

// Adds each recipe of `soundsDir` (in file-name order) to its table. A recipe with problems logs
// each of them as an error (file, place, expectation) and is left out; false when any was, or
// when the folder cannot be read (also logged).
bool LoadSoundTables(const std::filesystem::path& soundsDir, SoundData& effects, SoundData& music);

/*
 * Turns a folder of recipe files into clips, split between the effect and music tables.
 * LoadSoundTables lists and sorts the files, loads each recipe and hands it to MakeSynthClip,
 * whose clip renders through a loader when its samples are wanted. Entries are only appended, so
 * SoundData::Init has to run afterwards.
 */
#include "audio/sound_library.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "audio/audio_clip.h"
#include "audio/sound_data.h"
#include "audio/synth/recipe_loader.h"
#include "audio/synth/synthesizer.h"
#include "engine/log.h"

std::shared_ptr<AudioClip> MakeSynthClip(std::shared_ptr<const synth::Recipe> recipe) {
  const bool preload = recipe->table == synth::SoundTable::Effect;
  // The loader captures the shared pointer by value, so the recipe stays alive until a late render
  // needs it.
  return AudioClip::WithLoader(
      recipe->name, synth::RecipeLength(*recipe),
      [recipe](AudioClip& clip) { clip.CompleteLoad(synth::Render(*recipe)); }, preload);
}

bool LoadSoundTables(const std::filesystem::path& soundsDir, SoundData& effects, SoundData& music) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // increment(ec) reports a failure through ec, where ++ would throw. A folder that fails halfway
  // returns before either table is touched.
  for (std::filesystem::directory_iterator it(soundsDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) {
    engine::Log::Error("audio", "Cannot read the sound recipes in " + soundsDir.string() + ": " + ec.message());
    return false;
  }
  std::sort(files.begin(), files.end());

  bool ok = true;
  for (const auto& file : files) {
    std::vector<synth::RecipeError> errors;
    std::optional<synth::Recipe> recipe = synth::LoadRecipeFile(file, errors);
    if (!recipe) {
      for (const synth::RecipeError& e : errors) engine::Log::Error("audio", e.ToString());
      ok = false;
      continue;
    }
    auto shared = std::make_shared<const synth::Recipe>(std::move(*recipe));
    SoundData& table = shared->table == synth::SoundTable::Music ? music : effects;
    table.soundInfos.push_back(SoundInfo{shared->name, MakeSynthClip(shared)});
  }
  return ok;
}

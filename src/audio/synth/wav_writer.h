#pragma once
// Writes rendered PCM as a 16-bit mono WAV file, for listening to a recipe outside the game.
#include <filesystem>
#include <string>

#include "audio/synth/pcm_buffer.h"

namespace synth {

// False, with the reason in `error`, when the file cannot be written.
bool WriteWav(const PcmBuffer& pcm, const std::filesystem::path& file, std::string& error);

// Loads the recipe file, renders it and writes it as WAV; errors name the recipe's problems or
// the write failure, one per line.
bool RenderRecipeToWav(const std::filesystem::path& recipeFile, const std::filesystem::path& wavFile,
                       std::string& error);

}  // namespace synth

/*
 * Builds a complete WAV image in memory, a 44-byte header followed by 16-bit samples, and writes
 * it to disk in one go. RenderRecipeToWav chains loading, rendering and writing, and stops at the
 * first stage that fails, so a bad recipe leaves the target file untouched.
 */
#include "audio/synth/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "audio/synth/recipe_loader.h"
#include "audio/synth/synthesizer.h"

namespace synth {

namespace {

// Least significant byte first, as WAV requires, whatever the machine's own order: 44100 becomes
// 44 AC 00 00 in hex.
void PutU32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// Copies exactly four characters without the terminator, so a tag must have at least four.
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const PcmBuffer& pcm, const std::filesystem::path& file, std::string& error) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and the size field themselves: 44 header bytes less 8, plus
  // the data.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(pcm.sampleRate));
  // Bytes per second: two for each mono sample.
  PutU32(out, static_cast<std::uint32_t>(pcm.sampleRate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : pcm.samples) {
    // The clamp keeps the scaled value within -32767 to 32767, so the cast to 16 bits cannot wrap.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutU16(out, static_cast<std::uint16_t>(v));
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot open " + file.string() + " for writing";
    return false;
  }
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushing here brings out failures of buffered writes, such as a full disk, which the
  // destructor would swallow.
  if (!f.flush()) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool RenderRecipeToWav(const std::filesystem::path& recipeFile, const std::filesystem::path& wavFile,
                       std::string& error) {
  std::vector<RecipeError> errors;
  std::optional<Recipe> recipe = LoadRecipeFile(recipeFile, errors);
  if (!recipe) {
    error.clear();
    for (const RecipeError& e : errors) error += (error.empty() ? "" : "\n") + e.ToString();
    return false;
  }
  return WriteWav(Render(*recipe), wavFile, error);
}

}  // namespace synth

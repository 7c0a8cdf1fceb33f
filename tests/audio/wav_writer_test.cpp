/*
 * Renders a small square-wave recipe to disk and checks the resulting WAV field by field, then
 * checks that a bad recipe and a path that cannot be opened are both refused with a telling error
 * text. The fixture gives each test its own temporary folder and deletes it afterwards. Files are
 * read back whole, and the little-endian helpers pick header fields out of the bytes at fixed
 * offsets.
 */
#include "audio/synth/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folds from the highest byte down, so 44 AC 00 00 gives 0xAC44 = 44100. Without the unsigned cast
// a byte above 0x7F would sign-extend and overwrite the upper bits. The caller keeps at + 3 inside
// the buffer.
std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint16_t U16(const std::vector<char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

class WavTest : public ::testing::Test {
 protected:
  WavTest()
      : dir(fs::temp_directory_path() /
            ("caboose_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir);
  }
  ~WavTest() override { fs::remove_all(dir); }
  std::vector<char> Read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

TEST_F(WavTest, RecipeRendersToA16BitMonoWavOfItsLength) {
  const fs::path recipe = dir / "beep.json";
  // The unnamed stream closes at the end of the statement, so the recipe is flushed before the
  // renderer opens it.
  std::ofstream(recipe) << R"({"table": "effect", "layers": [{"wave": "square",
      "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
      "notes": [{"duration": 0.5, "pitch": 441}]}]})";
  const fs::path wav = dir / "beep.wav";
  std::string error;
  ASSERT_TRUE(synth::RenderRecipeToWav(recipe, wav, error)) << error;

  const std::vector<char> b = Read(wav);
  const std::uint32_t samples = 22050;
  // 0.5 s at 44100 Hz is 22050 samples of two bytes, 44144 bytes with the header. The check is
  // fatal because the reads below index without bounds checks.
  ASSERT_EQ(b.size(), 44u + samples * 2);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own first 8 bytes: 44144 - 8 = 44136.
  EXPECT_EQ(U32(b, 4), 36u + samples * 2);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1u);  // PCM
  EXPECT_EQ(U16(b, 22), 1u);  // mono
  EXPECT_EQ(U32(b, 24), 44100u);
  EXPECT_EQ(U32(b, 28), 88200u);
  EXPECT_EQ(U16(b, 32), 2u);
  EXPECT_EQ(U16(b, 34), 16u);
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  EXPECT_EQ(U32(b, 40), samples * 2);
  // A full-scale square: the first sample is the top of the 16-bit range.
  EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44)), 32767);
}

TEST_F(WavTest, BadRecipeOrUnwritableFileIsReported) {
  const fs::path recipe = dir / "bad.json";
  std::ofstream(recipe)
      << R"({"table": "effect", "layers": [{"wave": "sinus", "notes": [{"duration": 1, "pitch": 1}]}]})";
  std::string error;
  EXPECT_FALSE(synth::RenderRecipeToWav(recipe, dir / "bad.wav", error));
  // Both faults must appear in one error text, so validation cannot stop at the first.
  EXPECT_NE(error.find("/layers/0/wave"), std::string::npos) << error;
  EXPECT_NE(error.find("/layers/0/notes/0/pitch"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "bad.wav"));

  EXPECT_FALSE(synth::WriteWav(synth::PcmBuffer{}, dir / "no_such_dir" / "x.wav", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace

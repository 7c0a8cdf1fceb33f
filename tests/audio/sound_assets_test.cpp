/*
 * Loads folders of JSON recipes through LoadSoundTables and checks what lands in the effect and
 * music tables. Loading fills soundInfos, and Init then builds the by-name lookup, so the tests
 * call Init before they search by name. The shipped recipes are also judged by their rendered
 * samples for loudness, clipping and length. A temporary folder with one bad recipe shows that
 * failures go to the engine's log while the rest still loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/audio_clip.h"
#include "audio/sound_data.h"
#include "audio/sound_library.h"
#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;

// The engine is declared before the tables, so it is constructed first and outlives them; its log
// is where the tests look for loading errors.
class SoundAssetsTest : public ::testing::Test {
 protected:
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  SoundData effects;
  SoundData music;
};

TEST_F(SoundAssetsTest, ShippedRecipesAllLoadIntoTheirTables) {
  // CABOOSE_SOURCE_DIR must be defined by the build, which lets the test find the assets from
  // whatever directory it runs in.
  ASSERT_TRUE(LoadSoundTables(fs::path(CABOOSE_SOURCE_DIR) / "assets" / "sounds", effects, music));
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
  effects.Init();
  music.Init();
  for (const char* name : {"train_move", "wagon_buy", "wagon_merge", "gun_shot", "cannon_shot", "laser_shot",
                           "flame_burst", "hit", "zombie_die", "boss_die", "ui_click", "win", "lose"}) {
    auto clip = effects.soundCollection2.find(name);
    ASSERT_NE(clip, effects.soundCollection2.end()) << name;
    // Effects are rendered as they load.
    ASSERT_TRUE(clip->second->IsLoaded()) << name;
    const auto& s = clip->second->Data()->samples;
    // The comparison is by magnitude but max_element returns the signed sample, so a deepest
    // trough of -0.8 needs the outer abs to count as a peak of 0.8.
    const float peak =
        std::abs(*std::max_element(s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    // The mix is clamped at full scale, so samples this close to 1 are taken as clipped. Fewer
    // than one in a thousand may be: for a one-second clip of 44100 samples, at most 44.
    const auto clipped = std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) >= 0.999f; });
    EXPECT_GT(peak, 0.1f) << name << " is nearly silent";
    EXPECT_LT(static_cast<double>(clipped), 0.001 * static_cast<double>(s.size())) << name << " clips";
    EXPECT_LT(clip->second->Length(), 3.0) << name;
  }
}

TEST_F(SoundAssetsTest, ThemeIsALoopOfSixteenToThirtySecondsRenderedOnDemand) {
  ASSERT_TRUE(LoadSoundTables(fs::path(CABOOSE_SOURCE_DIR) / "assets" / "sounds", effects, music));
  music.Init();
  std::shared_ptr<AudioClip> theme = music.GetSound("bgm_Theme_Snow");
  ASSERT_TRUE(theme);
  // Unlike the effects, a music clip stays unrendered after Init, yet its length is already known
  // from the recipe.
  EXPECT_EQ(theme->LoadState(), AudioDataLoadState::Unloaded);
  EXPECT_GE(theme->Length(), 16.0);
  EXPECT_LE(theme->Length(), 30.0);
  ASSERT_TRUE(theme->LoadAudioData());
  const auto& s = theme->Data()->samples;
  // The length promised before rendering must agree with the rendered samples to within a
  // millisecond.
  EXPECT_NEAR(theme->Data()->Seconds(), theme->Length(), 1e-3);
  const auto clipped = std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) >= 0.999f; });
  EXPECT_LT(static_cast<double>(clipped), 0.001 * static_cast<double>(s.size()));
  // Sound all the way through: no silent second anywhere in the loop.
  for (std::size_t second = 0; second + 1 < s.size() / 44100; ++second) {
    float peak = 0;
    for (std::size_t i = second * 44100; i < (second + 1) * 44100; ++i) peak = std::max(peak, std::abs(s[i]));
    EXPECT_GT(peak, 0.05f) << "second " << second;
  }
  // Loaded once: the samples are kept.
  const void* before = theme->Data().get();
  theme->LoadAudioData();
  EXPECT_EQ(theme->Data().get(), before);
}

TEST_F(SoundAssetsTest, BadRecipeIsLoggedAndLeftOutTheOthersLoad) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("caboose_sounds_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Each temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before LoadSoundTables reads it.
  std::ofstream(dir / "a_good.json")
      << R"({"table": "effect", "layers": [{"wave": "sine", "notes": [{"duration": 0.1, "pitch": 440}]}]})";
  std::ofstream(dir / "b_bad.json")
      << R"({"table": "effect", "layers": [{"wave": "sinus", "notes": [{"duration": 0.1, "pitch": 440}]}]})";
  std::ofstream(dir / "c_tune.json")
      << R"({"table": "music", "layers": [{"wave": "sine", "notes": [{"duration": 1, "pitch": 440}]}]})";
  std::ofstream(dir / "notes.txt") << "not a recipe";
  // One bad recipe makes the result false even though the good ones were added, so false does not
  // mean the tables are empty.
  EXPECT_FALSE(LoadSoundTables(dir, effects, music));
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "b_bad.json /layers/0/wave: expected one of"));
  ASSERT_EQ(effects.soundInfos.size(), 1u);
  // An entry is named after its file without the extension, and the recipe's "table" field decides
  // which table receives it. The .txt file reaches neither.
  EXPECT_EQ(effects.soundInfos[0].soundType, "a_good");
  ASSERT_EQ(music.soundInfos.size(), 1u);
  EXPECT_EQ(music.soundInfos[0].soundType, "c_tune");
  fs::remove_all(dir);

  // The folder has just been removed, so this call takes the path for a directory that cannot be
  // read.
  EXPECT_FALSE(LoadSoundTables(dir, effects, music));
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "Cannot read the sound recipes in"));
}

TEST(SoundData, FirstEntryOfADuplicatedNameWins) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  SoundData data;
  data.Init();
  EXPECT_TRUE(data.soundCollection2.empty());
  auto first = AudioClip::FromPcm("first", {});
  auto second = AudioClip::FromPcm("second", {});
  // Init walks the list in order and keeps the first "a", so the third entry is dropped and two
  // names remain. Comparing the pointers shows which clip was kept.
  data.soundInfos = {{"a", first}, {"b", second}, {"a", second}};
  data.Init();
  EXPECT_EQ(data.soundCollection2.size(), 2u);
  EXPECT_EQ(data.GetSound("a"), first);
  EXPECT_EQ(data.GetSound("b"), second);
  // An unknown name gives a null pointer and a warning in the log, so callers have to check the
  // result.
  EXPECT_EQ(data.GetSound("zzz"), nullptr);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Warning, "SoundCollection does not have zzz"));
}

}  // namespace

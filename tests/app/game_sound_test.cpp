/*
 * Starts GameSound on a recording output and checks that a clip from the source tree's sound
 * folder plays through it.
 */
#include "app/game_sound.h"

#include <gtest/gtest.h>

#include "audio/null_audio_backend.h"
#include "audio/sound_manager.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"

TEST(GameSound, StartsTheSoundManagerOnTheGivenOutputWithTheShippedClips) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  eng.SetPrefs(engine::PrefsStore::InMemory());
  // A non-owning view, set by the factory below. The backend belongs to whoever takes the returned
  // pointer, so this is valid only while that owner keeps it.
  RecordingAudioBackend* output = nullptr;
  int made = 0;
  app::GameSound sound(std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets/sounds", [&] {
    ++made;
    auto b = std::make_unique<RecordingAudioBackend>();
    output = b.get();
    return b;
  });
  sound.Init();
  SoundManager* sm = SoundManager::ExistingInstance();
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(sm->IsSoundOn()) << "a fresh install follows the configuration's default";
  sm->PlayOneShot("ui_click", 1.0f);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->PlayedEffects(), std::vector<std::string>{"ui_click"});
  EXPECT_FALSE(eng.GetLog().Contains(engine::LogLevel::Error, "sound"));
}

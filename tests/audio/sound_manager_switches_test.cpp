/*
 * Checks the sound, music and vibration switches: where their values come from at start-up, how
 * they are stored, and what they let through. Initialize takes a stored preference first and falls
 * back to its arguments for sound and music. The setters write the preference back as 0 or 1, so a
 * later Initialize sees the last choice. The fixture keeps preferences in memory, so each test
 * starts with none stored.
 */
#include <gtest/gtest.h>

#include <optional>

#include "audio/sound_manager.h"
#include "engine/prefs_store.h"
#include "sound_manager_fixture.h"

namespace {

// An empty optional means the key is absent from the preferences, which is a different case from a
// stored 0.
struct SwitchCase {
  const char* name;
  std::optional<int> storedSound, storedMusic, storedVibration;
  bool configSound, configMusic;
  bool expectSound, expectMusic, expectVibration;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

// SoundManagerTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SoundSwitchesRead : public SoundManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchesRead, InitializeReadsStoredFlagsWithConfigDefaults) {
  const SwitchCase& c = GetParam();
  // Preferences have to be in place before Manager() runs Initialize, and an absent one is left
  // unwritten so that the fallback is used.
  if (c.storedSound) eng.Prefs()->SetInt("sound", *c.storedSound);
  if (c.storedMusic) eng.Prefs()->SetInt("music", *c.storedMusic);
  if (c.storedVibration) eng.Prefs()->SetInt("vibration", *c.storedVibration);
  SoundManager& sm = Manager(c.configSound, c.configMusic);
  EXPECT_EQ(sm.IsSoundOn(), c.expectSound);
  EXPECT_EQ(sm.IsMusicOn(), c.expectMusic);
  EXPECT_EQ(sm.IsVibrationOn(), c.expectVibration);
  // The channels follow the switches.
  EXPECT_EQ(sm.soundSource.Enabled(), c.expectSound);
  EXPECT_EQ(sm.musicSource.Enabled(), c.expectMusic);
}

// Only a stored 1 is on; 0, 2 and -1 all read as off, whatever the configuration says. Vibration
// has no configuration argument and is on when nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundSwitchesRead,
    ::testing::Values(SwitchCase{"AbsentTakesConfigOn", {}, {}, {}, true, true, true, true, true},
                      SwitchCase{"AbsentTakesConfigOff", {}, {}, {}, false, false, false, false, true},
                      SwitchCase{"StoredOneIsOnWhateverConfig", 1, 1, 1, false, false, true, true, true},
                      SwitchCase{"StoredZeroIsOff", 0, 0, 0, true, true, false, false, false},
                      SwitchCase{"StoredTwoIsOff", 2, 2, 2, true, true, false, false, false},
                      SwitchCase{"StoredNegativeIsOff", -1, -1, -1, true, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, SwitchesAreStoredAsFlagsAndReadBack) {
  SoundManager& sm = Manager();
  sm.SetSoundOn(false);
  sm.SetMusicOn(false);
  sm.SetVibrationOn(false);
  // The fallback of -9 is neither flag value, so a key that was never written cannot pass for a
  // stored 0.
  EXPECT_EQ(eng.Prefs()->GetInt("sound", -9), 0);
  EXPECT_EQ(eng.Prefs()->GetInt("music", -9), 0);
  EXPECT_EQ(eng.Prefs()->GetInt("vibration", -9), 0);
  EXPECT_FALSE(sm.soundSource.Enabled());
  EXPECT_FALSE(sm.musicSource.Enabled());

  // Read again at the next start-up, the stored values win over the configuration.
  sm.Initialize(true, true);
  EXPECT_FALSE(sm.IsSoundOn());
  EXPECT_FALSE(sm.IsMusicOn());
  EXPECT_FALSE(sm.IsVibrationOn());

  sm.SetSoundOn(true);
  sm.SetMusicOn(true);
  sm.SetVibrationOn(true);
  EXPECT_EQ(eng.Prefs()->GetInt("sound"), 1);
  EXPECT_EQ(eng.Prefs()->GetInt("music"), 1);
  EXPECT_EQ(eng.Prefs()->GetInt("vibration"), 1);
  // The arguments are the opposite of what was just stored, so switches that stay on can only have
  // come from the preferences.
  sm.Initialize(false, false);
  EXPECT_TRUE(sm.IsSoundOn());
  EXPECT_TRUE(sm.IsMusicOn());
  EXPECT_TRUE(sm.IsVibrationOn());
}

TEST_F(SoundManagerTest, NothingPlaysBeforeInitialize) {
  // Prepare() fills the tables and sets the output but skips Initialize, so silence here is not
  // caused by a missing clip.
  SoundManager& sm = Prepare();
  sm.PlayOneShot("shot", 1);
  sm.PlayOneShot(std::vector<std::string>{"shot"});
  EXPECT_TRUE(out->PlayedEffects().empty());
}

TEST_F(SoundManagerTest, VibrationFollowsItsSwitch) {
  SoundManager& sm = Manager();
  sm.Vibrate();
  sm.SetVibrationOn(false);
  sm.Vibrate();
  int vibrations = 0;
  // The comparison adds 1 for a matching call and 0 otherwise. Only the Vibrate made before the
  // switch went off should be counted.
  for (const AudioCall& c : out->Calls()) vibrations += c.kind == AudioCall::Kind::Vibrate;
  EXPECT_EQ(vibrations, 1);
}

}  // namespace

/*
 * Checks how SoundManager moves between background tracks, frame by frame, against the recording
 * output. A change waits until its clip is loaded, fades the old track down, swaps the clip and
 * fades up to the requested volume. Requests by name made while music is off are kept as a single
 * pending track and start when music is switched on. One-off music interrupts the current track
 * and then either returns to it or runs a callback. Since this happens in routines, tests must
 * step the engine after a request before they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "sound_manager_fixture.h"

namespace {

using Tracks = std::vector<std::string>;

// The change sequence: 0.3 s down to 0.1, the swap, 0.3 s up; a frame or two of slack.
constexpr double CHANGE_TIME = 0.65;

class MusicTest : public SoundManagerTest {
 protected:
  // "theme" playing at full volume.
  SoundManager& WithTheme() {
    // Steps through the whole change so that the theme has settled before a test begins. Clearing
    // the recorded calls afterwards means PlayedMusic() lists only what the test itself starts.
    SoundManager& sm = Manager();
    sm.ChangeBackgroundMusic("theme", 1, false);
    StepFor(CHANGE_TIME);
    EXPECT_EQ(out->MusicClip(), "theme");
    EXPECT_TRUE(out->IsMusicPlaying());
    out->ClearCalls();
    return sm;
  }
};

TEST_F(MusicTest, TrackRequestedWhileMusicIsOffStartsWhenMusicIsSwitchedOn) {
  SoundManager& sm = Manager(/*soundOn=*/true, /*musicOn=*/false);
  sm.ChangeBackgroundMusic("battle", 1, false);
  StepFor(1);
  EXPECT_TRUE(out->PlayedMusic().empty());
  // The name is remembered while nothing plays, even after a second of frames.
  EXPECT_EQ(sm.PendingBackgroundMusic(), "battle");

  sm.SetMusicOn(true);
  // Switching on takes the track out of the pending slot at once and hands it to an ordinary
  // change, so it cannot start a second time.
  EXPECT_TRUE(sm.PendingBackgroundMusic().empty());
  StepFor(CHANGE_TIME);
  EXPECT_EQ(out->PlayedMusic(), Tracks{"battle"});
  EXPECT_TRUE(out->IsMusicPlaying());
  EXPECT_TRUE(out->MusicLoops());
  EXPECT_FLOAT_EQ(out->MusicVolume(), 1.0f);
}

TEST_F(MusicTest, StoredMusicOfTwoKeepsTheLevelTrackPending) {
  // Must be stored before Manager(), because Initialize reads it. Only a stored 1 counts as on, so
  // 2 means off and overrides the configuration.
  eng.Prefs()->SetInt("music", 2);
  SoundManager& sm = Manager(true, /*config music on=*/true);
  sm.ChangeBackgroundMusic("battle", 1, false);
  StepFor(1);
  EXPECT_TRUE(out->PlayedMusic().empty());
  EXPECT_EQ(sm.PendingBackgroundMusic(), "battle");
}

TEST_F(MusicTest, ALaterRequestReplacesThePendingTrack) {
  SoundManager& sm = Manager(true, false);
  sm.ChangeBackgroundMusic("theme", 1, false);
  // There is one pending slot and no queue: "theme" is overwritten and must not play even briefly
  // after switching on.
  sm.ChangeBackgroundMusic("battle", 1, false);
  EXPECT_EQ(sm.PendingBackgroundMusic(), "battle");
  sm.SetMusicOn(true);
  StepFor(CHANGE_TIME);
  EXPECT_EQ(out->PlayedMusic(), Tracks{"battle"});
}

TEST_F(MusicTest, ChangeFadesDownSwapsThenFadesUpToTheVolume) {
  SoundManager& sm = WithTheme();
  sm.ChangeBackgroundMusic("battle", 0.6f, false);
  // The first routine pass sees the clip loaded and starts the fade.
  eng.Step(DT);
  // Volume and clip are recorded for the same frame under the same index, so the volume at the
  // moment of the swap can be looked up.
  std::vector<float> volumes;
  std::vector<std::string> clips;
  for (int i = 0; i < 80; ++i) {
    eng.Step(DT);
    volumes.push_back(out->MusicVolume());
    clips.push_back(out->MusicClip());
  }
  // Down: linear from 1 to 0.1 over 0.3 s while the old track plays on.
  EXPECT_EQ(clips[10], "theme");
  // Index 14 is the fifteenth frame, 0.15 s into the 0.3 s fade. Half of the 0.9 drop is done,
  // which leaves 0.55.
  EXPECT_NEAR(volumes[14], 1.0f - 0.9f * 0.5f, 0.05f);
  // The swap happens at 0.1, and the new track starts there.
  const auto swap = std::find(clips.begin(), clips.end(), "battle") - clips.begin();
  // If "battle" never appeared, find would give 80, one past the last frame; stopping here keeps
  // the indexing below within the vector.
  ASSERT_LT(swap, 80);
  EXPECT_NEAR(static_cast<double>(swap) * DT, 0.3, 0.03);
  EXPECT_NEAR(volumes[static_cast<std::size_t>(swap)], 0.1f, 0.05f);
  // The volume may not rise on any frame before the swap; the small allowance covers float
  // rounding.
  for (long i = 1; i < swap; ++i) EXPECT_LE(volumes[i], volumes[i - 1] + 1e-6f) << "frame " << i;
  // Up: to 0.6 in 0.3 s, then it stays there.
  EXPECT_NEAR(volumes[static_cast<std::size_t>(swap) + 15], 0.1f + 0.5f * 0.5f, 0.06f);
  // The 80 frames cover 0.8 s, more than the two 0.3 s fades, so the last one must sit exactly on
  // the requested volume.
  EXPECT_FLOAT_EQ(volumes.back(), 0.6f);
  EXPECT_EQ(out->PlayedMusic(), Tracks{"battle"});
  EXPECT_TRUE(out->MusicLoops());
}

TEST_F(MusicTest, ClipStillLoadingLeavesTheCurrentTrackPlaying) {
  SoundManager& sm = WithTheme();
  AudioClip* loading = nullptr;
  // The loader only keeps a pointer to the clip, which leaves it in the Loading state until the
  // test calls CompleteLoad.
  auto slow = AudioClip::WithLoader("slow", 5, [&](AudioClip& clip) { loading = &clip; });
  sm.musicData.soundInfos.push_back({"slow", slow});
  // The name lookup is built by Init, so an entry added afterwards cannot be found until Init runs
  // again.
  sm.musicData.Init();

  sm.ChangeBackgroundMusic("slow", 1, false);
  ASSERT_NE(loading, nullptr);  // loading was started
  EXPECT_EQ(slow->LoadState(), AudioDataLoadState::Loading);
  // Two seconds is far longer than a change takes, so the theme still at full volume shows that
  // the fade itself waits for the load.
  StepFor(2);
  EXPECT_EQ(out->MusicClip(), "theme");
  EXPECT_FLOAT_EQ(out->MusicVolume(), 1.0f);
  EXPECT_TRUE(out->IsMusicPlaying());

  synth::PcmBuffer pcm;
  pcm.samples.assign(44100, 0.0f);
  loading->CompleteLoad(std::move(pcm));
  // Two extra frames let the waiting routine notice that the clip has loaded before the fades
  // begin.
  StepFor(CHANGE_TIME + 0.02);
  EXPECT_EQ(out->MusicClip(), "slow");
}

TEST_F(MusicTest, ANewerChangeWinsOverOneStillLoading) {
  SoundManager& sm = WithTheme();
  AudioClip* loading = nullptr;
  auto slow = AudioClip::WithLoader("slow", 5, [&](AudioClip& clip) { loading = &clip; });
  // This form takes the clip itself, so "slow" does not have to be in the music table.
  sm.ChangeBackgroundMusic(slow, 1, false);
  sm.ChangeBackgroundMusic("battle", 1, false);
  StepFor(CHANGE_TIME);
  ASSERT_NE(loading, nullptr);
  // The load finishes after "battle" has taken over. The abandoned change must not wake up and
  // swap "slow" in.
  loading->CompleteLoad(synth::PcmBuffer{.sampleRate = 44100, .samples = std::vector<float>(100, 0.0f)});
  StepFor(CHANGE_TIME);
  EXPECT_EQ(out->PlayedMusic(), Tracks{"battle"});
}

TEST_F(MusicTest, PlayMusicWithoutFollowUpReturnsToThePreviousTrackAtPointThree) {
  SoundManager& sm = WithTheme();
  // The jingle replaces the theme immediately, without a fade or a stepped frame. With no callback
  // given, the manager goes back to the interrupted track when the clip ends.
  sm.PlayMusic("jingle", nullptr);  // 1 s
  EXPECT_EQ(out->MusicClip(), "jingle");
  EXPECT_FALSE(out->MusicLoops());
  StepFor(0.9);
  EXPECT_EQ(out->PlayedMusic(), Tracks{"jingle"});
  // Goes 0.1 s past the jingle's end and then allows a full change back to the theme.
  StepFor(0.2 + CHANGE_TIME);
  EXPECT_EQ(out->PlayedMusic(), (Tracks{"jingle", "theme"}));
  EXPECT_TRUE(out->MusicLoops());
  // The theme returns at a fixed 0.3, not at the volume of 1 it had before the interruption.
  EXPECT_FLOAT_EQ(out->MusicVolume(), 0.3f);
}

TEST_F(MusicTest, PlayMusicRunsItsFollowUpWhenTheClipEnds) {
  SoundManager& sm = WithTheme();
  int finished = 0;
  sm.PlayMusic("jingle", [&] { ++finished; });
  StepFor(0.9);
  EXPECT_EQ(finished, 0);
  StepFor(0.2);
  EXPECT_EQ(finished, 1);
  // The callback takes the place of the automatic return: enough time for a change passes and the
  // theme is not started again.
  StepFor(CHANGE_TIME);
  EXPECT_EQ(out->PlayedMusic(), Tracks{"jingle"});
}

TEST_F(MusicTest, SwitchingMusicOffStopsTrackFadesAndWaits) {
  SoundManager& sm = WithTheme();
  sm.ChangeBackgroundMusic("battle", 1, false);
  sm.IPlaySound(SoundInfor{.timedelay = 0.5f, .audioClip = Clip("late", 0.1)});
  StepFor(0.1);  // in the middle of the fade down
  // At 0.1 s the fade down is a third done and "battle" has not been swapped in. The channel still
  // holds "theme", which is why that track comes back when music is switched on again.
  sm.SetMusicOn(false);
  EXPECT_FALSE(out->IsMusicPlaying());
  StepFor(2);
  EXPECT_FALSE(out->IsMusicPlaying());
  EXPECT_TRUE(out->PlayedMusic().empty());
  // Every waiting routine of the manager went with it.
  EXPECT_TRUE(out->PlayedEffects().empty());

  // Switching back on resumes the channel's track.
  sm.SetMusicOn(true);
  EXPECT_TRUE(out->IsMusicPlaying());
  EXPECT_EQ(out->MusicClip(), "theme");
}

TEST_F(MusicTest, ClipFormDoesNothingWhileMusicIsOff) {
  SoundManager& sm = Manager(true, false);
  // Only a request by name can be kept for later. A clip passed directly, or one-off music, is
  // dropped while music is off and leaves the pending slot empty.
  sm.ChangeBackgroundMusic(Clip("x", 1), 1, false);
  sm.PlayMusic("jingle", nullptr);
  StepFor(1);
  EXPECT_TRUE(out->PlayedMusic().empty());
  EXPECT_TRUE(sm.PendingBackgroundMusic().empty());
}

}  // namespace

/*
 * Drives SoundManager against a recording output and compares the names it was told to play, in
 * order. The fixture fills the clip tables before it initialises the manager, and its clock moves
 * in steps of 0.01 s. A plain one-shot is recorded at once, while repeated, delayed and fading
 * sounds need StepFor to progress, so the checks sit on either side of the expected moments.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "audio/sound_fx_player.h"
#include "audio/sound_manager.h"
#include "sound_manager_fixture.h"

namespace {

using Effects = std::vector<std::string>;

TEST_F(SoundManagerTest, PlayOneShotSetsTheChannelVolumeAndPlaysAtThatScale) {
  SoundManager& sm = Manager();
  sm.PlayOneShot("shot", 0.5f);
  ASSERT_EQ(out->PlayedEffects(), Effects{"shot"});
  EXPECT_FLOAT_EQ(sm.soundSource.Volume(), 0.5f);
  // The channel volume times the play's scale.
  EXPECT_FLOAT_EQ(out->Calls().back().volume, 0.25f);
}

TEST_F(SoundManagerTest, WithSoundOffNoNamedEffectPlays) {
  SoundManager& sm = Manager(/*soundOn=*/false);
  sm.PlayOneShot("shot", 1);
  sm.PlayManyShot("shot", 3, 1);
  sm.PlayOneShot(std::vector<std::string>{"shot", "boom"});
  sm.PlayOneShotEffect("shot", 1);
  // Three 0.1 s shots would be over well within this second, so a repeat that starts late would
  // show up too.
  StepFor(1);
  EXPECT_TRUE(out->PlayedEffects().empty());

  sm.SetSoundOn(true);
  // The list then holds this one shot, which also proves that the requests made while sound was
  // off were dropped, not queued.
  sm.PlayOneShot("shot", 1);
  EXPECT_EQ(out->PlayedEffects(), Effects{"shot"});
}

TEST_F(SoundManagerTest, SwitchingSoundOffSilencesWhatIsSounding) {
  SoundManager& sm = Manager();
  sm.PlayOneShot("boom", 1);
  // No frame has been stepped, so the 0.25 s clip is still sounding when the switch goes off.
  EXPECT_TRUE(sm.soundSource.IsPlaying());
  sm.SetSoundOn(false);
  EXPECT_FALSE(out->IsEffectPlaying());
}

TEST_F(SoundManagerTest, MissingNameLogsAndPlaysNothing) {
  SoundManager& sm = Manager();
  sm.PlayOneShot("nope", 1);
  EXPECT_TRUE(Warned("SoundCollection does not have nope"));
  sm.ChangeBackgroundMusic("no_track", 1, true);
  EXPECT_TRUE(Warned("SoundCollection does not have no_track"));
  StepFor(1);
  EXPECT_TRUE(out->PlayedEffects().empty());
  EXPECT_TRUE(out->PlayedMusic().empty());
}

TEST_F(SoundManagerTest, RandomListPlaysOneOfItsNamesEachTime) {
  SoundManager& sm = Manager();
  // With even picks, 40 draws would all give the same name about once in 2^39 runs.
  for (int i = 0; i < 40; ++i) sm.PlayOneShot(0.8f, std::vector<std::string>{"shot", "boom"});
  const Effects played = out->PlayedEffects();
  ASSERT_EQ(played.size(), 40u);
  // Both names come up: the pick is not stuck on one end of the list.
  EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), (std::set<std::string>{"shot", "boom"}));
  EXPECT_FLOAT_EQ(sm.soundSource.Volume(), 0.8f);

  // Without clearing, the 40 earlier plays would hide whether the empty list plays anything.
  out->ClearCalls();
  sm.PlayOneShot(std::vector<std::string>{});
  EXPECT_TRUE(out->PlayedEffects().empty());
}

TEST_F(SoundManagerTest, PlayManyShotPlaysBackToBackByTheClipLength) {
  SoundManager& sm = Manager();
  // Starts fall at about 0, 0.25 and 0.5 s, so the checks at 0.2, 0.3 and 0.55 s see one, two and
  // three plays.
  sm.PlayManyShot("boom", 3, 1);  // 0.25 s clip
  EXPECT_EQ(out->PlayedEffects().size(), 1u);
  StepFor(0.2);
  EXPECT_EQ(out->PlayedEffects().size(), 1u);
  StepFor(0.1);  // 0.3 s
  EXPECT_EQ(out->PlayedEffects().size(), 2u);
  StepFor(0.25);  // 0.55 s
  EXPECT_EQ(out->PlayedEffects().size(), 3u);
  StepFor(1);
  EXPECT_EQ(out->PlayedEffects().size(), 3u);
}

TEST_F(SoundManagerTest, PlayOneShotEffectSkipsNamesInTheUsePool) {
  SoundManager& sm = Manager();
  sm.soundUsePool = {"boom"};
  sm.PlayOneShotEffect("boom", 1);
  sm.PlayOneShotEffect("shot", 0.6f);
  EXPECT_EQ(out->PlayedEffects(), Effects{"shot"});
  EXPECT_FLOAT_EQ(sm.soundSource.Volume(), 0.6f);
}

TEST_F(SoundManagerTest, DelayedClipPlaysAfterItsScaledDelay) {
  SoundManager& sm = Manager();
  // The delay counts game time: at speed 2 each 0.01 s step adds 0.02 s, so 1 s is over after
  // about 50 steps.
  eng.GetTimeScale().SetTesterSpeed(2);
  sm.IPlaySound(SoundInfor{.timedelay = 1.0f, .audioClip = Clip("late", 0.1)});
  StepFor(0.45);  // 0.9 s of game time
  EXPECT_TRUE(out->PlayedEffects().empty());
  StepFor(0.1);  // 1.1 s of game time
  EXPECT_EQ(out->PlayedEffects(), Effects{"late"});
}

TEST_F(SoundManagerTest, DelayedClipStaysSilentWithSoundOff) {
  SoundManager& sm = Manager(/*soundOn=*/false);
  sm.IPlaySound(SoundInfor{.timedelay = 0.1f, .audioClip = Clip("late", 0.1)});
  StepFor(0.5);
  EXPECT_TRUE(out->PlayedEffects().empty());
}

TEST_F(SoundManagerTest, EffectFadeOutWaitsThenFallsAtItsRate) {
  SoundManager& sm = Manager();
  sm.soundSource.SetVolume(1);
  sm.IeSoundEffect();
  StepFor(0.75);
  EXPECT_FLOAT_EQ(sm.soundSource.Volume(), 1.0f);
  StepFor(1.05);  // 1.8 s: about 1 s of fading
  // A drop of 0.35 in about 1 s puts the start of the fade near 0.8 s. The remaining 0.65 needs
  // under 2 s more, so the last 3 s also show that the volume stops at zero.
  EXPECT_NEAR(sm.soundSource.Volume(), 0.65f, 0.02f);
  StepFor(3);
  EXPECT_FLOAT_EQ(sm.soundSource.Volume(), 0.0f);
}

TEST_F(SoundManagerTest, PlayersPlayTheirAuthoredSounds) {
  SoundManager& sm = Manager();
  engine::GameObject& go = eng.CreateGameObject("button");
  auto* fx = go.AddComponent<SoundFxPlayer>();
  fx->soundType = "shot";
  fx->volumeScale = 0.7f;
  fx->PlayOneShot();
  // The first of these two plays starts at once and the second after the 0.1 s clip, inside the
  // 0.15 s stepped; with the one-shot before them that makes three.
  fx->PlayManyShot(2);
  StepFor(0.15);
  EXPECT_EQ(out->PlayedEffects(), (Effects{"shot", "shot", "shot"}));
  EXPECT_FLOAT_EQ(sm.soundSource.Volume(), 0.7f);

  auto* music = go.AddComponent<MusicPlayer>();
  music->musicType = "jingle";
  music->PlayMusic();
  EXPECT_EQ(out->PlayedMusic(), std::vector<std::string>{"jingle"});
  EXPECT_FALSE(out->MusicLoops());
}

}  // namespace

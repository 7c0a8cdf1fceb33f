/*
 * Steps animators frame by frame and checks their states, parameters, clip times and events. The
 * usual path is to set a parameter or call Play, run eng.Step, then read the state name, the
 * normalized time or the journal `j` of fired events. Normalized time is the fraction of the clip
 * played and goes on past 1. The numbers rest on the fixture's zombie: Idle and Attack play in 1
 * s, Move in 0.8 s and Die in 0.5 s, with the attack's DealDamage event at 0.4.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.h"

using ::testing::ElementsAre;
using namespace engine;

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  Animator& a = MakeZombie();
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a.GetFloat("AttackSpeed"), 1.f);
  EXPECT_FALSE(a.GetBool("Move"));
  EXPECT_EQ(a.GetInteger("DieType"), 0);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  Animator& a = MakeZombie();
  a.SetTrigger("Die");
  // GetBool also reads a trigger, which stays set until a transition uses it or it is reset.
  EXPECT_TRUE(a.GetBool("Die"));
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  EXPECT_FALSE(a.GetBool("Die")) << "taking the transition clears the trigger";
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  // Two frames of 0.1 s in a 0.5 s clip give 0.4; a restart in the second frame would leave 0.2.
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.4f) << "the death is not restarted: no trigger is left";
}

TEST_F(AnimatorTest, UntakenTriggerWaitsUntilATransitionUsesItOrItIsReset) {
  auto desc = ZombieDesc();
  desc.parameters.push_back({"Jump", AnimatorParameterType::Trigger});
  desc.states.push_back({"Jump", "zombie_idle"});
  // This transition leaves from Move alone, so the trigger set in Idle below has nothing to fire
  // there.
  desc.transitions.push_back({.from = "Move", .to = "Jump", .conditions = {{"Jump", AnimatorConditionMode::If}}});
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  a.SetTrigger("Jump");
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_TRUE(a.GetBool("Jump")) << "no transition from Idle uses it";
  a.SetBool("Move", true);
  // The step that enters Move does not go on to Jump, although the trigger is already set; that
  // takes the next step.
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Move");
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Jump");
  EXPECT_FALSE(a.GetBool("Jump"));

  a.Play("Move");
  a.SetTrigger("Jump");
  // Move still has its outgoing transition to Jump, so withdrawing the trigger is what keeps the
  // state in place.
  a.ResetTrigger("Jump");
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Move");
}

TEST_F(AnimatorTest, BoolSetInUpdateMovesTheStateInTheSameFrame) {
  Animator& a = MakeZombie();
  struct Walker : Component {
    Animator* a = nullptr;
    bool move = false;
    // Runs before the animator evaluates its transitions in the same frame, so the new value takes
    // effect without a frame of delay.
    void Update() override { a->SetBool("Move", move); }
  };
  auto* w = a.GetGameObject().AddComponent<Walker>();
  // The pointer is null after AddComponent and must be set before the first Step, because Update
  // uses it unchecked.
  w->a = &a;
  w->move = true;
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Move");
  EXPECT_NEAR(a.NormalizedTime(), 0.1f / 0.8f, 1e-5f) << "the new state plays the whole frame";
  w->move = false;
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnStateUnlessAllowed) {
  auto desc = ZombieDesc();
  desc.parameters.push_back({"Dead", AnimatorParameterType::Bool});
  // Goes in front of the fixture's own transitions and does not ask for self-restart, which is the
  // case under test.
  desc.transitions.insert(desc.transitions.begin(),
                          {.fromAnyState = true, .to = "Die", .conditions = {{"Dead", AnimatorConditionMode::If}}});
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  a.SetBool("Dead", true);
  eng.Step(0.1f);
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.4f) << "a bool that stays true would restart it every frame";

  // Dead is still true here, but its transition may not re-enter Die, which leaves the Idle
  // trigger free to be taken.
  a.SetTrigger("Idle");  // that transition may restart Idle
  eng.Step(0.1f);
  // Must come before the next step; otherwise the any-state transition would take Idle straight
  // back to Die.
  a.SetBool("Dead", false);
  eng.Step(0.2f);
  a.SetTrigger("Idle");
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  // The restart leaves just the last frame's 0.1. Playing on would have given 0.1 + 0.2 + 0.1 =
  // 0.4.
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.1f);
}

TEST_F(AnimatorTest, ExitTimeLeavesAStateWhenItsClipEnds) {
  auto desc = ZombieDesc();
  // Has no conditions, so reaching the end of the clip is enough to leave the state.
  desc.transitions.push_back({.from = "Die", .to = "Idle", .hasExitTime = true, .exitTime = 1.f});
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  a.Play("Die");
  eng.Step(0.3f);
  eng.Step(0.15f);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  // The clip lasts 0.5 s, so the frames reach 0.6, 0.9 and 1.1. The exit is judged on the time
  // reached before a frame plays: the frame that passes 1 still ends in Die, and the following one
  // leaves.
  eng.Step(0.1f);  // reaches 1.1 of the clip
  EXPECT_EQ(a.CurrentStateName(), "Die");
  EXPECT_GT(a.NormalizedTime(), 1.f) << "a finished one-shot clip reports more than 1";
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, IntConditionsCompareAsIntegers) {
  auto desc = ZombieDesc();
  desc.states.push_back({"DieB", "zombie_die"});
  // Comes before the fixture's own Die transition, so the narrower match gets the first chance.
  // With DieType 1 the Equals condition fails and the same trigger leads to the plain Die state.
  desc.transitions.insert(desc.transitions.begin(),
                          {.fromAnyState = true,
                           .to = "DieB",
                           .conditions = {{"Die", AnimatorConditionMode::If}, {"DieType", AnimatorConditionMode::Equals, 2}}});
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  a.SetInteger("DieType", 1);
  a.SetTrigger("Die");
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Die");
  a.Play("Idle");
  a.SetInteger("DieType", 2);
  // Set again because the transition into Die used up the earlier trigger.
  a.SetTrigger("Die");
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "DieB");
}

TEST_F(AnimatorTest, HitEventFiresOncePerPlayAcrossFramesAndLoopWraps) {
  Animator& a = MakeZombie();
  Listen(a, "DealDamage");
  PlayAttack(a);
  for (int i = 0; i < 3; ++i) eng.Step(0.1f);  // 0.3 s
  EXPECT_EQ(Count("DealDamage"), 0);
  // An event lying exactly on the end of a frame belongs to that frame, and the next frame must
  // not fire it again.
  eng.Step(0.1f);  // 0.4 s: exactly on the hit frame
  EXPECT_EQ(Count("DealDamage"), 1);
  for (int i = 0; i < 5; ++i) eng.Step(0.1f);  // 0.9 s
  EXPECT_EQ(Count("DealDamage"), 1);
  for (int i = 0; i < 5; ++i) eng.Step(0.1f);  // 1.4 s: the second loop's hit
  EXPECT_EQ(Count("DealDamage"), 2);
}

TEST_F(AnimatorTest, BigFrameFiresEveryPassedEventInOrder) {
  auto desc = ZombieDesc();
  // clips[2] is the attack clip, the one PlayAttack runs.
  desc.clips[2].events = {{0.6f, "B"}, {0.2f, "A"}};  // authored out of order
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  Listen(a, "A");
  Listen(a, "B");
  PlayAttack(a);
  a.SetFloat("AttackSpeed", 10.f);  // one 0.25 s frame plays 2.5 loops
  eng.Step(0.25f);
  // The frame covers 0 to 2.5 loops, so A falls at 0.2, 1.2 and 2.2 and B at 0.6 and 1.6. They
  // fire by time, not in the order they were listed, and the B at 2.6 is not reached.
  EXPECT_THAT(j, ElementsAre("A", "B", "A", "B", "A"));
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 2.5f);
}

TEST_F(AnimatorTest, EventIsNotRepeatedWhenTheStateIsReenteredPastIt) {
  Animator& a = MakeZombie();
  Listen(a, "DealDamage");
  PlayAttack(a);
  eng.Step(0.3f);
  eng.Step(0.2f);  // 0.5: fired
  ASSERT_EQ(Count("DealDamage"), 1);
  // Enters the clip beyond the event at 0.4; events before the entry point are skipped, not caught
  // up on.
  a.Play("Attack", 0.6f);
  eng.Step(0.3f);  // 0.6 -> 0.9
  EXPECT_EQ(Count("DealDamage"), 1);
  PlayAttack(a);
  // A fresh play starts its count anew: 0.3 is still short of the hit, and the next frame reaches
  // 0.5.
  eng.Step(0.3f);
  EXPECT_EQ(Count("DealDamage"), 1);
  eng.Step(0.2f);  // the new play reaches its hit frame
  EXPECT_EQ(Count("DealDamage"), 2);
}

TEST_F(AnimatorTest, EventsAtTheStartAndEndOfAClipFireOncePerPlay) {
  auto desc = ZombieDesc();
  desc.clips[2].events = {{0.f, "Begin"}};
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  Listen(a, "Begin");
  Listen(a, "Dead");
  PlayAttack(a);
  // A frame of zero length right after entry, followed by real ones: together they may report the
  // event at time 0 just once.
  eng.Step(0.f);
  eng.Step(0.3f);
  eng.Step(0.3f);
  EXPECT_EQ(Count("Begin"), 1) << "the entry moment counts once";
  eng.Step(0.3f);
  eng.Step(0.3f);  // 1.2: the second loop begins
  EXPECT_EQ(Count("Begin"), 2);

  a.Play("Die");  // one-shot, event on its last moment
  // Runs 1.5 s over a clip of 0.5 s. A looping clip would reach its end three times, but a
  // one-shot passes it once and stays there.
  for (int i = 0; i < 5; ++i) eng.Step(0.3f);
  EXPECT_EQ(Count("Dead"), 1);
}

TEST_F(AnimatorTest, AttackSpeedParameterScalesTheAttackState) {
  Animator& a = MakeZombie();
  Listen(a, "DealDamage");
  a.SetFloat("AttackSpeed", 2.f);
  PlayAttack(a);
  // At speed 2 this frame reaches 0.38, just short of the hit at 0.4; the next 0.02 s bring it to
  // 0.42.
  eng.Step(0.19f);
  EXPECT_EQ(Count("DealDamage"), 0);
  eng.Step(0.02f);
  EXPECT_EQ(Count("DealDamage"), 1);
  a.SetSpeed(0.5f);  // the animator's own speed multiplies too
  eng.Step(0.2f);
  // The parameter's 2 times the animator's 0.5 is 1, so 0.2 s add exactly 0.2.
  EXPECT_NEAR(a.NormalizedTime(), 0.42f + 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, TimeScaleStopsAnimatorsUnlessTheyRunOnUnscaledTime) {
  Animator& scaled = MakeZombie("a");
  Animator& unscaled = MakeZombie("b");
  unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  const auto freeze = eng.GetTimeScale().Freeze("test");
  eng.Step(0.25f);
  // Both animators see the same 0.25 s frame. The frozen scale turns it into nothing for the
  // first, while the second plays a quarter of its 1 s Idle clip.
  EXPECT_FLOAT_EQ(scaled.NormalizedTime(), 0.f);
  EXPECT_FLOAT_EQ(unscaled.NormalizedTime(), 0.25f);
}

// Writes "name:event" into a journal it shares with the test, so one list shows which receiver got
// which event and in what order.
class HitReceiver : public Component, public AnimationEventReceiver {
 public:
  explicit HitReceiver(std::vector<std::string>& j, std::string name) : j_(j), name_(std::move(name)) {}
  void OnAnimationEvent(const AnimationEvent& e) override { j_.push_back(name_ + ":" + e.name); }

 private:
  // Held by reference, so the journal must outlive the component.
  std::vector<std::string>& j_;
  std::string name_;
};

TEST_F(AnimatorTest, EventsReachEnabledReceiversOnTheAnimatorsObjectOnly) {
  Animator& a = MakeZombie();
  a.GetGameObject().AddComponent<HitReceiver>(j, "model");
  a.GetGameObject().AddComponent<HitReceiver>(j, "off")->SetEnabled(false);
  // Enabled but on another object; it shares the journal, so a stray delivery would be seen.
  eng.CreateGameObject("other").AddComponent<HitReceiver>(j, "other");
  PlayAttack(a);
  eng.Step(0.25f);
  // Passes the hit at 0.4 once. Events reach the enabled receiver even though no listener was
  // added by name, and that counts as received.
  eng.Step(0.25f);
  EXPECT_THAT(j, ElementsAre("model:DealDamage"));
  EXPECT_FALSE(eng.GetLog().Contains(LogLevel::Warning, "no receiver"));
}

TEST_F(AnimatorTest, EventWithoutReceiverIsReported) {
  Animator& a = MakeZombie();
  a.SetBool("Move", true);
  // Plays a quarter of the 0.8 s Move clip, far enough to pass its Step event, for which nothing
  // has been registered.
  eng.Step(0.2f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Animation event \"Step\" of \"zombie\" has no receiver"));
}

TEST_F(AnimatorTest, HandlerThatChangesTheStateEndsTheStepsRemainingEvents) {
  auto desc = ZombieDesc();
  // Both events lie within the single 0.33 s frame below, so B is already due when the handler of
  // A runs.
  desc.clips[2].events = {{0.2f, "A"}, {0.3f, "B"}};
  auto& go = eng.CreateGameObject("z");
  Animator& a = *go.AddComponent<Animator>(AnimatorController::Create(desc));
  a.AddEventListener("A", [&] {
    j.push_back("A");
    a.Play("Idle");
  });
  Listen(a, "B");
  PlayAttack(a);
  eng.Step(0.33f);
  // B belonged to the play that the handler ended, so it must not fire once Idle has taken over.
  EXPECT_THAT(j, ElementsAre("A"));
  EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, HandlerMayDeactivateOrUnloadItsOwnObject) {
  Animator& a = MakeZombie();
  a.AddEventListener("DealDamage", [&] { a.GetGameObject().SetActive(false); });
  Scene& scene = eng.CreateScene("map");
  auto& b = eng.CreateGameObject("b", &scene);
  Animator& doomed = *b.AddComponent<Animator>(AnimatorController::Create(ZombieDesc()));
  // Destroys the animator's own scene from inside its event, while the engine is still stepping
  // animators.
  doomed.AddEventListener("DealDamage", [&] { eng.UnloadScene(scene); });
  PlayAttack(a);
  PlayAttack(doomed);
  eng.Step(0.3f);
  eng.Step(0.3f);
  EXPECT_FALSE(a.GetGameObject().ActiveSelf());
  // Looks the object up by name, because `b` and `doomed` may refer to destroyed objects by now.
  // The first animator is merely inactive and can still be read directly.
  EXPECT_EQ(eng.Find("b"), nullptr);
  eng.Step(0.3f);  // nothing left dangling in the step list
}

TEST_F(AnimatorTest, ReenablingRestartsFromTheDefaultsUnlessKeptOnDisable) {
  Animator& a = MakeZombie();
  a.SetBool("Move", true);
  eng.Step(0.1f);
  ASSERT_EQ(a.CurrentStateName(), "Move");
  a.GetGameObject().SetActive(false);
  a.GetGameObject().SetActive(true);
  // Read without a step in between: switching the object off and on resets the state and the
  // parameters by itself.
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_FALSE(a.GetBool("Move"));

  a.SetKeepStateOnDisable(true);
  a.SetBool("Move", true);
  eng.Step(0.1f);
  a.GetGameObject().SetActive(false);
  // This frame passes while the object is inactive. Had it counted, the time below would be 0.25
  // instead of 0.125.
  eng.Step(0.1f);
  a.GetGameObject().SetActive(true);
  EXPECT_EQ(a.CurrentStateName(), "Move");
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.1f / 0.8f) << "no time passes while disabled";
}

TEST_F(AnimatorTest, BadCallsAreReportedAndChangeNothing) {
  Animator& a = MakeZombie();
  a.SetFloat("Speed", 2.f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Animator parameter does not exist: \"Speed\""));
  // An unknown float parameter reads as 0 after the refused write, so the 2 was not stored
  // anywhere.
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.f);
  a.SetTrigger("Move");
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "is a bool: cannot set trigger"));
  EXPECT_FALSE(a.GetBool("Move"));
  a.SetFloat("AttackSpeed", std::nanf(""));
  // A NaN is dropped and the earlier value of 1 kept; the negative speed below is treated the same
  // way.
  EXPECT_FLOAT_EQ(a.GetFloat("AttackSpeed"), 1.f);
  a.SetSpeed(-1.f);
  EXPECT_FLOAT_EQ(a.Speed(), 1.f);
  a.Play("Fly");
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Animator state does not exist: \"Fly\""));
  EXPECT_EQ(a.CurrentStateName(), "Idle");

  // An animator without a controller must accept calls, answer with empty values and get through a
  // step.
  auto& bare = *eng.CreateGameObject("bare").AddComponent<Animator>();
  bare.SetBool("Move", true);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Animator has no controller"));
  EXPECT_EQ(bare.CurrentStateName(), "");
  EXPECT_TRUE(bare.GetCurrentAnimatorClipInfo().empty());
  eng.Step(0.1f);
}

TEST_F(AnimatorTest, HashedNamesReachTheSameParametersAndStates) {
  Animator& a = MakeZombie();
  // Hashing needs no animator instance, so a hash can be computed once and kept in a constant for
  // use with different animators.
  static const int MOVE = Animator::StringToHash("Move");
  a.SetBool(MOVE, true);
  EXPECT_TRUE(a.GetBool("Move"));
  a.Play(Animator::StringToHash("Attack"), 0.5f);
  EXPECT_EQ(a.CurrentStateName(), "Attack");
  a.SetBool(Animator::StringToHash("Nope"), true);
  // The call carries just the number, so the message shows it after a # where the name versions
  // print quoted text.
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "Animator parameter does not exist: #"));
}

TEST_F(AnimatorTest, StateAndClipInfoDescribeTheCurrentPlay) {
  Animator& a = MakeZombie();
  PlayAttack(a);
  eng.Step(0.25f);
  const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Attack"));
  EXPECT_EQ(info.nameHash, Animator::StringToHash("Attack"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(info.length, 1.f);
  EXPECT_TRUE(info.loop);
  const auto clips = a.GetCurrentAnimatorClipInfo();
  ASSERT_EQ(clips.size(), 1u);
  // The state is called Attack, but the clip it plays has a name of its own; clip info reports the
  // latter.
  EXPECT_EQ(clips[0].clip->name, "Zombie_Atk_01");
}

TEST(AnimatorAttackClip, FirstClipWhoseLowerCaseNameHasAtkOrAttack) {
  struct Case {
    std::vector<std::string> names;
    const char* expected;  // null: none
  };
  // List order decides, not how close the match is: Zombie_ATK_02 wins over the later "attack".
  // Near misses such as "Atack" and "at_k" contain neither word, and an empty list gives null.
  const Case cases[] = {
      {{"Idle", "Zombie_ATK_02", "attack"}, "Zombie_ATK_02"},
      {{"walk", "Boss_HeavyAttack", "hit_atk"}, "Boss_HeavyAttack"},
      {{"idle", "walk", "die"}, nullptr},
      {{"Atack", "at_k"}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<AnimationClip> clips;
    for (const auto& n : c.names) clips.push_back({n, 0.7f, false, {}});
    const AnimationClip* found = FindAttackClip(clips);
    if (c.expected) {
      ASSERT_NE(found, nullptr) << c.expected;
      EXPECT_EQ(found->name, c.expected);
    } else {
      // The check for an empty list guards the message, since names[0] must not be read when there
      // are no names.
      EXPECT_EQ(found, nullptr) << (c.names.empty() ? "" : c.names[0]);
    }
  }
}

TEST_F(AnimatorTest, AnimatorFindsItsAttackClipWithItsLength) {
  Animator& a = MakeZombie();
  ASSERT_EQ(a.AnimationClips().size(), 4u);
  const AnimationClip* clip = a.FindAttackClip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Zombie_Atk_01");
  EXPECT_FLOAT_EQ(clip->length, 1.f);
  // Without a controller there are no clips to search, so the answer is null.
  EXPECT_EQ(eng.CreateGameObject("bare").AddComponent<Animator>()->FindAttackClip(), nullptr);
}

// The Firebase and Facebook trackers' mappings: what each service receives for every form of call, the parameter
// list's errors, Facebook's wait for its SDK and its hiding of the game.
#include <gtest/gtest.h>

#include "services/tracking/facebook_tracker.h"
#include "services/tracking/firebase_tracker.h"
#include "services/tracking/tracking_fixture.h"

namespace {

using namespace tracking_test;
using engine::LogLevel;
using Dictionary = IFacebookSdk::AppEventParameters;

TEST_F(TrackingTest, FirebaseSendsTypedPairsAsTextsIntegersAndDoubles) {
  FirebaseTracker firebase(sink);
  firebase.TrackEvent("enter_game");
  firebase.TrackEvent("merge_wagon", "level", "3");
  firebase.TrackEvent("rate_app", "rate_app_stars", -1);
  // 2.5 is exact as a float and as a double, so the widened value can be compared without a
  // tolerance.
  firebase.TrackEvent("e", "a", "x", "b", 2.5f);
  firebase.TrackEvent("e3", "a", "x", "b", "y", "c", 7);
  ASSERT_EQ(sink.records.size(), 5u);
  EXPECT_TRUE(sink.records[0].params.empty());
  EXPECT_EQ(sink.records[1].params, (Params{{"level", "3"}}));
  EXPECT_EQ(sink.records[2].params, (Params{{"rate_app_stars", -1}}));
  EXPECT_TRUE(sink.records[2].params[0].second.IsInteger());
  EXPECT_EQ(sink.records[3].params, (Params{{"a", "x"}, {"b", 2.5}}));
  EXPECT_TRUE(sink.records[3].params[1].second.IsDouble());
  EXPECT_EQ(sink.records[4].params, (Params{{"a", "x"}, {"b", "y"}, {"c", 7}}));
  for (const auto& r : sink.records) {
    EXPECT_EQ(r.tracker, "firebase");
    EXPECT_EQ(r.type, "event");
  }
}

// Each row gives the list passed in, the parameters that must arrive and the errors that must be
// logged. A list alternates names and values.
TEST_F(TrackingTest, FirebaseParameterListKeepsGoodPairsAndNamesEveryBadOne) {
  struct Case {
    const char* name;
    ParameterList list;
    Params sent;
    std::vector<std::string> errors;
  };
  // A list of one element counts as no parameters and is no error, whereas a name left over after
  // a full pair is reported. In the last row the empty value prints as nothing, hence the two
  // spaces in its message, and the flag prints as True; the good pair after them is still sent.
  const std::vector<Case> cases = {
      {"empty", {}, {}, {}},
      {"one element (equip_pet)", {std::string("Bot")}, {}, {}},
      {"name without value",
       {std::string("a"), std::string("x"), std::string("b")},
       {{"a", "x"}},
       {"LogEvent: Event e _ parameter b miss value"}},
      {"every kind it carries",
       {std::string("s"), std::string("t"), std::string("i"), std::int32_t{3}, std::string("l"),
        std::int64_t{5'000'000'000}, std::string("f"), 0.5f, std::string("d"), 0.0125},
       {{"s", "t"}, {"i", 3}, {"l", std::int64_t{5'000'000'000}}, {"f", 0.5}, {"d", 0.0125}},
       {}},
      {"nothing and a flag",
       {std::string("n"), std::monostate{}, std::string("b"), true, std::string("ok"), 1},
       {{"ok", 1}},
       {"Firebase Fail to convert  to String, long or double",
        "Firebase Fail to convert True to String, long or double"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sink of its own and a cleared log keep the counts of one row out of the next.
    RecordingSink s;
    eng.GetLog().ClearRecords();
    FirebaseTracker(s).TrackEvent("e", c.list);
    ASSERT_EQ(s.records.size(), 1u) << "the event is sent whatever its parameters";
    EXPECT_EQ(s.records[0].params, c.sent);
    // The count and the search work together: the search finds each expected message, and the
    // count rules out further ones.
    EXPECT_EQ(Errors(), c.errors.size());
    for (const std::string& e : c.errors) EXPECT_TRUE(Logged(LogLevel::Error, e)) << e;
  }
}

TEST_F(TrackingTest, FirebaseUserPropertiesScreensAndLevels) {
  FirebaseTracker firebase(sink);
  firebase.TrackUserProperty("wagon_max", "12");
  firebase.TrackScreen("Shop");
  firebase.TrackLevelStart(4);
  // The level travels as text and the play time as an integer, which is why 4 is expected in
  // quotes below and 93 is not.
  firebase.TrackLevelCompleted(4, 93);
  firebase.TrackLevelFail(5, 20);
  ASSERT_EQ(sink.records.size(), 5u);
  EXPECT_EQ(sink.records[0].type, "user_property");
  // The property's own name is the record's name; its value goes under the fixed parameter name
  // "value".
  EXPECT_EQ(sink.records[0].params, (Params{{"value", "12"}}));
  EXPECT_EQ(sink.records[1].name, "screen_view");
  EXPECT_EQ(sink.records[1].params, (Params{{"screen_name", "Shop"}}));
  EXPECT_EQ(sink.records[2].params, (Params{{"level", "4"}}));
  EXPECT_EQ(sink.records[3].name, "finish_level");
  EXPECT_EQ(sink.records[3].params, (Params{{"level", "4"}, {"play_time", 93}}));
  EXPECT_EQ(sink.records[4].name, "fail_level");
}

TEST_F(TrackingTest, FacebookBoxesIntegersAs32BitsAndTheFloatAsAFloat) {
  // Has to be set before Init, or the tracker would start the SDK and hold the events back instead
  // of sending them at once.
  facebook.initialized = true;
  FacebookTracker fb(facebook, eng);
  fb.Init();
  EXPECT_EQ(facebook.activations, 1);
  EXPECT_EQ(facebook.inits, 0) << "an SDK already up is only activated";
  fb.TrackEvent("roll_in_event_lucky_roll");
  fb.TrackEvent("e", "a", 1, "b", 2);
  fb.TrackEvent("f", "a", "x", "b", 0.1f);
  fb.TrackEvent("equip_pet", ParameterList{std::string("Bot")});
  fb.TrackEvent("l", ParameterList{std::string("v"), 0.0125, std::string("n"), std::int64_t{7}, std::string("c")});
  fb.TrackUserProperty("wagon_max", "10");
  fb.TrackScreen("Shop");
  fb.TrackLevelCompleted(3, 60);
  // Eight calls follow Init, and two of them, the user property and the screen, have no
  // counterpart here.
  ASSERT_EQ(facebook.events.size(), 6u) << "user properties and screens send nothing";
  EXPECT_FALSE(facebook.events[0].parameters) << "no parameter: no dictionary";
  // The comparison includes the held type, so an integer boxed as 64 bits would fail even with the
  // same value.
  EXPECT_EQ(*facebook.events[1].parameters, (Dictionary{{"a", std::int32_t{1}}, {"b", std::int32_t{2}}}));
  EXPECT_EQ(*facebook.events[2].parameters, (Dictionary{{"a", std::string("x")}, {"b", 0.1f}}));
  EXPECT_FALSE(facebook.events[3].parameters) << "a one-element list is sent without parameters";
  // The list form keeps the double and the 64-bit integer as they are. The name without a value at
  // its end is dropped and logged, and the pairs before it still go out.
  EXPECT_EQ(*facebook.events[4].parameters, (Dictionary{{"v", 0.0125}, {"n", std::int64_t{7}}}));
  EXPECT_TRUE(Logged(LogLevel::Error, "LogEvent: Event l _ parameter c miss value"));
  EXPECT_EQ(facebook.events[5].name, "finish_level");
  EXPECT_EQ(*facebook.events[5].parameters, (Dictionary{{"level", std::string("3")}})) << "no play time";
}

TEST_F(TrackingTest, FacebookWaitsThreeSecondsOnceForAnSdkNotReady) {
  FacebookTracker fb(facebook, eng);
  fb.Init();
  ASSERT_EQ(facebook.inits, 1);
  fb.TrackEvent("click_fight_boss", "level", "1-2");
  // The two steps stop at 2.9 and 3.1 seconds, leaving a margin on both sides of the limit so that
  // rounding in the frame times cannot decide the test.
  StepSeconds(2.9);
  EXPECT_TRUE(facebook.events.empty());
  EXPECT_EQ(fb.WaitingTasks(), 1u);
  // Sent once the wait is over, ready or not, and only once.
  StepSeconds(0.2);
  // The SDK still reports that it is not initialised here, so a slow start delays an event but
  // does not lose it.
  ASSERT_EQ(facebook.events.size(), 1u);
  EXPECT_EQ(*facebook.events[0].parameters, (Dictionary{{"level", std::string("1-2")}}));
  StepSeconds(5);
  EXPECT_EQ(facebook.events.size(), 1u);

  // Once ready, at once.
  facebook.initialized = true;
  // The fake never calls back by itself. The flag is raised first because the tracker looks at it
  // in the callback to tell success from failure.
  facebook.onInit();
  EXPECT_EQ(facebook.activations, 1);
  fb.TrackEvent("enter_game");
  // No time is stepped after the call, so the event cannot have gone through the waiting list.
  EXPECT_EQ(facebook.events.size(), 2u);
}

TEST_F(TrackingTest, FacebookTasksStillWaitingAreSentWhenTheTrackerEnds) {
  {
    FacebookTracker fb(facebook, eng);
    // Init was not called and the SDK is not up, so both events wait. No engine time passes in the
    // block, which leaves the tracker's end as the only thing that can send them.
    fb.TrackEvent("a");
    fb.TrackEvent("b", "k", 1);
    EXPECT_TRUE(facebook.events.empty());
  }
  ASSERT_EQ(facebook.events.size(), 2u);
  EXPECT_EQ(facebook.events[0].name, "a");
  EXPECT_EQ(facebook.events[1].name, "b");
}

TEST_F(TrackingTest, AFailedFacebookStartIsOnlyLogged) {
  FacebookTracker fb(facebook, eng);
  fb.Init();
  // The callback arrives while the SDK still says it is not initialised, which is what the tracker
  // takes for a failed start.
  facebook.onInit();
  EXPECT_TRUE(Logged(LogLevel::Error, "Failed to Initialize the Facebook SDK"));
  EXPECT_EQ(facebook.activations, 0);
}

// Setting the scale to 1 on show would end a tutorial's freeze and double speed with it.
TEST_F(TrackingTest, HidingTheGameFreezesItWithoutTouchingOtherFreezesOrTheSpeed) {
  FacebookTracker fb(facebook, eng);
  fb.Init();
  // Calling an empty std::function throws, so the test stops here if the tracker registered no
  // callback.
  ASSERT_TRUE(facebook.onHide);
  engine::TimeScale& scale = eng.GetTimeScale();
  ASSERT_TRUE(scale.SetGameSpeed(2));

  // The argument is true when the game is shown and false when it is hidden. Hiding twice and
  // showing once must give the speed back, so the tracker may hold only one freeze at a time.
  facebook.onHide(false);
  facebook.onHide(false);
  EXPECT_FLOAT_EQ(scale.Value(), 0);
  facebook.onHide(true);
  EXPECT_FLOAT_EQ(scale.Value(), 2) << "double speed survives";

  // Two freezes now overlap. Showing the game may end only the tracker's own, and the speed
  // returns to 2 when the tutorial releases the other.
  auto tutorial = scale.Freeze("Tutorial");
  facebook.onHide(false);
  facebook.onHide(true);
  EXPECT_TRUE(scale.Frozen()) << "the tutorial's freeze is not lifted by the SDK";
  tutorial.Release();
  EXPECT_FLOAT_EQ(scale.Value(), 2);
}

}  // namespace

/*
 * Feeds state machine assets to FsmLoader and checks the machine or the error messages that come
 * back. Good assets must yield a machine whose states, actions and conditions are bound through
 * the registry; bad ones must yield no machine and a list of errors, each giving the file, the
 * path inside the JSON and what was expected. Most tests parse text built in place by Machine,
 * while LoadWalker and the missing-file test go through LoadFile. The fixture has already
 * registered the walker's action and condition names, so other names count as unknown.
 */
#include "core/fsm/fsm_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fsm_test_support.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace fsm_test;

namespace {

class FsmLoaderTest : public FsmTest {};

// A valid machine whose state objects are spliced into each bad case.
std::string Machine(const std::string& states, const std::string& initial = R"("initialState": "Walk")") {
  return "{" + initial + R"(, "states": [)" + states + "]}";
}
const std::string WALK = R"({"name": "Walk", "enterActions": ["StartWalk"]})";

// The text should hold one problem only, since the test demands exactly one error. A second slip,
// such as an unregistered action name, would fail the case for the wrong reason.
struct BadCase {
  const char* kind;
  std::string text;
  const char* error;  // the one error expected, in full
};

}  // namespace

TEST_F(FsmLoaderTest, LoadsTheExampleMachineAndBindsItsActionsAndConditions) {
  auto machine = LoadWalker();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->Name(), "walker");
  ASSERT_EQ(machine->States().size(), 2u);
  const FsmState* walk = machine->FindState("Walk");
  const FsmState* hit = machine->FindState("Hit");
  ASSERT_TRUE(walk && hit);
  EXPECT_EQ(machine->InitialState(), walk);
  EXPECT_FALSE(walk->UseCustomUpdateTime());
  EXPECT_TRUE(hit->UseCustomUpdateTime());
  EXPECT_FLOAT_EQ(hit->CustomUpdateTime(), 0.5f);
  EXPECT_EQ(walk->EnterActions().size(), 1u);
  EXPECT_EQ(walk->ExitActions().size(), 1u);
  EXPECT_EQ(walk->UpdateActions().size(), 1u);
  EXPECT_EQ(walk->FixUpdateActions().size(), 1u);
  // Transitions returns a pointer that may be null, so it is asserted before use.
  const auto* transitions = machine->Transitions(*walk);
  ASSERT_NE(transitions, nullptr);
  ASSERT_EQ(transitions->size(), 1u);
  EXPECT_NE(transitions->front().condition, nullptr);
  EXPECT_EQ(transitions->front().trueState, hit);
  // The example gives no false state, so an answer of false leaves the choice to later transitions
  // or keeps the machine in Walk.
  EXPECT_EQ(transitions->front().falseState, nullptr);
}

// Comparing the shared pointers compares object addresses. Within one load a name is turned into
// an object once, so an action that keeps data of its own shares it between every list entry using
// that name.
TEST_F(FsmLoaderTest, SameNameGivesOneSharedActionObject) {
  auto result = FsmLoader::Parse(
      Machine(R"({"name": "Walk", "enterActions": ["Step"], "updateActions": ["Step", "Step"]})"), "fsm/x.json",
      registry);
  ASSERT_TRUE(result.Ok());
  const FsmState* walk = result.machine->FindState("Walk");
  EXPECT_EQ(walk->EnterActions()[0], walk->UpdateActions()[0]);
  EXPECT_EQ(walk->UpdateActions()[0], walk->UpdateActions()[1]);
}

TEST_F(FsmLoaderTest, NameDefaultsToTheFileStem) {
  // Machine(WALK) has no name key at its top level, so the name is taken from the path:
  // "fsm/zombie.json" loses its folder and extension and gives "zombie".
  auto result = FsmLoader::Parse(Machine(WALK), "fsm/zombie.json", registry);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.machine->Name(), "zombie");
}

TEST_F(FsmLoaderTest, RejectsEachKindOfMalformedAssetNamingFilePathAndExpectation) {
  // Paths count from zero: in the unknown-condition row the faulty transition belongs to the third
  // state, hence /states/2/transitions/0. A missing key is reported at the path where it should
  // have been, such as /states/1/name. A transition without a usable target is reported at the
  // transition itself, because either key could fix it. Unknown-key messages list the allowed keys
  // in a fixed order, so adding a key to the format means changing these texts.
  const BadCase cases[] = {
      {"not JSON", R"({"states": [)", "fsm/bad.json: invalid JSON: "},
      {"top level not an object", R"([])", "fsm/bad.json: (root): expected an object"},
      {"unknown top-level key", R"({"initialState": "Walk", "state": [], "states": [)" + WALK + "]}",
       "fsm/bad.json: /state: unknown key (expected one of name, initialState, states)"},
      {"repeated key", R"({"initialState": "Walk", "states": [{"name": "Run", "name": "Walk"}]})",
       "fsm/bad.json: /states/0/name: repeated key (each key may appear once)"},
      {"machine name not a string", R"({"name": 3, "initialState": "Walk", "states": [)" + WALK + "]}",
       "fsm/bad.json: /name: expected a non-empty string"},
      {"states missing", R"({"initialState": "Walk"})", "fsm/bad.json: /states: missing (expected an array of states)"},
      {"states not an array", R"({"initialState": "Walk", "states": {}})",
       "fsm/bad.json: /states: expected an array of states"},
      {"no states", R"({"initialState": "Walk", "states": []})", "fsm/bad.json: /states: expected at least one state"},
      {"state not an object", Machine(WALK + R"(, "Run")"), "fsm/bad.json: /states/1: expected an object"},
      {"state without a name", Machine(WALK + R"(, {"enterActions": []})"),
       "fsm/bad.json: /states/1/name: missing (expected the state's name)"},
      {"state name empty", Machine(WALK + R"(, {"name": ""})"), "fsm/bad.json: /states/1/name: expected a non-empty string"},
      {"duplicate state name", Machine(WALK + ", " + WALK),
       "fsm/bad.json: /states/1/name: duplicate state name \"Walk\" (first at /states/0/name)"},
      {"unknown state key", Machine(R"({"name": "Walk", "enterAction": ["StartWalk"]})"),
       "fsm/bad.json: /states/0/enterAction: unknown key (expected one of name, useCustomUpdateTime, customUpdateTime, "
       "enterActions, exitActions, fixUpdateActions, updateActions, transitions)"},
      {"flag not a boolean", Machine(R"({"name": "Walk", "useCustomUpdateTime": "yes"})"),
       "fsm/bad.json: /states/0/useCustomUpdateTime: expected true or false"},
      {"negative update time", Machine(R"({"name": "Walk", "customUpdateTime": -0.5})"),
       "fsm/bad.json: /states/0/customUpdateTime: expected a number of seconds, 0 or more"},
      {"action list not an array", Machine(R"({"name": "Walk", "exitActions": "StopWalk"})"),
       "fsm/bad.json: /states/0/exitActions: expected an array of action names"},
      {"action not a name", Machine(R"({"name": "Walk", "updateActions": ["Step", null]})"),
       "fsm/bad.json: /states/0/updateActions/1: expected an action name"},
      {"unknown action", Machine(R"({"name": "Walk", "fixUpdateActions": ["Push", "Jump"]})"),
       "fsm/bad.json: /states/0/fixUpdateActions/1: unknown action \"Jump\""},
      {"transitions not an array", Machine(R"({"name": "Walk", "transitions": {}})"),
       "fsm/bad.json: /states/0/transitions: expected an array of transitions"},
      {"transition not an object", Machine(R"({"name": "Walk", "transitions": ["Hit"]})"),
       "fsm/bad.json: /states/0/transitions/0: expected an object"},
      {"unknown transition key", Machine(R"({"name": "Walk", "transitions": [{"condition": "SeesWall", "trueState": "Walk", "to": "Walk"}]})"),
       "fsm/bad.json: /states/0/transitions/0/to: unknown key (expected one of condition, trueState, falseState)"},
      {"condition missing", Machine(R"({"name": "Walk", "transitions": [{"trueState": "Walk"}]})"),
       "fsm/bad.json: /states/0/transitions/0/condition: missing (expected a condition name)"},
      {"condition not a name", Machine(R"({"name": "Walk", "transitions": [{"condition": true, "trueState": "Walk"}]})"),
       "fsm/bad.json: /states/0/transitions/0/condition: expected a condition name"},
      {"unknown condition",
       Machine(WALK + R"(, {"name": "Run"}, {"name": "Hit", "transitions": [{"condition": "DetectBarrier", "trueState": "Walk"}]})"),
       "fsm/bad.json: /states/2/transitions/0/condition: unknown condition \"DetectBarrier\""},
      {"target not a name", Machine(R"({"name": "Walk", "transitions": [{"condition": "SeesWall", "falseState": 1}]})"),
       "fsm/bad.json: /states/0/transitions/0/falseState: expected a state name or null"},
      {"unknown target state", Machine(R"({"name": "Walk", "transitions": [{"condition": "SeesWall", "trueState": "Fly"}]})"),
       "fsm/bad.json: /states/0/transitions/0/trueState: unknown state \"Fly\""},
      {"transition going nowhere",
       Machine(R"({"name": "Walk", "transitions": [{"condition": "SeesWall", "trueState": null}]})"),
       "fsm/bad.json: /states/0/transitions/0: expected a trueState or a falseState"},
      {"initial state missing", Machine(WALK, R"("name": "walker")"),
       "fsm/bad.json: /initialState: missing (expected the name of the initial state)"},
      {"initial state not a name", Machine(WALK, R"("initialState": ["Walk"])"),
       "fsm/bad.json: /initialState: expected a state name"},
      {"unknown initial state", Machine(WALK, R"("initialState": "Run")"),
       "fsm/bad.json: /initialState: unknown state \"Run\""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.text);
    // Cleared so the log check at the end of the loop cannot be met by an earlier case's message.
    eng.GetLog().ClearRecords();
    FsmLoadResult result = FsmLoader::Parse(c.text, "fsm/bad.json", registry);
    EXPECT_EQ(result.machine, nullptr);
    // Asserted rather than expected because the lines below index errors[0]. A failure here ends
    // the whole test, so later cases are not run; the trace names the case that stopped it.
    ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.errors);
    // The text after "invalid JSON: " comes from the JSON parser, so only the prefix and the
    // position are compared. All other messages must match in full.
    if (std::string(c.kind) == "not JSON") {
      EXPECT_THAT(result.errors[0], HasSubstr(c.error));
      EXPECT_THAT(result.errors[0], HasSubstr("line 1"));
    } else {
      EXPECT_EQ(result.errors[0], c.error);
    }
    // Errors must reach the log as well as the result, with identical wording.
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, result.errors[0]));
  }
}

// Loading goes on after a problem, so one run can list them all. Errors follow the states in
// order, and within the transition the unknown condition does not hide the unknown target. The
// initialState error comes last although Machine writes that key first: a state name can only be
// judged once the states are known. Run is reported twice because it is used in two places.
TEST_F(FsmLoaderTest, ReportsEveryProblemOfAnAssetAndBuildsNothing) {
  auto result = FsmLoader::Parse(
      Machine(R"({"name": "Walk", "enterActions": ["Jump"], "transitions": [{"condition": "Fly", "trueState": "Run"}]})",
              R"("initialState": "Run")"),
      "fsm/bad.json", registry);
  EXPECT_EQ(result.machine, nullptr);
  EXPECT_THAT(result.errors, ElementsAre("fsm/bad.json: /states/0/enterActions/0: unknown action \"Jump\"",
                                         "fsm/bad.json: /states/0/transitions/0/condition: unknown condition \"Fly\"",
                                         "fsm/bad.json: /states/0/transitions/0/trueState: unknown state \"Run\"",
                                         "fsm/bad.json: /initialState: unknown state \"Run\""));
}

TEST_F(FsmLoaderTest, MissingFileIsReportedByItsName) {
  // The file is opened by its full path, but messages use the third argument, which keeps them the
  // same on every machine.
  auto result = FsmLoader::LoadFile(std::string(CABOOSE_SOURCE_DIR) + "/tests/core/fsm/data/none.json", registry,
                                    "fsm/none.json");
  EXPECT_EQ(result.machine, nullptr);
  EXPECT_THAT(result.errors, ElementsAre("fsm/none.json: cannot be read (missing or unreadable file)"));
}

TEST_F(FsmLoaderTest, RegistryKeepsTheFirstFactoryOfAName) {
  // The fixture's constructor has already registered Step, so this call is the second one: it
  // returns false and logs an error instead of replacing the first factory.
  EXPECT_FALSE(registry.RegisterAction("Step", [] { return std::make_shared<RecordAction>("other"); }));
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "action \"Step\" is registered twice"));
}

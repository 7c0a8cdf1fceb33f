/*
 * Checks how animator controllers are built from a description in code, from parsed JSON and from
 * a file, and that a bad source yields null plus an error in the engine's log. The refusal tests
 * are tables: each case spoils a fresh copy of a sound source in one place and names the text the
 * log must then hold. The log is shared by the whole test, so the loops clear it before each case;
 * otherwise an earlier case's error could satisfy a later one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "anim_fixture.h"

using namespace engine;
using M = AnimatorConditionMode;

class AnimatorControllerTest : public EngineTest {};

TEST_F(AnimatorControllerTest, SoundDescriptionIsAcceptedWithoutComplaint) {
  auto c = AnimatorController::Create(ZombieDesc());
  ASSERT_TRUE(c);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning) + eng.GetLog().Count(LogLevel::Error), 0u);
  // The description sets no defaultState, and Idle is its first state.
  EXPECT_EQ(c->States()[c->DefaultState()].name, "Idle");
  // The any-state transitions, to Die and to Idle, are kept apart from the states' own lists.
  // Idle's own list therefore holds just the two that start there, to Move and to Attack.
  EXPECT_EQ(c->AnyStateTransitions().size(), 2u);
  EXPECT_EQ(c->States()[c->FindState("Idle")].transitions.size(), 2u);
  // The index is the authored position: Move is 0, Attack 1 and AttackSpeed 2. A name that is not
  // found gives -1.
  EXPECT_EQ(c->FindParameter("AttackSpeed"), 2);
  EXPECT_EQ(c->FindParameter("attackspeed"), -1) << "names are case-sensitive";
}

TEST_F(AnimatorControllerTest, FaultyDescriptionIsRefusedWholeWithItsFaultNamed) {
  // The fault is a part of the expected error text, and spoil brings that fault into an otherwise
  // sound description. The indices used by the lambdas are positions in ZombieDesc.
  struct Case {
    const char* fault;
    std::function<void(AnimatorControllerDesc&)> spoil;
  };
  const Case cases[] = {
      {"state \"Idle\" plays unknown clip \"nope\"", [](auto& d) { d.states[0].clip = "nope"; }},
      {"state \"Idle\" is defined twice", [](auto& d) { d.states[1].name = "Idle"; }},
      {"parameter \"Move\" is defined twice", [](auto& d) { d.parameters[1].name = "Move"; }},
      {"clip \"zombie_die\" is defined twice", [](auto& d) { d.clips[0].name = "zombie_die"; }},
      {"leads to an unknown state", [](auto& d) { d.transitions[2].to = "Run"; }},
      {"leaves an unknown state", [](auto& d) { d.transitions[2].from = "Run"; }},
      {"tests unknown parameter \"Walk\"", [](auto& d) { d.transitions[2].conditions[0].parameter = "Walk"; }},
      {"tests bool parameter \"Move\" with a comparison that does not fit its type",
       [](auto& d) { d.transitions[2].conditions[0].mode = M::Greater; }},
      {"tests float parameter \"AttackSpeed\" with a comparison that does not fit its type",
       [](auto& d) { d.transitions[2].conditions = {{"AttackSpeed", M::Equals, 1}}; }},
      {"neither a condition nor an exit time", [](auto& d) { d.transitions[2].conditions.clear(); }},
      {"has event \"DealDamage\" outside the clip", [](auto& d) { d.clips[2].events[0].time = 1.5f; }},
      {"clip \"zombie_idle\" has a length that is not a number >= 0", [](auto& d) { d.clips[0].length = -1; }},
      {"takes its speed from \"Move\", which is not a float parameter",
       [](auto& d) { d.states[2].speedParameter = "Move"; }},
      {"state \"Move\" has a speed that is not a number >= 0", [](auto& d) { d.states[1].speed = -2; }},
      {"default state \"Run\" does not exist", [](auto& d) { d.defaultState = "Run"; }},
      {"it has no state", [](auto& d) {
         // The transitions have to go as well, or they would add faults of their own by naming
         // states that are gone.
         d.states.clear();
         d.transitions.clear();
       }},
  };
  for (const Case& c : cases) {
    auto desc = ZombieDesc();
    c.spoil(desc);
    eng.GetLog().ClearRecords();
    EXPECT_EQ(AnimatorController::Create(desc), nullptr) << c.fault;
    // One edit can cause several faults: renaming state 1 to "Idle" also leaves the transitions to
    // "Move" without a target. So all records are searched, and one error with both the
    // controller's name and the expected fault is enough.
    bool named = false;
    for (const auto& r : eng.GetLog().Records()) {
      named |= r.level == LogLevel::Error && r.text.starts_with("Animator controller \"zombie\": ") &&
               r.text.find(c.fault) != std::string::npos;
    }
    EXPECT_TRUE(named) << c.fault;
  }
}

TEST_F(AnimatorControllerTest, ClipsKeepTheirAuthoredOrderAndEventsAreSortedByTime) {
  auto desc = ZombieDesc();
  // Two events share the time 0.5, so a sort that is not stable could swap Late and Late2. All the
  // times lie within the 0.8 s walk clip, since an event outside its clip gets the description
  // refused.
  desc.clips[1].events = {{0.5f, "Late"}, {0.1f, "Early"}, {0.5f, "Late2"}};
  auto c = AnimatorController::Create(desc);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->AnimationClips().size(), 4u);
  EXPECT_EQ(c->AnimationClips()[0].name, "zombie_idle");
  const auto& events = c->AnimationClips()[1].events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "Early");
  EXPECT_EQ(events[1].name, "Late");
  EXPECT_EQ(events[2].name, "Late2") << "equal times keep their authored order";
}

// A small controller kept as text, so that each test can parse and spoil its own copy. The attack
// clip leaves out "loop" and plays once. Shoot takes its speed from AttackSpeed, which starts at
// 2, and returns to Idle by exit time alone, without a condition.
const char* const ROBOT_JSON = R"({
  "name": "robot",
  "clips": [
    { "name": "robot_idle", "length": 1.0, "loop": true },
    { "name": "robot_attack", "length": 0.5, "events": [ { "time": 0.2, "name": "DealDamage" } ] }
  ],
  "parameters": [
    { "name": "Attack", "type": "trigger" },
    { "name": "Move", "type": "bool", "default": true },
    { "name": "RunType", "type": "int", "default": 1 },
    { "name": "AttackSpeed", "type": "float", "default": 2 }
  ],
  "states": [
    { "name": "Idle", "clip": "robot_idle" },
    { "name": "Shoot", "clip": "robot_attack", "speed": 1, "speedParameter": "AttackSpeed" }
  ],
  "defaultState": "Idle",
  "transitions": [
    { "anyState": true, "to": "Shoot", "conditions": [ { "parameter": "Attack", "mode": "if" } ],
      "canTransitionToSelf": true },
    { "from": "Shoot", "to": "Idle", "exitTime": 1.0 }
  ]
})";

TEST_F(AnimatorControllerTest, JsonControllerRunsLikeOneBuiltInCode) {
  auto c = AnimatorController::FromJson(nlohmann::json::parse(ROBOT_JSON), "robot.json");
  ASSERT_TRUE(c);
  auto& a = *eng.CreateGameObject("robot").AddComponent<Animator>(c);
  EXPECT_TRUE(a.GetBool("Move"));
  EXPECT_EQ(a.GetInteger("RunType"), 1);
  ASSERT_NE(a.FindAttackClip(), nullptr);
  EXPECT_FLOAT_EQ(a.FindAttackClip()->length, 0.5f);
  int hits = 0;
  a.AddEventListener("DealDamage", [&] { ++hits; });
  a.SetTrigger("Attack");
  // The hit at 0.2 s lies exactly at the end of this frame and still counts.
  eng.Step(0.1f);  // AttackSpeed 2: 0.2 s of clip
  EXPECT_EQ(a.CurrentStateName(), "Shoot");
  EXPECT_EQ(hits, 1);
  // Adds 0.4 s of clip, which makes 0.6 s of 0.5 s, or 1.2 in normalized time. The state is still
  // Shoot after this step: the exit time is tested at the start of a step, so it takes the next
  // one to reach Idle.
  eng.Step(0.2f);  // the one-shot ends
  eng.Step(0.1f);
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_EQ(hits, 1);
}

// Covers faults in the document's shape, which are reported as source, path to the faulty value
// and what was expected there. The paths count from 0, so /clips/1/length is the length of
// robot_attack.
TEST_F(AnimatorControllerTest, JsonFaultsNameTheSourcePathAndExpectation) {
  struct Case {
    const char* path;
    const char* expected;
    std::function<void(nlohmann::json&)> spoil;
  };
  const Case cases[] = {
      {"/states/0/clips", "no such key", [](auto& j) { j["states"][0]["clips"] = "robot_idle"; }},
      {"/clips/1/length", "a number", [](auto& j) { j["clips"][1]["length"] = "half"; }},
      {"/clips/0/length", "a number", [](auto& j) { j["clips"][0].erase("length"); }},
      {"/parameters/1/type", "one of float, int, bool, trigger", [](auto& j) { j["parameters"][1]["type"] = "boolean"; }},
      {"/parameters/2/default", "an integer", [](auto& j) { j["parameters"][2]["default"] = 1.5; }},
      {"/parameters/0/default", "no default for a trigger", [](auto& j) { j["parameters"][0]["default"] = true; }},
      {"/transitions/0/conditions/0/mode", "one of if, ifNot", [](auto& j) { j["transitions"][0]["conditions"][0]["mode"] = "is"; }},
      {"/transitions/0/from", "no source state", [](auto& j) { j["transitions"][0]["from"] = "Idle"; }},
      {"/transitions/1/from", "a text", [](auto& j) { j["transitions"][1].erase("from"); }},
      {"/states", "an array", [](auto& j) { j.erase("states"); }},
      {"/", "an object", [](auto& j) { j = nlohmann::json::array(); }},
  };
  for (const Case& c : cases) {
    // Parsed anew for each case, because spoil changes the document in place and would otherwise
    // leave its fault for the next case.
    auto j = nlohmann::json::parse(ROBOT_JSON);
    c.spoil(j);
    eng.GetLog().ClearRecords();
    EXPECT_EQ(AnimatorController::FromJson(j, "robot.json"), nullptr) << c.path;
    EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, std::string("robot.json: ") + c.path + ": expected " + c.expected))
        << c.path;
  }
}

// The document has the right shape, as "clip" is still a text, so only the check of names against
// each other can refuse it. Two errors are expected: the fault itself, worded as for a description
// built in code, and one that adds which source it came from.
TEST_F(AnimatorControllerTest, JsonThatParsesButIsUnsoundIsRefusedByTheChecks) {
  auto j = nlohmann::json::parse(ROBOT_JSON);
  j["states"][1]["clip"] = "robot_shoot";
  EXPECT_EQ(AnimatorController::FromJson(j, "robot.json"), nullptr);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "plays unknown clip \"robot_shoot\""));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "robot.json: the animator controller was refused"));
}

TEST_F(AnimatorControllerTest, LoadFileReportsMissingAndMalformedFiles) {
  // The directory lies in the build tree and may be left from an earlier run; create_directories
  // accepts one that exists. Nothing here ever writes missing.json.
  const std::filesystem::path dir = std::filesystem::path(CABOOSE_BINARY_DIR) / "anim_controller_test";
  std::filesystem::create_directories(dir);
  EXPECT_EQ(AnimatorController::LoadFile(dir / "missing.json"), nullptr);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Cannot open animator controller file"));
  {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFile opens the same path.
    std::ofstream(dir / "broken.json") << "{ \"name\": ";
  }
  EXPECT_EQ(AnimatorController::LoadFile(dir / "broken.json"), nullptr);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "broken.json: not valid JSON"));
  {
    std::ofstream(dir / "robot.json") << ROBOT_JSON;
  }
  EXPECT_TRUE(AnimatorController::LoadFile(dir / "robot.json"));
}

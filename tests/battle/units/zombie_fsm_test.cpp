// The zombies' machine assets: the authored ones load and are built from the right steps, broken
// ones are refused with the file and place named; and the boss's train seam.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/units/zombie_fsm.h"
#include "core/fsm/finite_state_machine.h"
#include "core/fsm/fsm_registry.h"
#include "engine/engine_fixture.h"

namespace {

using Kestrel::FSM::FiniteStateMachine;
using Kestrel::FSM::FsmRegistry;
using Kestrel::FSM::FsmState;
using ::testing::Contains;
using ::testing::HasSubstr;

// The tests below run against the authored files in the source tree, so an edit to those files can
// fail them as well as a change to the loader.
std::filesystem::path RepoAssets() { return std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets"; }

class ZombieFsmTest : public EngineTest {
 protected:
  // Loading looks steps up by name, so they have to be registered before the first
  // LoadZombieMachines call; MachinesNeedTheirStepsRegistered shows what happens otherwise.
  ZombieFsmTest() { RegisterZombieFsm(registry); }

  // An assets folder of the test's own with the given machine files (empty text: no file).
  std::filesystem::path AssetsWith(const std::string& zombie, const std::string& boss) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the running test's name, which keeps two tests from writing over each
    // other's files.
    const std::filesystem::path dir = std::filesystem::path(CABOOSE_BINARY_DIR) / "test_tmp" / info->name();
    // The case loop below calls this repeatedly within one test, hence in one folder. Without the
    // wipe, a boss.json left by an earlier row would still be there for the row that expects it to
    // be unreadable.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "fsm");
    auto write = [&](const char* name, const std::string& text) {
      // The temporary stream closes at the end of the statement, so the text is fully written
      // before the loader opens the file.
      if (!text.empty()) std::ofstream(dir / "fsm" / name) << text;
    };
    write("zombie.json", zombie);
    write("boss.json", boss);
    return dir;
  }

  // A path that cannot be opened gives an empty string and no error. For zombie.json the find
  // assertion in the broken-machines test catches that.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  FsmRegistry registry;
};

// The machine walks from Move to Attack; the steps of each are of the named kinds.
template <class MoveAction, class Detect>
void ExpectMoveThenAttack(const FiniteStateMachine& m) {
  // ASSERT_* returns from this helper alone, so after a failure here the calling test goes on with
  // its next line.
  const FsmState* move = m.InitialState();
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->Name(), "Move");
  ASSERT_EQ(move->EnterActions().size(), 1u);
  EXPECT_NE(dynamic_cast<MoveAction*>(move->EnterActions()[0].get()), nullptr);
  const auto* transitions = m.Transitions(*move);
  ASSERT_NE(transitions, nullptr);
  ASSERT_EQ(transitions->size(), 1u);
  // The cast gives null for a condition of another kind, which makes the null check a check of the
  // step's type.
  EXPECT_NE(dynamic_cast<Detect*>((*transitions)[0].condition.get()), nullptr);
  const FsmState* attack = (*transitions)[0].trueState;
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->Name(), "Attack");
  EXPECT_EQ((*transitions)[0].falseState, nullptr) << "no barrier yet: keep walking";
  ASSERT_EQ(attack->EnterActions().size(), 1u);
  EXPECT_NE(dynamic_cast<StartAttackAction*>(attack->EnterActions()[0].get()), nullptr);
  // A state without transitions is reported as a null list, not as an empty one, so callers have
  // to test the pointer before they loop.
  EXPECT_EQ(m.Transitions(*attack), nullptr) << "a zombie at the barrier attacks until it dies";
}

TEST_F(ZombieFsmTest, TheAuthoredMachinesLoadFromTheAssets) {
  ZombieMachines machines = LoadZombieMachines(RepoAssets(), registry);
  // The message guards against an empty list because front() on an empty vector is undefined. The
  // assertion also has to come before the machines are dereferenced.
  ASSERT_TRUE(machines.Ok()) << (machines.errors.empty() ? "" : machines.errors.front());
  EXPECT_TRUE(machines.errors.empty());
  EXPECT_EQ(machines.zombie->Name(), "zombie");
  EXPECT_EQ(machines.boss->Name(), "boss");
  ExpectMoveThenAttack<StartMoveAction, DetectBarrierCondition>(*machines.zombie);
  ExpectMoveThenAttack<BossStartMoveAction, BossDetectBarrierCondition>(*machines.boss);
}

TEST_F(ZombieFsmTest, RegistersTheFiveStepsUnderTheirNames) {
  for (const char* action : {"StartMoveAction", "StartAttackAction", "BossStartMoveAction"}) {
    EXPECT_TRUE(registry.HasAction(action)) << action;
  }
  for (const char* condition : {"DetectBarrierCondition", "BossDetectBarrierCondition"}) {
    EXPECT_TRUE(registry.HasCondition(condition)) << condition;
  }
}

TEST_F(ZombieFsmTest, BrokenMachinesAreRefusedWithTheFileAndPlaceNamed) {
  const std::string boss = Read(RepoAssets() / "fsm" / "boss.json");
  std::string zombie = Read(RepoAssets() / "fsm" / "zombie.json");
  // The quotes are part of the search text, so the match is the whole JSON name and not the tail
  // of a longer one such as BossStartMoveAction.
  const std::string known = "\"StartMoveAction\"";
  ASSERT_NE(zombie.find(known), std::string::npos);
  // The replacement works on a copy; the third case still needs the unbroken text.
  const std::string unknownAction = std::string(zombie).replace(zombie.find(known), known.size(), "\"StartRunAction\"");
  const std::string knownCondition = "\"DetectBarrierCondition\"";
  const std::string unknownCondition =
      std::string(zombie).replace(zombie.find(knownCondition), knownCondition.size(), "\"DetectWallCondition\"");

  struct Case {
    std::string zombie, boss;
    bool zombieLoads, bossLoads;
    std::string error;
  };
  // Each row spoils one file and leaves the other whole, which shows that a refused machine does
  // not stop the other from loading. The last row is JSON cut off after a key; there just the file
  // name is expected in the message, not a place.
  const Case cases[] = {
      {unknownAction, boss, false, true, "fsm/zombie.json: /states/0/enterActions/0: unknown action \"StartRunAction\""},
      {unknownCondition, boss, false, true,
       "fsm/zombie.json: /states/0/transitions/0/condition: unknown condition \"DetectWallCondition\""},
      {zombie, "", true, false, "fsm/boss.json: cannot be read"},
      {"{ \"initialState\": ", boss, false, true, "fsm/zombie.json"},
  };
  for (const Case& c : cases) {
    ZombieMachines machines = LoadZombieMachines(AssetsWith(c.zombie, c.boss), registry);
    EXPECT_FALSE(machines.Ok()) << c.error;
    EXPECT_EQ(machines.zombie != nullptr, c.zombieLoads) << c.error;
    EXPECT_EQ(machines.boss != nullptr, c.bossLoads) << c.error;
    EXPECT_THAT(machines.errors, Contains(HasSubstr(c.error)));
    // The same message has to reach both the returned list and the engine's log.
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, c.error)) << c.error;
  }
}

TEST_F(ZombieFsmTest, MachinesNeedTheirStepsRegistered) {
  // A second registry, separate from the fixture's filled one: registering steps in one registry
  // must not make them known to another.
  FsmRegistry empty;
  ZombieMachines machines = LoadZombieMachines(RepoAssets(), empty);
  EXPECT_EQ(machines.zombie, nullptr);
  EXPECT_EQ(machines.boss, nullptr);
  EXPECT_THAT(machines.errors, Contains(HasSubstr("unknown action \"BossStartMoveAction\"")));
}

TEST_F(ZombieFsmTest, TheTrainSeamForgetsATrainThatIsGone) {
  BattleTargets& targets = BattleTargets::Of(eng);
  EXPECT_FALSE(targets.TrainPosition().has_value());
  engine::GameObject& train = eng.CreateGameObject("train");
  train.GetTransform().SetPosition({3, 1, -2});
  targets.SetTrain(&train);
  ASSERT_TRUE(targets.TrainPosition().has_value());
  EXPECT_EQ(*targets.TrainPosition(), glm::vec3(3, 1, -2));
  eng.Destroy(&train);
  // SetTrain is not called again after the train is destroyed, so the targets have to notice by
  // themselves that the object they were given no longer exists.
  eng.FlushDestroyed();
  EXPECT_FALSE(targets.TrainPosition().has_value());
  EXPECT_EQ(&BattleTargets::Current(), &targets);
}

}  // namespace

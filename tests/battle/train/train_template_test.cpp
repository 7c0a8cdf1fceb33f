/*
 * Checks the train as its template builds it: the parts it consists of, the head it chooses, and
 * how wagon names turn into a model and a tint. Most tests use the TrainTest fixture, change the
 * head data or profile first and then call MakeTrain, since the train reads them while it is being
 * set up. Later changes reach it only through SetTrainHead. The spacing test instead measures the
 * shipped models against the template's default distances, and the look test needs no engine at
 * all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/effects/world_text.h"
#include "battle/train/train_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/model_asset.h"
#include "engine/render/model_renderer.h"
#include "engine/transform.h"

using namespace train_test;

namespace {

// Counts log entries of warning level that match the text, so a test can demand that a warning
// came exactly once.
std::size_t Warnings(engine::Engine& eng, std::string_view text) {
  return eng.GetLog().Count(engine::LogLevel::Warning, text);
}

TEST_F(TrainTest, TheTrainTemplateHasItsFollowerBodyHeadsAndSlots) {
  Train* train = MakeTrain({});
  engine::GameObject& go = train->GetGameObject();
  EXPECT_EQ(train->SplineFollower(), go.GetComponent<engine::SplineFollower>());
  engine::Transform* body = go.GetTransform().Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetGameObject().GetComponent<engine::ModelRenderer>()->Model(), "train_head");
  EXPECT_EQ(train->moveSound, "train_move");
  EXPECT_EQ(train->mergeSound, "wagon_merge");

  ASSERT_EQ(train->trainHeads.size(), 2u) << "one head per id of TrainHeadData";
  ASSERT_NE(train->trainHeads[0]->Skill(), nullptr) << "head 1 carries its skill_train_head_1";
  EXPECT_TRUE(train->trainHeads[0]->Skill()->GetTransform().IsChildOf(train->trainHeads[0]->GetTransform()));
  EXPECT_EQ(train->trainHeads[1]->Skill(), nullptr) << "head 2's skill template is not registered";
  EXPECT_EQ(Warnings(eng, "skill template skill_train_head_2 is not registered"), 1u);

  // Each way of moving has a place for every equip slot, so pets that all walk or all fly still
  // fit.
  EXPECT_EQ(train->walkBotSlots.size(), static_cast<std::size_t>(SlotEquipPetBaseData::SLOT_COUNT));
  EXPECT_EQ(train->flyBotSlots.size(), static_cast<std::size_t>(SlotEquipPetBaseData::SLOT_COUNT));
  for (const auto* slots : {&train->walkBotSlots, &train->flyBotSlots}) {
    for (OnTrainBotSlot* slot : *slots) {
      EXPECT_EQ(slot->splinePositioner, slot->GetGameObject().GetComponent<engine::SplinePositioner>());
      EXPECT_TRUE(slot->IsEmpty());
    }
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainTest, TheWagonTemplateHasItsBodyLevelTextAndGunPoint) {
  Train* train = MakeTrain({1});
  Wagon* wagon = train->wagons[0];
  ASSERT_NE(wagon->splinePositioner, nullptr);
  ASSERT_NE(wagon->renderer, nullptr);
  ASSERT_NE(wagon->levelTxt, nullptr);
  ASSERT_NE(wagon->gunPoint, nullptr);
  EXPECT_EQ(wagon->renderer->Model(), "wagon_1");
  EXPECT_GT(wagon->gunPoint->LocalPosition().y, 1.2f) << "on the roof";
  EXPECT_GT(wagon->levelTxt->GetTransform().LocalPosition().y, wagon->gunPoint->LocalPosition().y);
  // The guns face the left of the track, where the pets ride and the zombies come from.
  const glm::vec3 left = -wagon->GetTransform().Right();
  // Both are unit vectors, so a difference of length zero means that they point the same way.
  // Comparing against the wagon's own right axis keeps the check independent of how the track
  // runs.
  EXPECT_NEAR(glm::length(wagon->gunPoint->Forward() - left), 0.f, 1e-4f);
}

// Extent along the local Z axis of a model, every part's box corners rotated and scaled.
void ZExtent(const engine::ModelAsset& model, float& minZ, float& maxZ) {
  // The limits start inside out, so the first corner sets both. A model without parts would leave
  // the minimum above the maximum.
  minZ = std::numeric_limits<float>::max();
  maxZ = std::numeric_limits<float>::lowest();
  for (const engine::ModelPart& part : model.parts) {
    const glm::quat r = engine::QuaternionFromEuler(part.rotation);
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of the corner number choose the sign on each axis: corner 5, binary
      // 101, is (0.5, -0.5, 0.5). Eight numbers give the eight corners of a unit box.
      const glm::vec3 c((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      // The corner is scaled first, then rotated, then moved. Scaling after the rotation would
      // stretch a turned part along the wrong axes.
      const float z = (part.position + r * (c * part.scale)).z;
      minZ = std::min(minZ, z);
      maxZ = std::max(maxZ, z);
    }
  }
}

TEST_F(TrainTest, WagonSpacingLeavesEveryBodyClearOfTheNext) {
  engine::ModelLibrary models;
  ASSERT_EQ(models.LoadFile(std::string(CABOOSE_SOURCE_DIR) + "/assets/models/train.json", eng.GetLog()), 0);
  const engine::ModelAsset* head = models.Find(TRAIN_BODY_MODEL);
  ASSERT_NE(head, nullptr);
  float headMin = 0, headMax = 0;
  ZExtent(*head, headMin, headMax);
  float wagonHalf = 0;
  for (int i = 1; i <= WagonLook::MODEL_COUNT; ++i) {
    const engine::ModelAsset* wagon = models.Find("wagon_" + std::to_string(i));
    ASSERT_NE(wagon, nullptr) << "wagon_" << i;
    float lo = 0, hi = 0;
    ZExtent(*wagon, lo, hi);
    // Keeps the farthest reach from the origin in either direction over all the wagon models,
    // because any two levels can follow each other. A model from -1.2 to 1.0 counts as 1.2.
    wagonHalf = std::max({wagonHalf, -lo, hi});
  }
  const TrainTemplateSettings settings;
  // Positive follow distances are behind: the head's rear is at -headMin, the first wagon's front
  // at its distance minus half a wagon.
  const float firstWagon = settings.headOffset + settings.wagonDistance;
  // The front of the first wagon must lie behind the rear of the head. With a wagon half of 1, a
  // first distance of 4 and a head reaching back to -2.5, the front is at 3 and the gap is 0.5.
  EXPECT_GT(firstWagon - wagonHalf, -headMin) << "the first wagon overlaps the head";
  EXPECT_GT(settings.wagonDistance, 2 * wagonHalf) << "wagons overlap each other";
  // The upper limits catch the opposite mistake: a distance that avoids overlap but tears the
  // train apart. Changing a model's length or a distance has to satisfy both sides.
  EXPECT_LT(firstWagon - wagonHalf + headMin, 0.6f) << "a wide gap behind the head";
  EXPECT_LT(settings.wagonDistance - 2 * wagonHalf, 0.6f) << "wide gaps between wagons";
}

// One way of choosing the head. The ids count from 1 as in the data, while `activeIndex` counts
// from 0 as in the train's list. Head 2 has no skill because the fixture registers no template for
// it.
struct HeadCase {
  const char* name;
  std::optional<int> profileId;  // the train-head manager's head in use, if it runs
  int defaultId;
  int activeIndex;
  bool hasSkill;
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class TrainHeadChoiceTest : public TrainTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(TrainHeadChoiceTest, OnlyTheHeadInUseIsActive) {
  const HeadCase& c = GetParam();
  // Both sources are set before MakeTrain, because the train picks its head while it is set up.
  // Without a profile id the manager is left uninitialised and the data's default decides.
  trainHeads->defaultTrainHeadId = c.defaultId;
  if (c.profileId) UseHead(*c.profileId);
  Train* train = MakeTrain({});
  ASSERT_EQ(train->trainHeads.size(), 2u);
  EXPECT_EQ(train->CurTrainHead(), train->trainHeads[static_cast<std::size_t>(c.activeIndex)]);
  for (std::size_t i = 0; i < train->trainHeads.size(); ++i) {
    EXPECT_EQ(train->trainHeads[i]->GetGameObject().ActiveSelf(), static_cast<int>(i) == c.activeIndex) << i;
  }
  EXPECT_EQ(train->CurTrainHeadSkill() != nullptr, c.hasSkill);
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

// The last case has default 1 and profile choice 2 and expects entry 1, so the profile wins over
// the default.
INSTANTIATE_TEST_SUITE_P(Cases, TrainHeadChoiceTest,
                         ::testing::Values(HeadCase{"DataDefault", std::nullopt, 1, 0, true},
                                           HeadCase{"OtherDataDefault", std::nullopt, 2, 1, false},
                                           HeadCase{"ProfileChoice", 2, 1, 1, false}),
                         [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

TEST_F(TrainTest, TheHeadSkillGetsItsInfoAtTheHeadLevel) {
  Train* train = MakeTrain({});
  TrainHeadSkill* skill = train->CurTrainHeadSkill();
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->skillInfo.level, 1);
  // The base damage of 20 with nothing added at level 1. At level 3 two steps of 5 make the 30
  // expected below. The interval is the inverse of the attack speed: 1 / 0.5 = 2 s.
  EXPECT_EQ(skill->skillInfo.Damage, 20);
  EXPECT_FLOAT_EQ(skill->shootInterval, 2.f);

  // This changes only the profile and the manager. The skill takes the new level when SetTrainHead
  // runs.
  UseHead(1, 3);
  train->SetFire(true);
  train->SetTrainHead();
  EXPECT_EQ(skill->skillInfo.Damage, 30);
  EXPECT_TRUE(skill->CanFire()) << "a head set up again keeps the train's firing state";
}

TEST_F(TrainTest, AnUnknownHeadIdKeepsTheHeadInUse) {
  Train* train = MakeTrain({});
  TrainHead* head = train->CurTrainHead();
  UseHead(1);
  // Written straight into the profile after a valid UseHead, so the manager is running when the
  // train meets an id for which it has no head.
  headProfile->usingTrainHeadId = 7;
  train->SetTrainHead();
  EXPECT_EQ(train->CurTrainHead(), head);
  EXPECT_TRUE(head->GetGameObject().ActiveSelf());
  EXPECT_EQ(Errors("Train has no train head 7"), 1u);
}

TEST_F(TrainTest, WithoutHeadDataTheTrainHasNoHeadButStillRuns) {
  // Has to come before MakeTrain, which builds the heads from this table.
  trainHeads->TrainHeads.clear();
  Train* train = MakeTrain({1, 1});
  EXPECT_TRUE(train->trainHeads.empty());
  EXPECT_EQ(train->CurTrainHead(), nullptr);
  EXPECT_EQ(Errors("TrainHeadData : No data found"), 1u);
  train->Move();
  train->SetFire(true);
  Run(0.5);
  EXPECT_GT(Speed(*train), 0.f);
}

// The smallest controller that works: one looping state and no transitions. The `Move` flag
// therefore has no effect on the animation, and the test can read back exactly what the head
// wrote.
std::shared_ptr<const engine::AnimatorController> MoveController() {
  engine::AnimatorControllerDesc d;
  d.name = "head_part";
  d.clips = {{"idle", 1.f, true, {}}};
  d.parameters = {{"Move", engine::AnimatorParameterType::Bool}};
  d.states = {{"Idle", "idle"}};
  return engine::AnimatorController::Create(std::move(d));
}

TEST_F(TrainTest, HeadPartsStartOneAfterAnotherAndStopTogether) {
  engine::GameObject& go = eng.CreateGameObject("Head");
  auto* head = go.AddComponent<TrainHead>();
  for (int i = 0; i < 3; ++i) {
    head->animators.push_back(
        eng.CreateGameObject("Part" + std::to_string(i), go.GetTransform()).AddComponent<engine::Animator>(MoveController()));
  }
  // Reads the flag of each part in list order, so a result such as {true, true, false} shows how
  // far the staggered start has come.
  auto moving = [&] {
    std::vector<bool> out;
    for (engine::Animator* a : head->animators) out.push_back(a->GetBool("Move"));
    return out;
  };
  head->SetMoving(true);
  EXPECT_EQ(moving(), (std::vector<bool>{true, false, false}));
  // Long enough for the second part to start and too short for the third.
  Run(0.32);
  EXPECT_EQ(moving(), (std::vector<bool>{true, true, false}));
  head->SetMoving(false);
  EXPECT_EQ(moving(), (std::vector<bool>{false, false, false}));
  // Together with the 0.32 s before the stop this passes the time at which the third part would
  // have started, so a start still pending would show.
  Run(0.5);
  EXPECT_EQ(moving(), (std::vector<bool>{false, false, false})) << "a stop cancels the parts still to start";
  head->SetMoving(true);
  Run(0.65);
  EXPECT_EQ(moving(), (std::vector<bool>{true, true, true}));
}

struct LookCase {
  const char* material;
  const char* model;
  glm::vec4 tint;
};

TEST(WagonLook, LevelsMapOntoTheFourBodiesWithAShadeEach) {
  const glm::vec4 plain(1.f);
  // Three levels share a body: plain, then two tints. Level 9 is the third of the third group, so
  // it gets wagon_3 with the second tint. Level 15 lies beyond the last body and looks like level
  // 12. A direct model name, a suffix that is not a number and level 0 are passed through as the
  // model name with no tint.
  const std::vector<LookCase> cases = {
      {"wagon_level_1", "wagon_1", plain},
      {"wagon_level_2", "wagon_1", {1.f, 0.86f, 0.55f, 1.f}},
      {"wagon_level_3", "wagon_1", {0.74f, 0.84f, 1.f, 1.f}},
      {"wagon_level_4", "wagon_2", plain},
      {"wagon_level_9", "wagon_3", {0.74f, 0.84f, 1.f, 1.f}},
      {"wagon_level_12", "wagon_4", {0.74f, 0.84f, 1.f, 1.f}},
      {"wagon_level_15", "wagon_4", {0.74f, 0.84f, 1.f, 1.f}},
      {"wagon_3", "wagon_3", plain},
      {"wagon_level_x", "wagon_level_x", plain},
      {"wagon_level_0", "wagon_level_0", plain},
  };
  std::vector<std::pair<std::string, glm::vec4>> seen;
  for (const LookCase& c : cases) {
    const WagonLook look = WagonLook::FromMaterial(c.material);
    EXPECT_EQ(look.model, c.model) << c.material;
    EXPECT_EQ(look.tint, c.tint) << c.material;
  }
  // Compares each level with all the lower ones by model and tint together, since either alone
  // repeats. The loop stops at the highest level, as those above share its look.
  for (int level = 1; level <= WagonData::WAGON_MAX_LEVEL; ++level) {
    const WagonLook look = WagonLook::FromMaterial("wagon_level_" + std::to_string(level));
    const auto same = [&](const auto& s) { return s.first == look.model && s.second == look.tint; };
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), same)) << "level " << level << " looks like another";
    seen.emplace_back(look.model, look.tint);
  }
}

}  // namespace

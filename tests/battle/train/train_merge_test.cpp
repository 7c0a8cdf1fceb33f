/*
 * Checks how a train joins neighbouring wagons of equal level: which pairs go first, how many
 * merges one sequence makes and where the wagons stand during and after it. A test sets the merge
 * bonus, builds the train, starts the sequence with MergeWagons and then steps frames with Run,
 * because the slide and the level-up are spread over time. A sequence that finds nothing to do
 * ends within the call itself. The results are read from the train, the player profile, the
 * recorded analytics and the wagon count callback, which have to agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "battle/train/train_test_support.h"

using namespace train_test;

namespace {

// One row of the merge table. The bonus is the upper limit of merges in one sequence, and each
// merge removes one wagon: four wagons of level 1 with bonus 3 make two merges to level 2 and one
// to level 3, leaving {3}.
struct MergeCase {
  const char* name;
  std::vector<int> wagons;
  int mergeBonus;
  std::vector<int> after;
  std::vector<std::string> events;  // analytics, in order
};

// Lets GoogleTest print the case name in place of the raw contents of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class TrainMergeTest : public TrainTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(TrainMergeTest, MergesPassByPassWithinTheBonus) {
  const MergeCase& c = GetParam();
  SetMergeBonus(c.mergeBonus);
  Train* train = MakeTrain(c.wagons);
  ASSERT_EQ(train->WagonLevels(), c.wagons);
  std::vector<std::pair<int, int>> counter;
  // Attached after the train is built, so the changes from building it are not recorded. One entry
  // is expected at the end however many merges ran, carrying the final count.
  train->onWagonCountChanged = [&](int count, int max) { counter.emplace_back(count, max); };

  ASSERT_TRUE(train->MergeWagons());
  Run(3);

  EXPECT_FALSE(train->IsMerging());
  EXPECT_EQ(train->WagonLevels(), c.after);
  EXPECT_EQ(player->wagons, c.after) << "the profile mirrors the train after the merge";
  EXPECT_EQ(tracking->Events(), c.events);
  ASSERT_EQ(counter.size(), 1u);
  EXPECT_EQ(counter[0], std::make_pair(static_cast<int>(c.after.size()), config->maxWagonCount));
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

// The cases fix the limits of the rule. {2, 1, 1} merges its rear pair first, giving {2, 2} and
// then {3}. {1, 1, 2} reaches {3} after two of its five allowed merges and stops for want of a
// pair. {3, 1, 1, 2} becomes {3, 2, 2}, and the new pair of level 2 stays because the bonus of 1
// is spent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrainMergeTest,
    ::testing::Values(
        MergeCase{"FirstPairOnly", {1, 1, 1, 1}, 1, {2, 1, 1}, {"merge_wagon level=2"}},
        MergeCase{"SecondPassMergesTheNewPair",
                  {1, 1, 1, 1},
                  3,
                  {3},
                  {"merge_wagon level=2", "merge_wagon level=2", "merge_wagon level=3"}},
        MergeCase{"PairBehindThenTheFront", {2, 1, 1}, 2, {3}, {"merge_wagon level=2", "merge_wagon level=3"}},
        MergeCase{"BonusLeftOverIsNotUsed", {1, 1, 2}, 5, {3}, {"merge_wagon level=2", "merge_wagon level=3"}},
        MergeCase{"SkipsUnequalNeighbours", {3, 1, 1, 2}, 1, {3, 2, 2}, {"merge_wagon level=2"}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST_F(TrainTest, TopLevelWagonsAreNoMergeAndASequenceStartedAnywayEndsAtOnce) {
  SetMergeBonus(3);
  Train* train = MakeTrain({12, 12});
  EXPECT_FALSE(train->CanMerge()) << "a merge of two top-level wagons would be paid for and never happen";
  // True here means that a sequence was started, not that wagons were joined. A caller that wants
  // to know whether there is anything to merge has to ask CanMerge.
  ASSERT_TRUE(train->MergeWagons());
  EXPECT_FALSE(train->IsMerging()) << "no pass found a pair: the sequence ends within the call";
  EXPECT_EQ(train->WagonLevels(), (std::vector<int>{12, 12}));
  EXPECT_EQ(player->wagons, (std::vector<int>{12, 12}));
  EXPECT_TRUE(tracking->Events().empty());
}

TEST_F(TrainTest, MergeIsRefusedWhileOneRunsAndAllowedAgainAfter) {
  SetMergeBonus(1);
  Train* train = MakeTrain({1, 1, 1, 1});
  ASSERT_TRUE(train->MergeWagons());
  EXPECT_TRUE(train->IsMerging());
  EXPECT_FALSE(train->CanMerge()) << "no merge can be offered while one runs";
  EXPECT_FALSE(train->MergeWagons());
  // Half of the slide's fifth of a second, so the second refusal falls in the middle of the merge
  // and not just in the frame that started it.
  Run(0.1);
  EXPECT_FALSE(train->MergeWagons());
  Run(1);
  ASSERT_FALSE(train->IsMerging());
  EXPECT_EQ(train->WagonLevels(), (std::vector<int>{2, 1, 1}));
  EXPECT_TRUE(train->CanMerge());
  ASSERT_TRUE(train->MergeWagons());
  Run(1);
  // The bonus applies to each sequence anew. The front wagon of level 2 has no equal neighbour, so
  // the second sequence takes the two of level 1 behind it.
  EXPECT_EQ(train->WagonLevels(), (std::vector<int>{2, 2}));
}

TEST_F(TrainTest, AMergeCutShortByDeactivationDoesNotLockMerging) {
  SetMergeBonus(1);
  Train* train = MakeTrain({1, 1, 1});
  ASSERT_TRUE(train->MergeWagons());
  // Stops while the wagon is still sliding. Deactivating the train has to clear the merging state
  // at once, or it would refuse merges from then on.
  Run(0.05);
  train->GetGameObject().SetActive(false);
  EXPECT_FALSE(train->IsMerging());
  train->GetGameObject().SetActive(true);
  Run(0.5);
  // A finished merge would have left {2, 1} with no pair, so this also shows that the interrupted
  // one was not carried out later.
  EXPECT_TRUE(train->CanMerge());
  EXPECT_TRUE(train->MergeWagons());
}

TEST_F(TrainTest, WithoutMergeBonusTheSequenceEndsAtOnceAndStillStoresTheWagons) {
  SetMergeBonus(0);
  Train* train = MakeTrain({1, 1});
  // Emptied after the train has read it, so the equality at the end can only come from the
  // sequence writing the wagons back.
  player->wagons = {};
  ASSERT_TRUE(train->MergeWagons());
  EXPECT_FALSE(train->IsMerging());
  EXPECT_EQ(train->WagonLevels(), (std::vector<int>{1, 1}));
  EXPECT_EQ(player->wagons, (std::vector<int>{1, 1}));
}

TEST_F(TrainTest, GapsCloseToTheWagonSlotsAfterAMerge) {
  SetMergeBonus(1);
  Train* train = MakeTrain({1, 1, 1, 1});
  // Remembers the wagons by pointer, so the checks can tell which of them survived and not just
  // that the levels are right.
  std::vector<Wagon*> before = train->wagons;
  ASSERT_TRUE(train->MergeWagons());
  Run(1.5);
  ASSERT_EQ(train->wagons.size(), 3u);
  EXPECT_EQ(train->wagons[0], before[0]) << "the front wagon of the pair stays and levels up";
  EXPECT_EQ(train->wagons[1], before[2]);
  EXPECT_EQ(train->wagons[2], before[3]);
  EXPECT_FALSE(before[1]->GetGameObject().ActiveSelf()) << "the moving wagon went back to its pool";
  const float followZ = train->GetTransform().Position().z;
  for (std::size_t i = 0; i < train->wagons.size(); ++i) {
    Wagon* wagon = train->wagons[i];
    // Wagon 0 sits one wagon distance behind the head offset and wagon 2 three of them. The track
    // runs along +Z, so a follow distance is subtracted from the train's z.
    const float expected = train->headOffset + train->wagonDistance * static_cast<float>(i + 1);
    EXPECT_EQ(wagon->index, static_cast<int>(i));
    EXPECT_NEAR(wagon->GetFollowDistance(), expected, 1e-4f) << "wagon " << i;
    EXPECT_NEAR(wagon->GetTransform().Position().z, followZ - expected, 1e-3f) << "wagon " << i << " sits behind";
    EXPECT_FALSE(wagon->IsRepositioning());
  }
}

TEST_F(TrainTest, TheMovingWagonSlidesOntoTheFrontOneInAFifthOfASecond) {
  SetMergeBonus(1);
  Train* train = MakeTrain({1, 1});
  Wagon* front = train->wagons[0];
  Wagon* moving = train->wagons[1];
  // Both distances are taken before the merge starts, because the moving wagon's own value changes
  // during the slide.
  const float from = moving->GetFollowDistance();
  const float to = front->GetFollowDistance();
  ASSERT_TRUE(train->MergeWagons());
  Run(0.1);
  EXPECT_NEAR(moving->GetFollowDistance(), from + 0.5f * (to - from), 0.2f) << "half way after 0.1 s";
  EXPECT_GT(front->GetTransform().LocalScale().x, 1.f) << "the front wagon is punched";
  EXPECT_EQ(front->level, 1) << "the level-up waits for the arrival";
  // Brings the total to 0.25 s, just past the end of the 0.2 s slide. The level, the scale and the
  // gun must all have settled by then.
  Run(0.15);
  EXPECT_EQ(front->level, 2);
  EXPECT_FLOAT_EQ(front->GetTransform().LocalScale().x, 1.f) << "the punch springs back";
  ASSERT_NE(front->CurrentGun(), nullptr);
  EXPECT_EQ(front->CurrentGun()->level, 2);
}

}  // namespace

// The rewards popup's grid and single views, the reward cell's amount text, and the new train
// head popup's stars and shine.
#include <gtest/gtest.h>

#include "profiles/train_head_skill_info.h"

#include <string>
#include <vector>

#include "data/train_head_data.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/text.h"
#include "profiles/player_profile.h"
#include "profiles/train_head_profile.h"
#include "progression/train_head/train_head_manager.h"
#include "ui/screens/results/item_rewarded.h"
#include "ui/screens/results/new_train_unlock_panel.h"
#include "ui/screens/results/result_screens.h"
#include "ui/screens/results/show_rewarded_panel.h"
#include "ui/screens/screens_test_support.h"

namespace {

constexpr float FRAME = 1.f / 60.f;

// Runs the popup on a bare canvas, without the gameplay world: it needs nothing but the items it
// is given.
class RewardsPopupTest : public ::testing::Test {
 protected:
  RewardsPopupTest() {
    auto* canvas = eng.CreateGameObject("Canvas").AddComponent<engine::Canvas>();
    popup = &ShowRewardedPanel::Create(canvas->GetTransform());
  }
  // Rounds to whole frames: 0.07 s is 4.2 frames and runs 4, and 0.06 s is 3.6 and also runs 4. A
  // call can be off by up to half a frame, so checks need a margin around the moment they test.
  void Advance(float seconds) {
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) eng.Step(FRAME);
  }
  // True from the first sign of growth, not just at full size.
  static bool Popped(const ItemRewarded* cell) { return cell->GetTransform().LocalScale().x > 0.f; }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  ShowRewardedPanel* popup = nullptr;
};

TEST_F(RewardsPopupTest, GridCellsPopInAlongTheDiagonals) {
  ASSERT_TRUE(popup->gridLayoutGroup->SetConstraintCount(3));
  std::vector<ItemData> items;
  for (int i = 0; i < 7; ++i) items.push_back({i, ItemType::Gold, 100 + i, ItemTier::Common});
  popup->SetInfosAndShow(items);
  const std::vector<ItemRewarded*> cells = popup->ActiveGridItems();
  ASSERT_EQ(cells.size(), 7u);
  // With three columns, the delay is 0.1 s times (row + column + 1), counted from zero. Cell 5 is
  // in row 1, column 2, so it waits 0.4 s; cells 2, 4 and 6 share a diagonal and 0.3 s.
  const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.4f, 0.3f};
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_NEAR(cells[i]->DelayShow(), expected[i], 1e-5f) << i;

  // Cell i is still hidden just before its delay and popping just after it.
  float now = 0;
  for (float t : {0.1f, 0.2f, 0.3f, 0.4f}) {
    // Stops 0.03 s before the delay, and the second Advance goes to 0.03 s after it. After the
    // first round each takes 2 + 4 frames, exactly 0.1 s, so rounding does not build up.
    Advance(t - 0.03f - now);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The small tolerance counts a delay equal to `t` as not yet due, although the floats may
      // differ in their last digits.
      if (expected[i] >= t - 1e-4f) {
        EXPECT_FALSE(Popped(cells[i])) << "cell " << i << " at " << t - 0.03f;
      }
    }
    Advance(0.06f);
    now = t + 0.03f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Cells from earlier rounds are included, so one that popped must stay visible.
      if (expected[i] <= t + 1e-4f) {
        EXPECT_TRUE(Popped(cells[i])) << "cell " << i << " at " << now;
      }
    }
  }
  Advance(0.6f);
  for (const ItemRewarded* cell : cells) EXPECT_FLOAT_EQ(cell->GetTransform().LocalScale().x, 1.f);
}

TEST_F(RewardsPopupTest, TheSpeedStretchesTheDelaysAndCellsAreReused) {
  popup->speedShow = 2.f;
  ASSERT_TRUE(popup->gridLayoutGroup->SetConstraintCount(4));
  popup->SetInfosAndShow(std::vector<ItemData>(6, ItemData{0, ItemType::Diamond, 5, ItemTier::Rare}));
  ASSERT_EQ(popup->ActiveGridItems().size(), 6u);
  // speedShow multiplies the 0.1 s step, so a larger value is slower. Cell 5 of a four-column grid
  // is in the second row and second column: 0.2 * (2 + 2 - 1) = 0.6 s.
  EXPECT_NEAR(popup->ActiveGridItems()[5]->DelayShow(), 0.2f * (2 + 2 - 1), 1e-5f);
  popup->CloseThisPanel();
  popup->SetInfosAndShow(std::vector<ItemData>(2, ItemData{0, ItemType::Gold, 5, ItemTier::Common}));
  // The list never shrinks: the six cells stay, two are filled again and the other four are
  // switched off. Code that wants the cells on show must use ActiveGridItems().
  EXPECT_EQ(popup->listItemRewarded.size(), 6u);
  EXPECT_EQ(popup->ActiveGridItems().size(), 2u);
  EXPECT_FALSE(popup->listItemRewarded[2]->GetGameObject().ActiveSelf());
}

TEST_F(RewardsPopupTest, AnEmptyListShowsTheTwentyPlaceholderCells) {
  popup->SetInfosAndShow(std::vector<ItemData>{});
  ASSERT_EQ(popup->ActiveGridItems().size(), 20u);
  for (const ItemRewarded* cell : popup->ActiveGridItems()) {
    EXPECT_EQ(cell->thisItemInfos.type, ItemType::Gold);
    EXPECT_EQ(cell->thisItemInfos.value, 1);
    // An amount of 1 is shown without a number.
    EXPECT_FALSE(cell->itemValueText->GetGameObject().ActiveSelf());
  }
  // A null list is treated like an empty one.
  popup->SetInfosAndShow(nullptr);
  EXPECT_EQ(popup->ActiveGridItems().size(), 20u);
}

TEST_F(RewardsPopupTest, OneItemUsesTheBigCellAtOnce) {
  // A single item bypasses the grid: its group is switched off and the big cell starts with no
  // delay.
  popup->SetInfosAndShow(std::vector<ItemData>{{0, ItemType::Diamond, 250, ItemTier::Epic}});
  EXPECT_TRUE(popup->groupOneItem->ActiveSelf());
  EXPECT_FALSE(popup->groupMultiItem->ActiveSelf());
  EXPECT_EQ(popup->bigItemReward->DelayShow(), 0.f);
  EXPECT_EQ(popup->bigItemReward->itemValueText->GetText(), "250");
  Advance(0.6f);
  EXPECT_FLOAT_EQ(popup->bigItemReward->GetTransform().LocalScale().x, 1.f);
  popup->CloseThisPanel();
  // Closing returns the cell to zero scale, so the next show can pop it in from nothing.
  EXPECT_FLOAT_EQ(popup->bigItemReward->GetTransform().LocalScale().x, 0.f);
}

TEST(ItemRewardedText, AmountsAbove9999UseTheShortForm) {
  EXPECT_EQ(ItemRewarded::AmountText(9999), "9999");
  EXPECT_EQ(ItemRewarded::AmountText(30), "30");
  // 12.345 is shown as 12.34, not rounded up to 12.35.
  EXPECT_EQ(ItemRewarded::AmountText(12345), "12.34 K");
}

// The popup on the gameplay world, which has the train head table.
TEST(NewTrainUnlockPanelTest, StarsFollowTheRarityAndOnlyLegendaryShines) {
  screens_test::ScreenWorld w;
  w.screens = {.main = false, .results = true};
  w.Prepare();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.Play();  // after the clouds of the first map load, which take the taps meanwhile
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  auto heads = w.gm->GetData<TrainHeadData>();
  ASSERT_TRUE(heads && !heads->TrainHeads.empty());
  // A reference into the loaded table, not a copy: the rarity written in the loop is what the
  // popup reads at its next SetInfosAndShow.
  TrainHeadSingleData& head = heads->TrainHeads.begin()->second;
  NewTrainUnlockPanel* popup = ResultScreens::Find(w.eng)->newTrainUnlockPanel.Get();
  ASSERT_NE(popup, nullptr);

  struct Case {
    ItemTier rarity;
    int stars;
    bool shine;
  };
  // Common comes after Legendary on purpose: the same popup must switch off four stars and the
  // shine left from the case before.
  for (const Case c : {Case{ItemTier::Epic, 4, false}, Case{ItemTier::Legendary, 5, true},
                       Case{ItemTier::Common, 1, false}}) {
    head.Rarity = c.rarity;
    popup->SetInfosAndShow(head.Id);
    int stars = 0;
    for (const auto& star : popup->starRarityList) stars += star->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(stars, c.stars) << EnumName(c.rarity);
    EXPECT_EQ(popup->uiVFXShinyRarity->ActiveSelf(), c.shine) << EnumName(c.rarity);
    EXPECT_EQ(w.driver.TextOf("NewTrainRarity"), EnumName(c.rarity));
  }
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_NE(w.driver.RichTextOf("NewTrainOwnedEffect").find(" Per Level)"), std::string::npos);
  // The skill text of the first head: its level-1 damage and the seconds between volleys.
  if (head.skillData.Skill != TrainHeadSkillType::None) {
    const TrainHeadSkillData& skill = head.skillData;
    const std::string des = w.driver.RichTextOf("NewTrainSkillDes");
    EXPECT_NE(des.find(std::to_string(skill.BaseDamage)), std::string::npos) << des;
    // A brace left in the text would mean a placeholder that was never filled in.
    EXPECT_EQ(des.find("{"), std::string::npos) << des;
    EXPECT_EQ(des, TrainHeadSkillInfo(skill, 1).GetDescription());
  }
  w.Frames(20);
  ASSERT_TRUE(w.Press("ButtonCloseNewTrain"));
  EXPECT_FALSE(popup->IsVisible());

  // An unknown id closes it, with the reason.
  w.expectedErrors.push_back("no train head 999");
  // Opened again with a known id, because the button has just closed it; otherwise the check after
  // 999 would prove nothing.
  popup->SetInfosAndShow(head.Id);
  popup->SetInfosAndShow(999);
  EXPECT_FALSE(popup->IsVisible());
}

// A head bought with diamonds presents itself; one granted as a reward does not.
TEST(NewTrainUnlockPanelTest, APaidUnlockOpensThePopupOfThatHead) {
  screens_test::ScreenWorld w;
  w.screens = {.main = false, .results = true};
  w.Prepare();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  w.Play();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  NewTrainUnlockPanel* popup = ResultScreens::Find(w.eng)->newTrainUnlockPanel.Get();
  ASSERT_NE(popup, nullptr);
  TrainHeadManager& heads = TrainHeadManager::Instance();
  TrainHeadProfile& profile = *w.gm->GetProfile<TrainHeadProfile>();
  // Unlocking by id alone is the reward path, which leaves the popup closed.
  ASSERT_TRUE(heads.UnlockTrainHead(5));  // a reward
  EXPECT_FALSE(popup->IsVisible());
  // Written directly, as the purchase needs a balance and not a refreshed counter.
  w.player->currentDiamond = 500;
  ASSERT_TRUE(heads.UnlockTrainHead(*profile.GetTrainHeadInfo(2), PriceCurrencyType::Diamond));
  EXPECT_TRUE(popup->IsVisible());
  // The name must be that of head 2, the one paid for, and not of head 5, unlocked before it.
  EXPECT_EQ(w.driver.TextOf("NewTrainName"), profile.GetTrainHeadInfo(2)->data.Name);
}

}  // namespace

/*
 * Fills a SpriteCollection with short lists whose sprite names carry their own index, then checks
 * which entry a lookup returns and what it logs when it finds none. A miss shows up twice: as an
 * unset sprite (or a white colour) and as an error record in the engine's log. Log records pile up
 * during a test, so the expected counts depend on the order of the calls and on where the records
 * are cleared.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "ui/sprite_collection.h"

namespace {

// The numbers matter more than the names: the enum lookups turn them into list positions, so
// changing one changes the sprites expected below.
enum class TestTier : int { Common = 0, Rare = 1, Epic = 2 };
enum class TestMode : int { Normal = 0, BossHunt = 1, RescueCitizen = 2 };

// Named("item", 3) gives item0, item1 and item2, so a returned name tells both which list was read
// and at which position.
SpriteCollection::Sprites Named(const std::string& prefix, int n) {
  SpriteCollection::Sprites out;
  for (int i = 0; i < n; ++i) out.push_back({prefix + std::to_string(i)});
  return out;
}

class SpriteCollectionTest : public ::testing::Test {
 protected:
  SpriteCollectionTest() {
    // Each list has its own prefix, so a lookup that reads the wrong list fails on the name. The
    // sizes are tied to lastValid in the table below, which is the size minus one.
    sc.spritesItemsIcon = Named("item", 3);
    sc.spritesItemBorder = Named("border", 3);
    sc.spritesPetIcon = Named("pet", 2);
    sc.spritesItemLevelUpBonus = Named("bonus", 2);
    sc.spritesWeaponIcon = Named("weapon", 4);
    sc.itemShopChristmasEventBorder = Named("xborder", 2);
    sc.itemLuckyRollChristmasEventBorder = Named("lucky", 2);
    sc.spritesRankingIconNonHighlight = Named("rank", 3);
    sc.spritesRankingIconWithHighlight = Named("hrank", 3);
    sc.extraModeKeyIcons = Named("key", 2);
    sc.spriteAvatars = Named("avatar", 4);
    sc.spriteOurPlayerAvatar = {"me"};
    sc.trainHeadIcons = Named("head", 3);
    sc.currencyIcons = Named("cur", 2);
    sc.trainHeadSkillIcons = Named("skill", 2);
    // Two colours for three tiers, which leaves Epic (2) just past the end for the fallback check.
    sc.itemTierColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  }
  // Matches part of a message, so a text that stops before the id counts the failures for
  // different ids together.
  std::size_t Errors(const std::string& text) { return eng.GetLog().Count(engine::LogLevel::Error, text); }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  SpriteCollection sc;
};

TEST_F(SpriteCollectionTest, BoundedLookupsReturnTheEntryOrLogTheirText) {
  struct Case {
    std::function<engine::Sprite(int)> lookup;
    int lastValid;
    std::string hit;
    std::string error;
  };
  const std::vector<Case> cases = {
      {[&](int i) { return sc.GetItemRewardIconSprite(i); }, 2, "item2", "Can't find item reward icon with id = "},
      {[&](int i) { return sc.GetItemBorderSprite(i); }, 2, "border2", "Can't find item border with id = "},
      {[&](int i) { return sc.GetPetIconSprite(i); }, 1, "pet1", "Can't find pet icon with id = "},
      {[&](int i) { return sc.GetLevelUpBonusIconSprite(i); }, 1, "bonus1", "Can't find level up bonus icon with id = "},
      {[&](int i) { return sc.GetWeaponIconSprite(i); }, 3, "weapon3", "Can't find weapon icon with id = "},
      {[&](int i) { return sc.GetItemShopChristmasEventMainBorder(i); }, 1, "xborder1", "Can't find item border with id = "},
      {[&](int i) { return sc.GetItemLuckyRollChristmasEventItemSprite(i); }, 1, "lucky1",
       "Can't find item reward icon with id = "},
  };
  for (const Case& c : cases) {
    // Some lookups share an error text. Without clearing, the "-1" record of the item border case
    // would still be there for the shop border case, and its count would be 2.
    eng.GetLog().ClearRecords();
    EXPECT_EQ(c.lookup(c.lastValid).name, c.hit);
    EXPECT_EQ(Errors(c.error), 0u);
    // One past the end and -1 cover both bounds. Each is then looked for with its id in the text,
    // so a wrong id in the message fails too.
    EXPECT_FALSE(c.lookup(c.lastValid + 1).IsSet());
    EXPECT_EQ(Errors(c.error + std::to_string(c.lastValid + 1)), 1u) << c.error;
    EXPECT_FALSE(c.lookup(-1).IsSet());
    EXPECT_EQ(Errors(c.error + "-1"), 1u) << c.error;
  }
}

TEST_F(SpriteCollectionTest, EnumLookupsUseTheEnumerationsNumber) {
  EXPECT_EQ(sc.GetItemBorderSprite(TestTier::Epic).name, "border2");
  EXPECT_EQ(sc.GetItemTierColor(TestTier::Rare), glm::vec4(0, 1, 0, 1));
  // Index 2 is past the two colours. The fallback is opaque white, which leaves a tinted image
  // visible, and the miss is still logged.
  EXPECT_EQ(sc.GetItemTierColor(TestTier::Epic), glm::vec4(1.f));
  EXPECT_EQ(Errors("Can't find item tier color with id = 2"), 1u);
  EXPECT_EQ(sc.GetCurrencyIconSprite(TestTier::Rare).name, "cur1");
  EXPECT_EQ(sc.GetTrainHeadSkillIcon(TestTier::Common).name, "skill0");
}

TEST_F(SpriteCollectionTest, RankingBadgesClampToTheLastEntry) {
  // Ranks start at 1, so rank r reads entry r - 1. With three entries, rank 3 reads index 2, and
  // 999 is held at that same last index.
  EXPECT_EQ(sc.GetSpiteRankingIconNonHighlight(1).name, "rank0");
  EXPECT_EQ(sc.GetSpiteRankingIconNonHighlight(3).name, "rank2");
  EXPECT_EQ(sc.GetSpiteRankingIconNonHighlight(999).name, "rank2");
  EXPECT_EQ(sc.GetSpiteRankingIconWithHighlight(2).name, "hrank1");
  // Clamping works at the top end only: rank 0 would be index -1, and it gives an unset sprite and
  // an error.
  EXPECT_FALSE(sc.GetSpiteRankingIconWithHighlight(0).IsSet());
  EXPECT_EQ(Errors("Can't find ranking icon with rank = 0"), 1u);
}

TEST_F(SpriteCollectionTest, WrappingLookups) {
  EXPECT_EQ(sc.GetExtraModeKey(TestMode::Normal).name, "key0");
  // RescueCitizen is 2 and there are two key icons, so 2 % 2 wraps to key0.
  EXPECT_EQ(sc.GetExtraModeKey(TestMode::RescueCitizen).name, "key0");
  EXPECT_EQ(sc.GetExtraModeKey(TestMode::BossHunt).name, "key1");
  // Four avatars: 6 % 4 = 2. With the flag set, the id is ignored and the player's own avatar
  // comes back.
  EXPECT_EQ(sc.GetPlayerSpriteByID(6, false).name, "avatar2");
  EXPECT_EQ(sc.GetPlayerSpriteByID(6, true).name, "me");
  // In C++ -1 % 4 is -1, so a plain remainder would index before the list; the expected wrap is to
  // 3.
  EXPECT_EQ(sc.GetPlayerSpriteByID(-1, false).name, "avatar3") << "never a negative index";
  // An empty list leaves nothing to divide by, so this must end in the logged miss and not in a
  // remainder by zero.
  sc.spriteAvatars.clear();
  EXPECT_FALSE(sc.GetPlayerSpriteByID(6, false).IsSet());
  EXPECT_EQ(Errors("Can't find avatar with id = 6"), 1u);
}

TEST_F(SpriteCollectionTest, TrainHeadIdsStartAtOne) {
  EXPECT_EQ(sc.GetTrainHeadIcon(1).name, "head0");
  EXPECT_EQ(sc.GetTrainHeadIcon(3).name, "head2");
  // Id n reads entry n - 1, so with three icons 0 and 4 are the nearest ids outside the range.
  EXPECT_FALSE(sc.GetTrainHeadIcon(0).IsSet());
  EXPECT_FALSE(sc.GetTrainHeadIcon(4).IsSet());
  EXPECT_EQ(Errors("Can't find train head icon with id = "), 2u);
}

}  // namespace

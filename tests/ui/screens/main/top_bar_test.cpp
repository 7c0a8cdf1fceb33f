// The top bar's counters and the power-change popup.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "profiles/player_profile.h"
#include "ui/screens/main/curency_panel.h"
#include "ui/screens/main/total_power_panel.h"
#include "ui/screens/screens_test_support.h"

namespace {

using engine::BigInteger;

// A gameplay world with the main screens and without the result screens. Each test checks for a
// fatal failure after Start, since an ASSERT inside it does not end the test.
class TopBarWorld : public screens_test::ScreenWorld {
 public:
  void Start() {
    screens = {.main = true, .results = false};
    Prepare();
    if (::testing::Test::HasFatalFailure()) return;
    EnterGameplay();
  }
  // Empties the balance and adds `v`, so the result is exactly `v` whatever was there. Going
  // through the profile's methods, rather than writing the field, lets the counter hear of the
  // change.
  void SetDiamonds(long v) {
    player->ConsumeDiamond(player->currentDiamond);
    player->AddDiamond(BigInteger(v));
  }
};

TEST(CurencyPanel, DiamondsArePlainUpTo9999AndShortFrom10000) {
  EXPECT_EQ(CurencyPanel::DiamondText(BigInteger(9999)), "9999");
  EXPECT_EQ(CurencyPanel::DiamondText(BigInteger(10000)), "10 K");
  EXPECT_EQ(CurencyPanel::DiamondText(BigInteger(0)), "0");

  TopBarWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The same boundary on the live counter. No frame is stepped before the text is read, so a plain
  // change shows at once.
  w.SetDiamonds(9999);
  EXPECT_EQ(w.driver.TextOf("DiamondValue"), "9999");
  w.SetDiamonds(10000);
  EXPECT_EQ(w.driver.TextOf("DiamondValue"), "10 K");
}

// The part before the first space must be a number as a whole: "1.23 K" gives 1.23, but "12x K"
// gives 0 rather than 12, and "1,000" gives 0 rather than 1.
TEST(CurencyPanel, LeadingNumberReadsTheFirstPartOrZero) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"1.23 K", 1.23}, {"999", 999}, {"10 K", 10}, {"", 0}, {"abc", 0}, {"1,000", 0}, {"12x K", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CurencyPanel::LeadingNumber(c.text), c.value) << c.text;
}

TEST(CurencyPanel, GoldCountsUpWhenTheCoinsArriveAndRestsOnTheExactText) {
  TopBarWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Empties the balance first, so the sums below are exact: 500, then 1500.
  w.player->ConsumeGold(w.player->currentGold);
  w.player->AddGold(BigInteger(500));
  EXPECT_EQ(w.driver.TextOf("GoldValue"), "500");
  // The coins fly first: the counter waits for the reload.
  w.player->AddGoldWithoutReload(BigInteger(1000));
  w.Frames(2);
  EXPECT_EQ(w.driver.TextOf("GoldValue"), "500");
  auto& e = w.player->goldChangedNeedAnimationEvent;
  // Raising the event by hand plays the part of the coins' arrival; it carries the new total,
  // 1500, as the value to count to.
  e.curGold = w.player->currentGold;
  Kestrel::Core::Runtime::EventManager::Instance().Raise(e);
  // Halfway through, from 500 toward the 1.50 of "1.50 K", with the suffix.
  w.Advance(0.2);
  const std::string midway = w.driver.TextOf("GoldValue");
  EXPECT_NE(midway, "500");
  EXPECT_NE(midway.find(" K"), std::string::npos) << midway;
  // With the 0.2 s before it, 0.8 s have passed and the count must be over: the text, the colour
  // and the number behind it all rest on their final values.
  w.Advance(0.6);
  EXPECT_EQ(w.driver.TextOf("GoldValue"), CurencyPanel::GoldText(BigInteger(1500)));
  EXPECT_EQ(w.driver.ColorOf("GoldValue"), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(w.eng.FindObjectOfType<CurencyPanel>()->TempGoldValueNow(), BigInteger(1500));
}

TEST(CurencyPanel, APlainChangeDuringTheCountEndsTheFlashAndPulse) {
  TopBarWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // Adding without a reload and then reloading starts the animated count, which AddGold alone does
  // not.
  w.player->AddGoldWithoutReload(BigInteger(1000));
  w.player->ReloadGold();
  w.Advance(0.15);
  // Without this check the final comparison with white could pass even if no flash had ever
  // started.
  ASSERT_NE(w.driver.ColorOf("GoldValue"), glm::vec4(1, 1, 1, 1)) << "the count's flash is running";
  // A kill's gold arrives mid-count.
  w.player->AddGold(BigInteger(5));
  // Long enough for the interrupted count to have run out. The text must be the total including
  // the late 5 gold, and neither the tint nor the enlarged scale may remain.
  w.Advance(1.0);
  EXPECT_EQ(w.driver.TextOf("GoldValue"), CurencyPanel::GoldText(w.player->currentGold));
  EXPECT_EQ(w.driver.ColorOf("GoldValue"), glm::vec4(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(w.driver.Find("GoldValue")->GetTransform().LocalScale().x, 1.f);
}

TEST(TotalPowerPanel, ShowsTheChangeWithItsSignAndClosesItself) {
  TopBarWorld w;
  w.Start();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  // The popup starts hidden, so the lookup passes true.
  auto* popup = w.eng.FindObjectOfType<TotalPowerPanel>(true);
  ASSERT_NE(popup, nullptr);
  struct Case {
    long oldPower, newPower;
    const char* oldText;
    const char* change;
    bool white;
  };
  // The first label shows the new power, despite its name. The second shows the difference: 500 -
  // 2000 = -1500 becomes "-1.5 K". An unchanged power gives "+0" in white with no arrow sprite.
  const Case cases[] = {{100, 150, "<sprite=6> 150", "+50 <sprite=4>", false},
                        {2000, 500, "<sprite=6> 500", "-1.5 K <sprite=5>", false},
                        {70, 70, "<sprite=6> 70", "+0", true}};
  for (const Case& c : cases) {
    // The popup is still open from the previous case, so each call must replace both texts and the
    // colour.
    popup->SetInfo(BigInteger(c.oldPower), BigInteger(c.newPower));
    w.Frames(1);
    EXPECT_TRUE(w.driver.IsVisible("TotalPowerPanel"));
    EXPECT_EQ(w.driver.RichTextOf("OldPowerTxt"), c.oldText);
    EXPECT_EQ(w.driver.RichTextOf("NewPowerTxt"), c.change);
    const glm::vec4 color = *w.driver.ColorOf("NewPowerTxt");
    const glm::vec4 expected = c.white ? glm::vec4(1, 1, 1, 1)
                               : c.newPower > c.oldPower ? popup->upColor
                                                         : popup->downColor;
    EXPECT_EQ(color, expected) << c.change;
  }
  // A new change restarts the timer: open 2.5 s after the first change, closed 2 s after the last.
  w.Advance(1.5);
  popup->SetInfo(BigInteger(1), BigInteger(2));
  w.Advance(1.0);
  EXPECT_TRUE(popup->IsVisible());
  // 1.0 + 1.2 = 2.2 s since the last change, just past the 2 s.
  w.Advance(1.2);
  EXPECT_FALSE(popup->IsVisible());
}

}  // namespace

/*
 * Checks the life of a toast: it rises, stays, fades and returns to its pool. ShowTooltip hands
 * out the toast, Advance steps the frames, and the checks compare position, alpha and active state
 * at chosen moments within a life of about two seconds.
 */
#include <gtest/gtest.h>

#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/tooltip/float_text_tooltip.h"
#include "ui/tooltip/toop_tip_panel.h"
#include "ui/ui_fw_fixture.h"

namespace {

class ToopTipPanelTest : public UiFwTest {
 protected:
  // Toasts become children of this layer, and `toast` is set here anew for each test.
  void SetUp() override { toast = Box("Toasts", Root(), {0, 0}, {1080, 1920}).AddComponent<ToopTipPanel>(); }
  ToopTipPanel* toast = nullptr;
};

TEST_F(ToopTipPanelTest, ToastRisesFadesAndGoesBackToItsPool) {
  FloatTextTooltip* t = toast->ShowTooltip("Not enough gold !");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetText()->GetText(), "Not enough gold !");
  EXPECT_EQ(&t->GetTransform().Parent()->GetGameObject(), &toast->GetGameObject());
  EXPECT_FLOAT_EQ(t->GetTransform().LocalPosition().y, FloatTextTooltip::START_Y);
  Advance(0.5f);
  EXPECT_NEAR(t->GetTransform().LocalPosition().y, FloatTextTooltip::TARGET_Y, 0.01f);
  EXPECT_NEAR(t->Background()->Color().a, 0.6f, 1e-4f);
  EXPECT_NEAR(t->GetText()->Color().a, 1.f, 1e-4f);
  EXPECT_TRUE(driver.IsVisible(t->GetGameObject()));
  // Brings the total to 2.1 s, just past the toast's life.
  Advance(1.6f);
  EXPECT_FALSE(t->GetGameObject().ActiveSelf());

  // Reused from the pool, from the bottom again.
  FloatTextTooltip* again = toast->ShowTooltip("Coming Soon");
  EXPECT_EQ(again->GetText()->GetText(), "Coming Soon");
  EXPECT_FLOAT_EQ(again->GetTransform().LocalPosition().y, FloatTextTooltip::START_Y);
}

// Repeating the text at 1.9 s restarts the wait without restarting the rise. The toast is still up
// 1.8 s after the repeat (0.5 + 1.3) and gone at 2.1 s, whereas the first timer would have ended
// it during the 0.5 s step.
TEST_F(ToopTipPanelTest, TheSameTextAgainKeepsOneToastUpForAWholeDurationFromThen) {
  FloatTextTooltip* first = toast->ShowTooltip("Not enough gold !");
  Advance(1.9f);  // fading out already
  FloatTextTooltip* again = toast->ShowTooltip("Not enough gold !");
  EXPECT_EQ(again, first);
  // Another text is a toast of its own.
  FloatTextTooltip* other = toast->ShowTooltip("No wagons to merge !");
  EXPECT_NE(other, first);
  Advance(0.5f);
  // Back in full sight where it had risen to, not from the bottom again.
  EXPECT_NEAR(first->GetTransform().LocalPosition().y, FloatTextTooltip::TARGET_Y, 0.01f);
  EXPECT_NEAR(first->GetText()->Color().a, 1.f, 1e-4f);
  Advance(1.3f);
  EXPECT_TRUE(first->GetGameObject().ActiveSelf());
  Advance(0.3f);
  EXPECT_FALSE(first->GetGameObject().ActiveSelf());
  EXPECT_FALSE(other->GetGameObject().ActiveSelf());
  // Once it is gone the text shows again from the bottom.
  FloatTextTooltip* later = toast->ShowTooltip("Not enough gold !");
  EXPECT_FLOAT_EQ(later->GetTransform().LocalPosition().y, FloatTextTooltip::START_Y);
}

TEST_F(ToopTipPanelTest, ToastWaitsInGameTime) {
  FloatTextTooltip* t = toast->ShowTooltip("Coming Soon");
  auto freeze = eng.GetTimeScale().Freeze("test");
  // Well over a toast's life, so only a wait on game time keeps it up; after the release the full
  // life still has to pass.
  Advance(3.f);
  EXPECT_TRUE(t->GetGameObject().ActiveSelf());
  freeze.Release();
  Advance(2.1f);
  EXPECT_FALSE(t->GetGameObject().ActiveSelf());
}

}  // namespace

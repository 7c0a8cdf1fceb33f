/*
 * Drives the small layout components on a test engine: room kept for a banner, an ad badge that
 * leaves, an effect scaled with its container and a relay for animation events. Each test builds
 * boxes under the root and adds the component to one of them. Changes then arrive through the game
 * hooks, a resize or a direct event, and the result is read from the rect, the object or a
 * counter.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/ui/rect_transform_utils.h"
#include "engine/transform.h"
#include "ui/layout/animation_trigger.h"
#include "ui/layout/auto_offset_ui_for_banner_ads.h"
#include "ui/layout/auto_scale_vfx_ui.h"
#include "ui/layout/auto_set_ads_icon_visibility.h"
#include "ui/ui_fw_fixture.h"

using engine::RectTransformUtils;

namespace {

// The flags below are captured through `this` by the hooks, so flipping one in a test changes what
// the hook answers next time it is asked.
class LayoutComponentsTest : public UiFwTest {
 protected:
  engine::RectTransform& Stretched(const std::string& name) {
    engine::GameObject& go = Box(name, Root(), {0, 0}, {0, 0});
    Stretch(go);
    return engine::RectTransformOf(go);
  }
  bool banner = true;
  bool noAds = false;
};

TEST_F(LayoutComponentsTest, BottomBarKeepsRoomForTheBannerFollowingTheRemoteSwitchOnly) {
  auto& hooks = UIGameHooks::Of(eng);
  hooks.showBannerAds = [this] { return banner; };
  engine::RectTransform& bar = Stretched("BottomPanel");
  bar.GetGameObject().AddComponent<AutoOffsetUIForBannerAds>();
  eng.Step(1.f / 60.f);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetBottom(bar), 180.f);
  // The argument does not matter to the bar: it asks showBannerAds again, still gets true and
  // keeps its 180.
  hooks.NotifyNoAds(true);  // the no-ads item was claimed
  EXPECT_FLOAT_EQ(RectTransformUtils::GetBottom(bar), 180.f);
  banner = false;
  // No frame is stepped between the flip and the check, so the notification itself makes the bar
  // read the switch again.
  hooks.NotifyNoAds(true);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetBottom(bar), 0.f);
}

TEST_F(LayoutComponentsTest, BannerSwitchUnsetMeansNoRoom) {
  engine::RectTransform& bar = Stretched("BottomPanel");
  // Starting from 50 shows that the component writes 0 rather than leaving the offset as it was.
  RectTransformUtils::SetBottom(bar, 50.f);
  bar.GetGameObject().AddComponent<AutoOffsetUIForBannerAds>();
  eng.Step(1.f / 60.f);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetBottom(bar), 0.f);
}

TEST_F(LayoutComponentsTest, AdBadgeGoesAwayOnNoAdsAndGivesItsRoom) {
  UIGameHooks::Of(eng).isNoAds = [this] { return noAds; };
  engine::RectTransform& label = Stretched("Label");
  RectTransformUtils::SetLeft(label, 90.f);
  RectTransformUtils::SetRight(label, 10.f);
  engine::GameObject& badge = Box("AdBadge", Root(), {0, 0}, {60, 60});
  badge.AddComponent<AutoSetAdsIconVisibility>()->SetRepositionTargets({&label});
  eng.Step(1.f / 60.f);
  ASSERT_NE(driver.Find("AdBadge"), nullptr);
  EXPECT_TRUE(badge.ActiveSelf());

  UIGameHooks::Of(eng).NotifyNoAds(false);
  EXPECT_TRUE(badge.ActiveSelf());
  // noAds still answers false here, so the badge goes by the notification's argument, unlike the
  // banner bar.
  UIGameHooks::Of(eng).NotifyNoAds(true);
  EXPECT_FALSE(badge.ActiveSelf());
  EXPECT_FLOAT_EQ(RectTransformUtils::GetLeft(label), 10.f);
  // The badge is inactive at once, but is gone from the tree only after a step.
  eng.Step(1.f / 60.f);
  EXPECT_EQ(driver.Find("AdBadge"), nullptr);
}

TEST_F(LayoutComponentsTest, AdBadgeOfAPlayerWithNoAdsGoesAtOnce) {
  UIGameHooks::Of(eng).isNoAds = [] { return true; };
  engine::GameObject& badge = Box("AdBadge", Root(), {0, 0}, {60, 60});
  badge.AddComponent<AutoSetAdsIconVisibility>();
  eng.Step(1.f / 60.f);
  eng.Step(1.f / 60.f);
  EXPECT_EQ(driver.Find("AdBadge"), nullptr);
}

TEST_F(LayoutComponentsTest, VfxScalesWithItsContainer) {
  engine::GameObject& container = Box("Container", Root(), {0, 0}, {200, 100});
  engine::GameObject& vfx = Box("Vfx", container.GetTransform(), {0, 0}, {10, 10});
  // The scale is the base times current size over reference size: 200x100 gives (2, 3), and 400x50
  // gives 2 * 400/200 = 4 and 3 * 50/100 = 1.5. The z scale stays 120.
  container.AddComponent<AutoScaleVFXUI>()->SetInfo(&vfx, &engine::RectTransformOf(container), {2, 3}, {200, 100});
  eng.Step(1.f / 60.f);
  EXPECT_EQ(vfx.GetTransform().LocalScale(), glm::vec3(2, 3, 120));
  engine::RectTransformOf(container).SetSizeDelta({400, 50});
  eng.Step(1.f / 60.f);
  EXPECT_EQ(vfx.GetTransform().LocalScale(), glm::vec3(4, 1.5f, 120));
  // One line for each of the two sizes.
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Info, "currentVFXContainerSize: "), 2u);
}

TEST_F(LayoutComponentsTest, AnimationTriggerRunsItsListenersOnTheClipEvent) {
  engine::GameObject& go = Box("Chest", Root(), {0, 0}, {10, 10});
  auto* trigger = go.AddComponent<AnimationTrigger>();
  int calls = 0;
  trigger->OnAnimationTrigger().AddListener([&] { ++calls; });
  trigger->OnAnimationEvent(engine::AnimationEvent{0.5f, "Trigger"});
  trigger->OnAnimationEvent(engine::AnimationEvent{0.6f, "Other"});
  trigger->Trigger();
  // One call from the event named "Trigger" and one from the direct Trigger(); "Other" is ignored.
  EXPECT_EQ(calls, 2);
}

}  // namespace

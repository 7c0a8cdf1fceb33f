/*
 * Checks which object a pointer reaches and what follows from it: clicks, pressed and disabled
 * looks, drags and cancelled presses. HitWorld builds a small scene with a full-screen image and a
 * button in front of it, and counts the button's clicks. Tests give points in canvas units around
 * the centre, and Screen converts them before they go to the event system. Table tests build a new
 * world for each case, so no press, group or canvas carries over to the next.
 */
#include "engine/ui/event_system.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A background, a button in the middle, and whatever a case puts over it.
struct HitWorld : UiWorld {
  HitWorld() {
    // Created before the button, so it lies behind it and catches whatever misses it.
    Stretch(ImageBox("Back", Root(), {0, 0}, {0, 0}).GetGameObject());
    play = ImageBox("Play", Root(), {0, 0}, {300, 120}).GetGameObject().AddComponent<Button>();
    // The listener keeps a pointer to this object, so a HitWorld must not be copied or moved once
    // built.
    play->OnClick().AddListener([this] { ++clicks; });
  }

  // Added as the last child of its parent, so it lies in front of the siblings already there.
  // Stretching makes it fill the parent, whatever that is: the whole canvas or just a small
  // window.
  Image& Blocker(Transform& parent) {
    Image& img = ImageBox("Blocker", parent, {0, 0}, {0, 0});
    Stretch(img.GetGameObject());
    img.SetColor({0, 0, 0, 0.6f});
    return img;
  }

  std::string HitName(glm::vec2 canvasPoint) {
    auto hit = Events().Raycast(Screen(canvasPoint));
    return hit ? hit->gameObject->Name() : "nothing";
  }

  Button* play = nullptr;
  int clicks = 0;
};

// Gives single tests the same scene as a fixture, while the tables create HitWorld directly, once
// per case.
class HitTest : public ::testing::Test, public HitWorld {};

}  // namespace

TEST(EventSystem, FrontmostRaycastTargetCatchesThePointer) {
  struct Case {
    const char* name;
    std::function<void(HitWorld&)> setup;
    const char* hit;
  };
  const Case cases[] = {
      {"nothing over the button", [](HitWorld&) {}, "Play"},
      {"full-screen image over it", [](HitWorld& w) { w.Blocker(w.Root()); }, "Blocker"},
      {"transparent image still blocks", [](HitWorld& w) { w.Blocker(w.Root()).SetColor({1, 1, 1, 0}); }, "Blocker"},
      {"not a raycast target", [](HitWorld& w) { w.Blocker(w.Root()).SetRaycastTarget(false); }, "Play"},
      {"inactive object", [](HitWorld& w) { w.Blocker(w.Root()).GetGameObject().SetActive(false); }, "Play"},
      {"disabled image", [](HitWorld& w) { w.Blocker(w.Root()).SetEnabled(false); }, "Play"},
      {"group that lets raycasts through",
       [](HitWorld& w) { w.Blocker(w.Root()).GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
       "Play"},
      {"group above that lets raycasts through",
       [](HitWorld& w) {
         // The group sits on a parent and not on the image, so the case shows that its setting is
         // passed down.
         GameObject& layer = CreateUIObject("Layer", w.Root());
         UiWorld::Stretch(layer);
         layer.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         w.Blocker(layer.GetTransform());
       },
       "Play"},
      {"a group ignoring its parents blocks again",
       [](HitWorld& w) {
         GameObject& layer = CreateUIObject("Layer", w.Root());
         UiWorld::Stretch(layer);
         layer.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         // The image's own group cuts it off from the layer's setting, and its own setting lets it
         // block.
         w.Blocker(layer.GetTransform()).GetGameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       "Blocker"},
      {"disabled group does nothing",
       [](HitWorld& w) {
         auto* g = w.Blocker(w.Root()).GetGameObject().AddComponent<CanvasGroup>();
         g->SetBlocksRaycasts(false);
         g->SetEnabled(false);
       },
       "Blocker"},
      {"earlier sibling is behind", [](HitWorld& w) { w.Blocker(w.Root()).GetTransform().SetAsFirstSibling(); }, "Play"},
      {"canvas sorted behind", [](HitWorld& w) { w.Blocker(w.MakeCanvas("Under", -1).GetTransform()); }, "Play"},
      {"canvas sorted in front", [](HitWorld& w) { w.Blocker(w.MakeCanvas("Over", 1).GetTransform()); }, "Blocker"},
      {"same sorting order: the canvas enabled later",
       [](HitWorld& w) { w.Blocker(w.MakeCanvas("Later", 0).GetTransform()); }, "Blocker"},
      {"nested canvas sorted behind its root",
       [](HitWorld& w) {
         GameObject& holder = CreateUIObject("Holder", w.Root());
         UiWorld::Stretch(holder);
         auto* nested = holder.AddComponent<Canvas>();
         // Without the override the nested canvas would take its root's order, and the -5 would
         // have no effect.
         nested->SetOverrideSorting(true);
         nested->SetSortingOrder(-5);
         w.Blocker(holder.GetTransform());
       },
       "Play"},
      {"clipped away by a mask",
       [](HitWorld& w) {
         // The window reaches from y = 300 to 500, while the button takes up only -60 to 60. The
         // centre is therefore inside the oversized image but outside the mask.
         GameObject& window = w.Box("Window", w.Root(), {0, 400}, {200, 200});
         window.AddComponent<RectMask2D>();
         // Big enough to cover the button, but the mask keeps it inside the window.
         RectTransformOf(w.Blocker(window.GetTransform()).GetGameObject()).SetSizeDelta({3000, 3000});
       },
       "Play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitWorld w;
    c.setup(w);
    EXPECT_EQ(w.HitName({0, 0}), c.hit);
    // Sends a real tap as well, so the click is checked along the whole path from pointer to
    // listener and not just the lookup.
    w.Tap({0, 0});
    EXPECT_EQ(w.clicks, std::string(c.hit) == "Play" ? 1 : 0) << "a click goes where the hit goes";
    // A second point near the corner, well away from the button. With nothing in the way it
    // reaches the background; a blocker over the whole screen catches it here too.
    EXPECT_EQ(w.HitName({500, 900}), std::string(c.hit) == "Play" ? "Back" : c.hit);
  }
}

TEST_F(HitTest, RaycastAllListsEverythingUnderThePointerTopFirst) {
  Blocker(Root());
  const auto hits = Events().RaycastAll(Screen({0, 0}));
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Blocker", "Play", "Back"}));
  // The screen point is worked out while the canvas still exists, as it is needed again after the
  // canvas is gone.
  const glm::vec2 centre = Screen({0, 0});
  EXPECT_TRUE(Events().IsPointerOverUI(centre));
  eng.Destroy(&Root().GetGameObject());
  // Carries out the destruction now, without running a frame.
  eng.FlushDestroyed();
  EXPECT_FALSE(Events().IsPointerOverUI(centre));
}

TEST_F(HitTest, HitTestingFollowsScaledAndRotatedParents) {
  GameObject& holder = Box("Holder", Root(), {300, 0}, {100, 100});
  holder.GetTransform().SetLocalScale({3, 3, 1});
  ImageBox("Small", holder.GetTransform(), {0, 0}, {20, 20});
  EXPECT_EQ(HitName({300 + 29, 0}), "Small");  // 20 * 3 wide around (300, 0)
  // The scaled image ends 30 units from its centre. The holder's own rectangle, 300 units wide
  // after scaling, covers this point too, but it has no image to catch the pointer.
  EXPECT_EQ(HitName({300 + 31, 0}), "Back");
}

TEST(EventSystem, ButtonClicksOnlyWhenPressedAndReleasedOverItWhileInteractable) {
  struct Case {
    const char* name;
    bool interactable;
    std::vector<glm::vec2> path;  // down at the first point, moves, up at the last
    int clicks;
  };
  // The button is 300 × 120 around the centre, so it reaches 150 to each side and 60 up and down:
  // (100, 40) is still on it, (0, 500) is not.
  const glm::vec2 in{0, 0}, in2{100, 40}, out{0, 500};
  const Case cases[] = {
      {"tap", true, {in, in}, 1},
      {"release elsewhere on the button", true, {in, in2}, 1},
      {"released outside", true, {in, out}, 0},
      {"pressed outside, released on it", true, {out, in}, 0},
      {"slides out and back in", true, {in, out, in}, 1},
      {"not interactable", false, {in, in}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitWorld w;
    w.play->SetInteractable(c.interactable);
    EventSystem& es = w.Events();
    es.PointerDown(w.Screen(c.path.front()));
    // Sends only the points between the first and the last. Two-point paths therefore get no move
    // at all, and the release alone has to show where the pointer ended up.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) es.PointerMove(w.Screen(c.path[i]));
    es.PointerUp(w.Screen(c.path.back()));
    EXPECT_EQ(w.clicks, c.clicks);
    // The pointer must be up again in each case, including those where no click came of it.
    EXPECT_FALSE(es.IsPointerDown());
  }
}

TEST_F(HitTest, ButtonShowsPressedAndDisabledStates) {
  auto& image = *play->GetGameObject().GetComponent<Image>();
  EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Normal);
  Events().PointerDown(Screen({0, 0}));
  EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(image.Tint(), play->Colors().pressedColor);
  // The button follows the pointer while it is held, so leaving it ends the pressed look before
  // the release.
  Events().PointerMove(Screen({0, 500}));
  EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Normal) << "held down but no longer over it";
  Events().PointerUp(Screen({0, 500}));

  play->SetInteractable(false);
  EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(image.Tint(), play->Colors().disabledColor);

  // Sprite swap: the pressed sprite shows while held, the disabled one while not interactable.
  play->SetTransition(Transition::SpriteSwap);
  // The button is still disabled here, so the disabled tint has to be taken back when the
  // transition changes.
  EXPECT_EQ(image.Tint(), glm::vec4(1.f)) << "no tint left from the other look";
  SpriteState sprites;
  sprites.pressedSprite = {"btn_pressed"};
  sprites.disabledSprite = {"btn_off"};
  play->SetSpriteState(sprites);
  // The button was disabled before the sprites were set, so setting them must update the look at
  // once.
  EXPECT_EQ(image.ActiveSprite().name, "btn_off");
  play->SetInteractable(true);
  Events().PointerDown(Screen({0, 0}));
  EXPECT_EQ(image.ActiveSprite().name, "btn_pressed");
  Events().PointerUp(Screen({0, 0}));
  EXPECT_EQ(image.ActiveSprite().name, "");
  // The first press was released outside the button, so only the second one counts.
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, CanvasGroupsMultiplyAlphaAndGateInteraction) {
  GameObject& panel = CreateUIObject("Panel", Root());
  Stretch(panel);
  auto* outer = panel.AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  // Passing false keeps the local layout. The panel fills the canvas, so the button stays in the
  // centre, where the taps below expect it.
  play->GetTransform().SetParent(&panel.GetTransform(), false);
  auto* inner = play->GetGameObject().AddComponent<CanvasGroup>();
  inner->SetAlpha(0.5f);
  auto& image = *play->GetGameObject().GetComponent<Image>();
  image.SetColor({1, 1, 1, 0.8f});
  // The alphas of both groups multiply with the image's own: 0.8 · 0.5 · 0.5 = 0.2.
  EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.8f * 0.25f);

  outer->SetInteractable(false);
  // The answer changes at once, whereas the button's look needs the next frame to follow.
  EXPECT_FALSE(play->IsInteractable());
  eng.Step(0.f);  // the look follows groups each frame
  EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Disabled);
  Tap({0, 0});
  EXPECT_EQ(clicks, 0) << "the press lands but the button ignores it";
  // Not being interactable does not let the pointer through: the button still catches it, so
  // nothing behind it would get the tap.
  EXPECT_EQ(Events().Raycast(Screen({0, 0}))->gameObject, &play->GetGameObject());

  inner->SetIgnoreParentGroups(true);
  EXPECT_TRUE(play->IsInteractable());
  eng.Step(0.f);  // the disabled tint goes
  // Ignoring the parent groups drops the panel's alpha along with its lock, leaving 0.8 · 0.5 =
  // 0.4.
  EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.8f * 0.5f);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, DraggingAScrollViewReleasesThePressedRowWithoutAClick) {
  GameObject& list = Box("List", Root(), {0, 0}, {400, 400});
  list.AddComponent<Image>();
  auto* scroll = list.AddComponent<ScrollRect>();
  GameObject& content = CreateUIObject("Content", list.GetTransform());
  auto& crt = RectTransformOf(content);
  // Anchors and pivot tie the content to the top edge of the list. With 1200 units in a view of
  // 400 there is room to scroll by 800, so the drag below stays clear of the limits.
  crt.SetAnchors({0, 1}, {1, 1});
  crt.SetPivot({0.5f, 1});
  crt.SetSizeDelta({0, 1200});
  scroll->SetContent(&crt);
  // With inertia the content could move on after the release, and the exact position checked at
  // the end would no longer hold.
  scroll->SetInertia(false);
  play->GetTransform().SetParent(&content.GetTransform(), false);
  RectTransformOf(play->GetGameObject()).SetAnchors({0.5f, 1}, {0.5f, 1});
  RectTransformOf(play->GetGameObject()).SetAnchoredPosition({0, -200});  // at canvas (0, 0)

  Events().PointerDown(Screen({0, 0}));
  EXPECT_TRUE(play->IsPressed());
  Events().PointerMove(Screen({0, 4}));  // below the drag threshold: still a press
  EXPECT_EQ(Events().DraggedObject(), nullptr);
  Events().PointerMove(Screen({0, 100}));
  // The press began on the button, but the drag goes to the scroll view above it in the hierarchy.
  // That takes the press away from the button, so releasing later gives no click.
  EXPECT_EQ(Events().DraggedObject(), &list);
  EXPECT_FALSE(play->IsPressed());
  Events().PointerMove(Screen({0, 150}));
  Events().PointerUp(Screen({0, 150}));
  EXPECT_EQ(clicks, 0);
  // The content has moved by the full distance from the press point, including the part below the
  // threshold.
  EXPECT_FLOAT_EQ(crt.AnchoredPosition().y, 150.f);
  EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(HitTest, DisabledEventSystemIgnoresInputAndCancelsPresses) {
  Events().PointerDown(Screen({0, 0}));
  // Disabling during a press has to let go of the button at once, since the release that follows
  // is ignored and could not do it.
  Events().SetEnabled(false);
  EXPECT_FALSE(play->IsPressed());
  Events().PointerUp(Screen({0, 0}));
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  Events().SetEnabled(true);
  // The cancelled press leaves nothing behind: after enabling, one tap gives exactly one click.
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ListenersMayRemoveThemselvesWhileTheClickRuns) {
  // Declared before the listener because the lambda captures it by reference; its real value
  // arrives only when AddListener returns, well before the first tap.
  UIEvent<>::ListenerId id = 0;
  int once = 0;
  id = play->OnClick().AddListener([&] {
    ++once;
    play->OnClick().RemoveListener(id);
  });
  Tap({0, 0});
  Tap({0, 0});
  EXPECT_EQ(once, 1);
  // The listener from HitWorld still hears both taps, so removing one during the click neither
  // skips nor drops the other.
  EXPECT_EQ(clicks, 2);
}

/*
 * Finds, clicks, reads and drags UI objects by name through UiTestDriver, and checks both its
 * answers and the reasons it gives for failing. The fixture builds two panels that repeat one
 * button name, so that lookup by bare name can be ambiguous, and counts purchases to tell a click
 * that arrived from one that was only reported. Clicks go through the event system, so whatever
 * lies on top, is inactive or is not interactable affects them as it would a player's pointer.
 * Tests that change the scene put it back before the next check relies on it.
 */
#include "engine/ui/ui_test_driver.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A shop panel with a buy button and its price label, and a settings panel with its own close
// button named like the shop's.
class DriverTest : public UiTest {
 protected:
  DriverTest() {
    GameObject& shop = CreateUIObject("ShopPanel", Root());
    Stretch(shop);
    buy = ImageBox("BuyButton", shop.GetTransform(), {0, -300}, {300, 120}).GetGameObject().AddComponent<Button>();
    buy->OnClick().AddListener([this] { ++bought; });
    price = CreateUIObject("Price", buy->GetTransform()).AddComponent<Text>();
    price->SetText("<sprite=9><color=red>120</color>");
    // Lets presses on the label reach the button's image behind it.
    price->SetRaycastTarget(false);
    ImageBox("CloseButton", shop.GetTransform(), {400, 800}, {100, 100}).GetGameObject().AddComponent<Button>();

    GameObject& settings = CreateUIObject("SettingPanel", Root());
    Stretch(settings);
    ImageBox("CloseButton", settings.GetTransform(), {400, 800}, {100, 100}).GetGameObject().AddComponent<Button>();
    // Inactive, so this full-size panel with its button at the same place as the shop's does not
    // take part in clicks, yet its objects can still be found.
    settings.SetActive(false);
  }

  // Borrows the engine from UiWorld, a base class, which is therefore built first and destroyed
  // last.
  UiTestDriver ui{eng};
  Button* buy = nullptr;
  Text* price = nullptr;
  int bought = 0;
};

}  // namespace

TEST_F(DriverTest, FindsByUniqueNameOrByPath) {
  EXPECT_EQ(ui.Find("BuyButton"), &buy->GetGameObject());
  EXPECT_EQ(ui.Find("ShopPanel/BuyButton/Price"), &price->GetGameObject());
  EXPECT_EQ(ui.Find("Canvas/ShopPanel/BuyButton"), &buy->GetGameObject()) << "a full path works too";
  ASSERT_NE(ui.Find("SettingPanel/CloseButton"), nullptr) << "inactive objects are found";

  // Two objects share this name, so Find returns null rather than picking one, and the error lists
  // both full paths, the inactive one included.
  EXPECT_EQ(ui.Find("CloseButton"), nullptr);
  EXPECT_NE(ui.LastError().find("ambiguous"), std::string::npos);
  EXPECT_NE(ui.LastError().find("'Canvas/ShopPanel/CloseButton'"), std::string::npos);
  EXPECT_NE(ui.LastError().find("'Canvas/SettingPanel/CloseButton'"), std::string::npos);

  EXPECT_EQ(ui.Find("NoSuchButton"), nullptr);
  EXPECT_EQ(ui.LastError(), "No UI object matches 'NoSuchButton'");
  EXPECT_EQ(ui.Find("BuyButton/Missing"), nullptr);
}

TEST_F(DriverTest, ClicksThroughTheEventSystemAndReportsWhatStoppedIt) {
  ClickResult r = ui.Click("BuyButton");
  EXPECT_TRUE(r) << r.message;
  EXPECT_EQ(bought, 1);
  EXPECT_TRUE(ui.Click("BuyButton/Price")) << "a label on a button clicks the button";
  EXPECT_EQ(bought, 2);

  // A popup's dimmer covers the screen.
  GameObject& dimmer = ImageBox("Dimmer", Root(), {0, 0}, {0, 0}).GetGameObject();
  // Stretching replaces the zero size with the whole canvas. Being the last child of the root, the
  // dimmer lies above the shop panel.
  Stretch(dimmer);
  r = ui.Click("BuyButton");
  EXPECT_EQ(r.outcome, ClickOutcome::Blocked);
  EXPECT_EQ(r.blockedBy, &dimmer);
  EXPECT_EQ(r.message, "Click on 'Canvas/ShopPanel/BuyButton' was blocked by 'Canvas/Dimmer'");
  EXPECT_EQ(bought, 2);
  // Hidden again, or the following clicks would report Blocked instead of the outcome under test.
  dimmer.SetActive(false);

  buy->SetInteractable(false);
  EXPECT_EQ(ui.Click("BuyButton").outcome, ClickOutcome::NotInteractable);
  // Asked through the label, the answer comes from the button above it in the hierarchy.
  EXPECT_FALSE(ui.IsInteractable("BuyButton/Price"));
  buy->SetInteractable(true);

  EXPECT_EQ(ui.Click("SettingPanel/CloseButton").outcome, ClickOutcome::NotVisible);
  EXPECT_EQ(ui.Click("Nothing").outcome, ClickOutcome::NotFound);
  EXPECT_EQ(ui.Click("ShopPanel").outcome, ClickOutcome::NoClickHandler) << "nothing catches the pointer there";
  EXPECT_EQ(bought, 2);
}

TEST_F(DriverTest, ReadsTextColourAndVisibility) {
  EXPECT_EQ(ui.TextOf("BuyButton"), "120") << "the label below, without markup";
  EXPECT_EQ(ui.RichTextOf("Price"), "<sprite=9><color=red>120</color>");
  buy->GetGameObject().GetComponent<Image>()->SetColor({0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(ui.ColorOf("BuyButton"), glm::vec4(0.2f, 0.4f, 0.6f, 1));
  // The panel has no image of its own, and the colour is not taken from the button below it,
  // whereas TextOf does look at children.
  EXPECT_EQ(ui.ColorOf("ShopPanel"), std::nullopt);

  struct Case {
    const char* name;
    std::function<void()> change, undo;
    bool visible;
  };
  GameObject& shop = *ui.Find("ShopPanel");
  auto* group = shop.AddComponent<CanvasGroup>();
  auto& rt = RectTransformOf(buy->GetGameObject());
  // The canvas is 1080 units wide, so x runs from -540 to 540. The button is 300 wide: at x = 2000
  // it starts at 1850, wholly outside, while at 600 it starts at 450 and 90 units still show. Each
  // undo restores the built state, so a row tests one cause alone.
  const Case cases[] = {
      {"as built", [] {}, [] {}, true},
      {"panel inactive", [&] { shop.SetActive(false); }, [&] { shop.SetActive(true); }, false},
      {"faded out", [&] { group->SetAlpha(0); }, [&] { group->SetAlpha(1); }, false},
      {"half faded", [&] { group->SetAlpha(0.5f); }, [&] { group->SetAlpha(1); }, true},
      {"moved off screen", [&] { rt.SetAnchoredPosition({2000, 0}); }, [&] { rt.SetAnchoredPosition({0, -300}); }, false},
      {"partly on screen", [&] { rt.SetAnchoredPosition({600, 0}); }, [&] { rt.SetAnchoredPosition({0, -300}); }, true},
      {"canvas disabled", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }, false},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(ui.IsVisible("BuyButton"), c.visible) << c.name;
    c.undo();
  }
  EXPECT_FALSE(ui.IsVisible("SettingPanel/CloseButton"));
}

TEST_F(DriverTest, DragMovesThePointerInCanvasUnits) {
  struct Spy : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    glm::vec2 start{0}, last{0};
    bool ended = false;
    // Takes the press position, so that movement made before the drag is recognised still counts
    // in the distance.
    void OnBeginDrag(PointerEventData& e) override { start = e.pressPosition; }
    void OnDrag(PointerEventData& e) override { last = e.position; }
    void OnEndDrag(PointerEventData&) override { ended = true; }
  };
  auto* spy = buy->GetGameObject().AddComponent<Spy>();
  ASSERT_TRUE(ui.Drag("BuyButton", {0, 400}));
  EXPECT_TRUE(spy->ended);
  // The sign stays positive because canvas and screen y point the same way.
  EXPECT_EQ(spy->last - spy->start, glm::vec2(0, 200)) << "400 canvas units are 200 pixels in this window";
}

/*
 * Builds tab bars in code and drives them like a player, checking which content shows, how the
 * buttons look and what is announced. A typical test calls MakeTabs to create buttons, contents
 * and the event listener, sets a default or some locks, then calls SetInfo, which picks the first
 * current tab. Advance runs frames until the UI has settled, and Press clicks a button by object
 * name. MainBottomTabTest reuses the same bar with MainBottomTab buttons, whose locks follow stage
 * numbers returned by hooks, so CheckUnlockState has to run again after those numbers change.
 */
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "engine/transform.h"
#include "ui/tabs/main_bottom_tab.h"
#include "ui/tabs/tab_button_ui.h"
#include "ui/tabs/tabs_ui.h"
#include "ui/tooltip/float_text_tooltip.h"
#include "ui/tooltip/toop_tip_panel.h"
#include "ui/ui_fw_fixture.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::UI::BaseUI;

namespace {

// The selected look is taken from normalColor and the unselected look from disabledColor. That is
// the reverse of the buttons' interactable state: the current tab can't be clicked, yet it shows
// ACTIVE.
const glm::vec4 ACTIVE{1, 1, 1, 1};
const glm::vec4 INACTIVE{0.5f, 0.5f, 0.5f, 1};

// Replaces the lock handler with a counter, so a test can tell a click that reached the lock path
// from one that was swallowed.
class CountingTab : public TabButtonUI {
 public:
  int lockClicks = 0;
  void OnLockClicked() override { ++lockClicks; }
};

// Stores copies of the events, so a test can still inspect them after the dispatch that passed the
// reference has ended.
struct TabEvents {
  std::vector<TabChangedEvent> raised;
  void OnTabChanged(TabChangedEvent& e) { raised.push_back(e); }
};

// `tabs` stays null until MakeTabs has run, so Tab and Content may only be used after it.
class TabsTest : public UiFwTest {
 protected:
  // A bar of `count` buttons along the bottom and one content panel per tab.
  template <class Tab = CountingTab>
  TabsUI& MakeTabs(int count, const std::string& name = "MainTabs") {
    engine::GameObject& go = Box(name, Root(), {0, 0}, {1080, 1920});
    tabs = go.AddComponent<TabsUI>();
    tabs->SetTabName(name);
    std::vector<TabButtonUI*> buttons;
    std::vector<BaseUI*> contents;
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      BaseUI& content = MakePanel("Content" + n, &go.GetTransform());
      // Later siblings draw on top and take the clicks, so a full-screen content left last would
      // cover the buttons made before it.
      content.GetTransform().SetSiblingIndex(0);  // under the bar
      contents.push_back(&content);
      // Centres are 200 apart and buttons 180 wide, leaving gaps of 20. Five tabs land at x =
      // -400, -200, 0, 200 and 400, symmetric around the middle.
      engine::GameObject& b = Box("Tab" + n, go.GetTransform(), {-400.f + 200.f * i, -850}, {180, 150});
      b.AddComponent<engine::Image>();
      b.AddComponent<engine::Button>();
      // These preferred sizes are the resting size that ActiveTabGrows multiplies, so changing
      // them changes its expected numbers.
      b.AddComponent<engine::LayoutElement>()->SetPreferredWidth(180);
      b.GetComponent<engine::LayoutElement>()->SetPreferredHeight(150);
      auto* tab = b.AddComponent<Tab>();
      tab->SetIndex(i);
      engine::ColorBlock colors;
      colors.normalColor = ACTIVE;
      colors.disabledColor = INACTIVE;
      tab->SetColors(colors);
      buttons.push_back(tab);
    }
    tabs->SetTabs(buttons, contents);
    // The event manager is a singleton that outlives the fixture, so TearDown must take this
    // pointer to `events` out again.
    EventManager::Instance().AddListener(&events, &TabEvents::OnTabChanged);
    return *tabs;
  }
  // The unchecked cast holds only for bars made with the default CountingTab; a MainBottomTab bar
  // needs Main instead.
  CountingTab* Tab(int i) { return static_cast<CountingTab*>(tabs->Tabs()[i]); }
  BaseUI* Content(int i) { return tabs->Contents()[i]; }

  // Also runs after a test that didn't call MakeTabs, where no listener was added.
  void TearDown() override { EventManager::Instance().RemoveListener(&events, &TabEvents::OnTabChanged); }

  TabsUI* tabs = nullptr;
  TabEvents events;
};

// The first selection is announced too, with previous equal to current (1 and 1), because there is
// no earlier tab to report.
TEST_F(TabsTest, DefaultTabIsShownAndAnnounced) {
  MakeTabs(3);
  tabs->SetDefaultTabIndex(1);
  tabs->SetInfo();
  Advance(0.3f);
  EXPECT_EQ(tabs->CurrentTabIndex(), 1);
  EXPECT_TRUE(Content(1)->IsVisible());
  EXPECT_FALSE(Content(0)->IsVisible());
  EXPECT_FALSE(driver.IsInteractable("Tab1"));
  EXPECT_TRUE(driver.IsInteractable("Tab0"));
  EXPECT_EQ(*driver.ColorOf("Tab1"), ACTIVE);
  EXPECT_EQ(*driver.ColorOf("Tab0"), INACTIVE);
  ASSERT_EQ(events.raised.size(), 1u);
  EXPECT_EQ(events.raised[0].tabName, "MainTabs");
  EXPECT_EQ(events.raised[0].previous, 1);
  EXPECT_EQ(events.raised[0].current, 1);
}

// The local listener is added after SetInfo and so sees only the click, while `events` already
// holds the announcement of the default tab. One click therefore gives one entry in `changes` but
// a second one in `events.raised`.
TEST_F(TabsTest, ClickingATabSwitchesContentLooksAndRaisesTheChange) {
  MakeTabs(3);
  tabs->SetInfo();
  std::vector<std::pair<int, int>> changes;
  tabs->OnTabChange().AddListener([&](int from, int to) { changes.emplace_back(from, to); });
  Advance(0.3f);

  ASSERT_TRUE(Press("Tab2"));
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(tabs->CurrentTabIndex(), 2);
  EXPECT_EQ(tabs->PreviousTabIndex(), 0);
  EXPECT_TRUE(Content(2)->IsVisible());
  EXPECT_FALSE(Content(0)->IsVisible());
  EXPECT_EQ(*driver.ColorOf("Tab2"), ACTIVE);
  EXPECT_EQ(*driver.ColorOf("Tab0"), INACTIVE);
  ASSERT_EQ(events.raised.size(), 2u);
  EXPECT_EQ(events.raised[1].previous, 0);
  EXPECT_EQ(events.raised[1].current, 2);

  // The current tab: no click gets through, and a direct call changes nothing either.
  EXPECT_FALSE(Press("Tab2"));
  EXPECT_EQ(driver.Click("Tab2").outcome, engine::ClickOutcome::NotInteractable);
  // Skips the button and its interactable check, so the tab bar itself has to ignore a request for
  // the tab it already shows.
  tabs->OnTabButtonClicked(2);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(events.raised.size(), 2u);
}

// A locked tab stays clickable, otherwise the press would fail and the lock handler could not run.
// The single raised event is the default tab's, from SetInfo.
TEST_F(TabsTest, LockedTabRunsItsLockHandlerAndNeverSwitches) {
  MakeTabs(3);
  Tab(1)->SetLockState(LockState::TemporaryLock);
  tabs->SetInfo();
  Advance(0.3f);
  ASSERT_TRUE(Press("Tab1"));
  EXPECT_EQ(Tab(1)->lockClicks, 1);
  EXPECT_EQ(tabs->CurrentTabIndex(), 0);
  EXPECT_FALSE(Content(1)->IsVisible());
  EXPECT_EQ(events.raised.size(), 1u);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Info, "MainTabs TabsUI: tab 1 is locked"), 1u);
}

// Each row gives a default index, the lock states and the tab that must end up current. For
// default 0 with {P, T, U}, tab 0 is locked, tab 1 is locked as well, and tab 2 is the first
// unlocked one. Both kinds of lock count as locked.
TEST_F(TabsTest, InvalidDefaultFallsBackToTheFirstUnlockedTab) {
  struct Case {
    int defaultIndex;
    std::vector<LockState> locks;
    int expected;
    bool noUnlockError;
  };
  const LockState U = LockState::Unlock, T = LockState::TemporaryLock, P = LockState::PermanentLock;
  const std::vector<Case> cases = {
      {0, {P, T, U}, 2, false},  // default locked
      {5, {U, U, U}, 0, false},  // out of range
      {-1, {T, U, U}, 1, false},
      {1, {P, T, P}, 0, true},   // nothing unlocked: tab 0
  };
  for (const Case& c : cases) {
    // A fresh world per row restarts the log, so the error counts below belong to this row alone,
    // and names such as "Tab0" don't collide between rows.
    UiFwWorld w;
    engine::GameObject& go = w.Box("Group", w.Root(), {0, 0}, {1080, 1920});
    auto* t = go.AddComponent<TabsUI>();
    std::vector<TabButtonUI*> buttons;
    std::vector<BaseUI*> contents;
    for (std::size_t i = 0; i < c.locks.size(); ++i) {
      engine::GameObject& b = w.Box("Tab" + std::to_string(i), go.GetTransform(), {0, 0}, {10, 10});
      b.AddComponent<engine::Button>();
      auto* tab = b.AddComponent<TabButtonUI>();
      tab->SetLockState(c.locks[i]);
      buttons.push_back(tab);
      contents.push_back(&w.MakePanel("Content" + std::to_string(i), &go.GetTransform()));
    }
    t->SetTabs(buttons, contents);
    t->SetDefaultTabIndex(c.defaultIndex);
    t->SetInfo();
    EXPECT_EQ(t->CurrentTabIndex(), c.expected) << "default " << c.defaultIndex;
    EXPECT_EQ(w.Errors("Group TabsUI: default tab index is invalid"), 1u);
    // The invalid default is reported in all rows; this second error comes on top of it only when
    // the search finds nothing. Tab 0 is then shown although it is locked itself.
    EXPECT_EQ(w.Errors("Group TabsUI: no unlock tabs"), c.noUnlockError ? 1u : 0u);
    EXPECT_TRUE(contents[c.expected]->IsVisible());
  }
}

TEST_F(TabsTest, MismatchedListsOnlyLogTheError) {
  MakeTabs(2);
  // Two buttons against one content: SetInfo must stop before it selects, announces or shows
  // anything.
  tabs->SetTabs(tabs->Tabs(), {Content(0)});
  tabs->SetInfo();
  EXPECT_EQ(Errors("MainTabs TabsUI: Number of <b>[Buttons]</b> is not the same as <b>[Contents]</b>"), 1u);
  EXPECT_TRUE(events.raised.empty());
  EXPECT_FALSE(Content(0)->IsVisible());
  tabs->SetTabs({}, {});
  tabs->SetInfo();
  // The log isn't cleared, so 2 is the earlier error plus one more: two empty lists are refused as
  // well, although their sizes match.
  EXPECT_EQ(Errors("TabsUI: Number of <b>[Buttons]</b>"), 2u);
}

// Animation is refused with a warning and the transition set before it stays in force, so tab 0
// still swaps sprites. The current tab takes selectedSprite, the other disabledSprite, and both
// are set by SetInfo itself, before any frame is stepped.
TEST_F(TabsTest, SpriteSwapLookAndUnsupportedAnimation) {
  MakeTabs(2);
  engine::SpriteState sprites;
  sprites.selectedSprite = {"tab_on"};
  sprites.disabledSprite = {"tab_off"};
  for (int i = 0; i < 2; ++i) {
    Tab(i)->SetTransition(TabButtonUI::TabTransition::SpriteSwap);
    Tab(i)->SetSpriteState(sprites);
  }
  Tab(0)->SetTransition(TabButtonUI::TabTransition::Animation);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "TabButtonUI does not support Animation transition"), 1u);
  EXPECT_EQ(Tab(0)->Transition(), TabButtonUI::TabTransition::SpriteSwap);
  tabs->SetInfo();
  auto sprite = [&](int i) { return Tab(i)->UiImage()->GetSprite().name; };
  EXPECT_EQ(sprite(0), "tab_on");
  EXPECT_EQ(sprite(1), "tab_off");
  Advance(0.3f);
  ASSERT_TRUE(Press("Tab1"));
  EXPECT_EQ(sprite(0), "tab_off");
  EXPECT_EQ(sprite(1), "tab_on");
}

// ---- the main bottom bar ------------------------------------------------------------------

class MainBottomTabTest : public TabsTest {
 protected:
  // The hooks are assigned one by one, which keeps the processRunner the base world has already
  // installed. They capture `this` and read the stage fields at each call, so a test changes the
  // outcome just by assigning a field and calling CheckAll.
  void SetUp() override {
    engine::GameObject& layer = Box("Toasts", Root(), {0, 0}, {1080, 1920});
    layer.AddComponent<ToopTipPanel>();
    auto& hooks = UIGameHooks::Of(eng);
    hooks.currentStage = [this] { return stage; };
    hooks.weaponGroupUnlockStage = [this] { return weaponStage; };
    hooks.petUnlockStage = [this] { return petStage; };
    hooks.bossRaidUnlockStage = [this] { return bossStage; };
    hooks.shopUnlockStage = [this] { return shopStage; };
    MakeTabs<MainBottomTab>(5);
    for (int i = 0; i < 5; ++i) {
      auto* tab = Main(i);
      engine::GameObject& icon = Box("Icon" + std::to_string(i), tab->GetTransform(), {0, 0}, {80, 80});
      // The icon lies over its button; as a raycast target it could catch the click meant for the
      // tab.
      icon.AddComponent<engine::Image>()->SetRaycastTarget(false);
      engine::GameObject& lock = Box("Lock" + std::to_string(i), tab->GetTransform(), {50, 50}, {30, 30});
      tab->SetIcon(icon.GetComponent<engine::Image>());
      tab->SetIconTrans(&icon.GetTransform());
      tab->SetLockIcon(&lock);
      tab->SetLockIconSprite({"lock"});
      tab->SetUnlockIconSprite({"icon" + std::to_string(i)});
    }
    tabs->SetDefaultTabIndex(static_cast<int>(BottomPanelTabType::Upgrade));
  }
  MainBottomTab* Main(int i) { return static_cast<MainBottomTab*>(tabs->Tabs()[i]); }
  // Locks aren't refreshed by changing `stage` alone, so tests call this before SetInfo and again
  // after a new stage.
  void CheckAll() {
    for (int i = 0; i < 5; ++i) Main(i)->CheckUnlockState();
  }
  // Lists the toasts showing now; those returned to the pool drop out.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (FloatTextTooltip* t : eng.FindObjectsOfType<FloatTextTooltip>()) out.push_back(t->GetText()->GetText());
    return out;
  }

  // With stage 3, an unlock stage of 1 is reached and opens its tab, 5 is still ahead and gives a
  // TemporaryLock, and the values 0 and -2 both give a PermanentLock.
  int stage = 3;
  int weaponStage = 1, petStage = 0, bossStage = 5, shopStage = -2;
};

TEST_F(MainBottomTabTest, LocksFollowTheStageAndExplainThemselves) {
  CheckAll();
  tabs->SetInfo();
  Advance(0.3f);
  EXPECT_EQ(Main(0)->GetLockState(), LockState::Unlock);
  EXPECT_EQ(Main(1)->GetLockState(), LockState::PermanentLock);
  EXPECT_EQ(Main(2)->GetLockState(), LockState::Unlock) << "the Upgrade tab is always open";
  EXPECT_EQ(Main(3)->GetLockState(), LockState::TemporaryLock);
  EXPECT_EQ(Main(4)->GetLockState(), LockState::PermanentLock);
  EXPECT_TRUE(driver.IsVisible("Lock3"));
  EXPECT_FALSE(driver.IsVisible("Lock0"));
  EXPECT_EQ(Main(3)->Icon()->GetSprite().name, "lock");
  EXPECT_EQ(Main(0)->Icon()->GetSprite().name, "icon0");

  ASSERT_TRUE(Press("Tab3"));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Unlock at Stage 5"}));
  // Longer than a toast's life, so the next presses start with none on screen.
  Advance(2.1f);
  EXPECT_TRUE(Toasts().empty()) << "the toast went back to its pool";
  ASSERT_TRUE(Press("Tab1"));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"Coming Soon"}));
  ASSERT_TRUE(Press("Tab3"));
  EXPECT_EQ(Toasts().size(), 2u) << "toasts can show together";
  // Tab 4 is permanently locked like tab 1 and gives the same "Coming Soon" text, so the count
  // stays at 2 instead of reaching 3.
  ASSERT_TRUE(Press("Tab4"));
  EXPECT_EQ(Toasts().size(), 2u) << "the same text again is the toast already showing";
  EXPECT_EQ(tabs->CurrentTabIndex(), 2);

  // Exactly the required stage: 5 against 5 already unlocks, with no need to pass it.
  stage = 5;  // a new level
  CheckAll();
  EXPECT_EQ(Main(3)->GetLockState(), LockState::Unlock);
  EXPECT_FALSE(driver.IsVisible("Lock3"));
  ASSERT_TRUE(Press("Tab3"));
  EXPECT_EQ(tabs->CurrentTabIndex(), 3);
}

TEST_F(MainBottomTabTest, UpgradeTabIsOpenWhateverTheConfiguration) {
  // Clears processRunner along with the stage hooks, so this test only checks lock states. Without
  // its hook tab 0 becomes permanently locked and logs an error, while the Upgrade tab needs no
  // stage.
  UIGameHooks::Of(eng) = UIGameHooks{};  // nothing wired
  CheckAll();
  EXPECT_EQ(Main(2)->GetLockState(), LockState::Unlock);
  EXPECT_EQ(Main(0)->GetLockState(), LockState::PermanentLock);
  EXPECT_EQ(Errors("MainBottomTab: the unlock stage of tab 0 is not known"), 1u);
}

// The current tab grows to 1.5 times its width (180 to 270) and 1.2 times its height (150 to 180),
// and its icon scales by 1.5. Selecting another tab must bring all of the width and icon scale
// back.
TEST_F(MainBottomTabTest, ActiveTabGrows) {
  CheckAll();
  tabs->SetInfo();
  Advance(0.25f);
  const auto* le = Main(2)->UiLayoutElement();
  EXPECT_FLOAT_EQ(le->PreferredWidth(), 180.f * 1.5f);
  EXPECT_FLOAT_EQ(le->PreferredHeight(), 150.f * 1.2f);
  EXPECT_FLOAT_EQ(driver.Find("Icon2")->GetTransform().LocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(Main(0)->UiLayoutElement()->PreferredWidth(), 180.f);

  // With game time frozen, a growth driven by scaled time would stay at its start and the widths
  // below would not be reached.
  const auto freeze = eng.GetTimeScale().Freeze("test");  // grows in real time
  ASSERT_TRUE(Press("Tab0"));
  Advance(0.25f);
  EXPECT_FLOAT_EQ(Main(0)->UiLayoutElement()->PreferredWidth(), 270.f);
  EXPECT_FLOAT_EQ(le->PreferredWidth(), 180.f);
  EXPECT_FLOAT_EQ(driver.Find("Icon2")->GetTransform().LocalScale().x, 1.f);
}

}  // namespace

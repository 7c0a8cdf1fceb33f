/*
 * Builds the bottom tab bar and keeps its locks and height current. Build creates the background,
 * the row and one button per TABS entry, pairs each button with a content panel and passes both
 * lists to TabsUI. Start then places the bar, evaluates the locks, opens the tab group and
 * subscribes to level changes, an order the default tab depends on. OnDestroy ends the banner and
 * event subscriptions. The enum value of a tab serves as its index throughout, so the table, the
 * enum and the contents array must stay in step.
 */
#include "ui/screens/main/bottom_panel.h"

#include "battle/battle_events.h"
#include "core/events/event_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/tabs/main_bottom_tab.h"
#include "ui/tabs/tabs_ui.h"

namespace {

struct TabLook {
  BottomPanelTabType type;
  const char* name;
  const char* title;
  const char* icon;
};

// Build fills tabButtons_ in this order and Tab() uses the enum value as the index, so row i must
// hold the type whose value is i. Swapping two rows alone would make Tab() return the wrong
// button.
constexpr TabLook TABS[BottomPanel::TAB_COUNT] = {
    {BottomPanelTabType::Weapon, "TabWeapon", "WEAPONS", "tab_weapons"},
    {BottomPanelTabType::Pet, "TabPet", "PETS", "tab_pets"},
    {BottomPanelTabType::Upgrade, "TabUpgrade", "UPGRADE", "tab_train"},
    {BottomPanelTabType::BossRaid, "TabBossRaid", "BOSS RAID", "tab_battle"},
    {BottomPanelTabType::Shop, "TabShop", "SHOP", "tab_shop"},
};

// The content of a tab whose screens are not built; never shown (its tab is "Coming Soon").
class EmptyTabContent : public Kestrel::UI::BaseUI {};

// Gives a tab without screens a real panel, so that the list passed to SetTabs has one non-null
// entry per button. The panel is hidden as soon as it is made.
Kestrel::UI::BaseUI& EmptyContent(engine::Transform& canvas, const std::string& name) {
  engine::GameObject& go = widgets::Fill(canvas, name);
  auto* content = go.AddComponent<EmptyTabContent>();
  content->HideWithoutQueue(true);
  return *content;
}

MainBottomTab& BuildTab(engine::Transform& row, const TabLook& look) {
  engine::GameObject& go = engine::CreateUIObject(look.name, row);
  auto* layout = go.AddComponent<engine::LayoutElement>();
  // The row's layout group controls the size of its children, so a tab states its size as a
  // preference instead of setting its rectangle.
  layout->SetPreferredWidth(BottomPanel::TAB_WIDTH);
  layout->SetPreferredHeight(BottomPanel::TAB_HEIGHT);
  widgets::Panel(go, {.sprite = "panel_top_round", .color = theme::WHITE, .border = theme::PANEL_BORDER});
  go.AddComponent<engine::Button>();
  auto* tab = go.AddComponent<MainBottomTab>();
  // The same number is used for the default tab and by BottomPanel::Tab.
  tab->SetIndex(static_cast<int>(look.type));
  // Colour tint: the normal colour is the active look, the disabled colour the resting one.
  engine::ColorBlock colors;
  colors.normalColor = theme::ACCENT;
  colors.disabledColor = theme::BAR;
  tab->SetColors(colors);
  tab->SetTransition(TabButtonUI::TabTransition::ColorTint);

  engine::Transform& t = go.GetTransform();
  engine::Image& icon = widgets::Icon(t, {.sprite = look.icon, .position = {0.f, 18.f}, .size = 92.f});
  tab->SetIcon(&icon);
  tab->SetIconTrans(&icon.GetTransform());
  tab->SetUnlockIconSprite({look.icon, {92.f, 92.f}, glm::vec4(0.f)});
  tab->SetLockIconSprite({"lock", {92.f, 92.f}, glm::vec4(0.f)});
  tab->SetTabTxt(&widgets::Label(t, {.name = "TabTxt", .text = look.title, .anchor = {0.5f, 0.f}, .pivot = {0.5f, 0.f},
                                     .position = {0.f, 10.f}, .size = {186.f, 40.f}, .fontSize = theme::TAB_FONT}));
  // A dark veil over a locked tab.
  engine::GameObject& lock = widgets::Fill(t, "LockIcon");
  widgets::Panel(lock, {.sprite = "panel_top_round", .color = theme::LOCK_VEIL, .border = theme::PANEL_BORDER,
                        .raycastTarget = false});
  // The veil starts switched off; the lock check in Start comes later.
  lock.SetActive(false);
  tab->SetLockIcon(&lock);
  return *tab;
}

}  // namespace

// Searches by type, so the names do not depend on the table's order; a type with no row yields
// "Tab".
std::string BottomPanel::TabName(BottomPanelTabType type) {
  for (const TabLook& look : TABS) {
    if (look.type == type) return look.name;
  }
  return "Tab";
}

BottomPanel& BottomPanel::Build(engine::Transform& canvas,
                                const std::array<Kestrel::UI::BaseUI*, TAB_COUNT>& contents) {
  engine::GameObject& bar =
      widgets::Strip(canvas, {.name = "BottomPanel", .edge = widgets::Edge::Bottom, .height = BAR_HEIGHT});
  engine::RectTransform& rt = engine::RectTransformOf(bar);
  auto* panel = bar.AddComponent<BottomPanel>();
  // Start needs this handle to let the bar follow the banner; without it that step is skipped.
  panel->panel.Reset(&rt);

  widgets::Panel(bar.GetTransform(), {.name = "Background", .anchor = {0.5f, 0.f}, .pivot = {0.5f, 0.f},
                                      .size = {1080.f, TAB_HEIGHT + 20.f}, .sprite = "panel_top_round",
                                      .color = theme::TAB_BAR_BACK, .border = theme::CARD_BORDER,
                                      .raycastTarget = false});

  // The row keeps every tab on the bar's floor; the active one grows upwards and wider.
  engine::GameObject& row = widgets::Fill(bar.GetTransform(), "Tabs");
  auto* layout = row.AddComponent<engine::HorizontalLayoutGroup>();
  // Four resting tabs and the wide active one fit the 1080 units.
  layout->SetSpacing(4.f);
  // Four resting tabs of 190 units and four gaps of 4 take 776, which leaves 304 of the 1080 for
  // the active tab and the side padding.
  layout->SetPadding({6.f, 6.f, 0.f, 6.f});
  layout->SetChildAlignment(engine::TextAnchor::LowerCenter);
  layout->SetChildControlWidth(true);
  layout->SetChildControlHeight(true);
  // Without forced expansion the leftover width is not shared out among the tabs, so the resting
  // ones keep their preferred width.
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);

  auto* tabs = row.AddComponent<TabsUI>();
  tabs->SetTabName(TAB_GROUP_NAME);
  tabs->SetDefaultTabIndex(static_cast<int>(BottomPanelTabType::Upgrade));
  panel->tabs_.Reset(tabs);

  std::vector<TabButtonUI*> buttons;
  std::vector<Kestrel::UI::BaseUI*> tabContents;
  for (int i = 0; i < TAB_COUNT; ++i) {
    MainBottomTab& tab = BuildTab(row.GetTransform(), TABS[i]);
    panel->tabButtons_[static_cast<std::size_t>(i)].Reset(&tab);
    buttons.push_back(&tab);
    Kestrel::UI::BaseUI* content = contents[static_cast<std::size_t>(i)];
    // The holder is named after its tab, for example "TabPetContent", and is placed on the canvas,
    // not inside the bar.
    tabContents.push_back(content ? content : &EmptyContent(canvas, std::string(TABS[i].name) + "Content"));
  }
  // Entry i of both lists belongs to the same tab, so they are handed over together once the loop
  // has filled them.
  tabs->SetTabs(buttons, tabContents);
  return *panel;
}

// Gives null for a type outside the table; a negative value would turn into a very large index and
// fail the same test. A button that no longer exists gives null through its handle.
MainBottomTab* BottomPanel::Tab(BottomPanelTabType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < tabButtons_.size() ? tabButtons_[i].Get() : nullptr;
}

void BottomPanel::CheckUnlockStates() {
  for (const auto& tab : tabButtons_) {
    if (MainBottomTab* t = tab.Get()) t->CheckUnlockState();
  }
}

void BottomPanel::ApplyBannerOffset() { bannerRoom_.Apply(); }

void BottomPanel::OnNextLevel(NextLevelEvent&) { CheckUnlockStates(); }

// The resting height is 0, so the bar stands at 0 without a banner and at 180 with one.
void BottomPanel::Start() {
  if (engine::RectTransform* rt = panel.Get()) bannerRoom_.Follow(*rt, 0.f);
  // The locks first: the default tab must be an unlocked one.
  CheckUnlockStates();
  if (TabsUI* t = tabs_.Get()) t->SetInfo();
  bus_ = &Kestrel::Core::Runtime::EventManager::Instance();
  // Subscribed last, after the first lock check, so that later levels can unlock further tabs.
  bus_->AddListener(this, &BottomPanel::OnNextLevel);
}

// Both subscriptions would otherwise outlast the panel. If Start has not run, bus_ is still null
// and there is no listener to remove.
void BottomPanel::OnDestroy() {
  bannerRoom_.Stop();
  if (bus_) bus_->RemoveListener(this, &BottomPanel::OnNextLevel);
  bus_ = nullptr;
}

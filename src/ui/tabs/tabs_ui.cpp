/*
 * Switches between tabs by keeping the button list, the content list and the current index in
 * step. SetTabs fills the lists, then SetInfo checks them and hands over to SetDefaultTab, which
 * connects each button's click to OnTabButtonClicked. Lock states should be settled before
 * SetInfo, because the default choice depends on them.
 */
#include "ui/tabs/tabs_ui.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "ui/kit/base_ui.h"
#include "ui/tabs/tab_button_ui.h"

void TabsUI::SetTabs(const std::vector<TabButtonUI*>& buttons, const std::vector<Kestrel::UI::BaseUI*>& contents) {
  tabBtns_.assign(buttons.begin(), buttons.end());
  tabContents_.assign(contents.begin(), contents.end());
}

// An empty handle becomes a nullptr entry, so positions still match the tab indices.
std::vector<TabButtonUI*> TabsUI::Tabs() const {
  std::vector<TabButtonUI*> out;
  for (const auto& h : tabBtns_) out.push_back(h.Get());
  return out;
}

std::vector<Kestrel::UI::BaseUI*> TabsUI::Contents() const {
  std::vector<Kestrel::UI::BaseUI*> out;
  for (const auto& h : tabContents_) out.push_back(h.Get());
  return out;
}

TabButtonUI* TabsUI::Button(int i) const { return i >= 0 && i < Count() ? tabBtns_[i].Get() : nullptr; }

Kestrel::UI::BaseUI* TabsUI::Content(int i) const {
  return i >= 0 && i < static_cast<int>(tabContents_.size()) ? tabContents_[i].Get() : nullptr;
}

// A missing button or an index out of range counts as locked.
bool TabsUI::IsUnlocked(int i) const {
  const TabButtonUI* b = Button(i);
  return b && b->GetLockState() == LockState::Unlock;
}

void TabsUI::SetInfo() {
  const std::string& name = GetGameObject().Name();
  if (tabBtns_.empty() || tabContents_.empty() || tabBtns_.size() != tabContents_.size()) {
    engine::Log::Error(name + " TabsUI: Number of <b>[Buttons]</b> is not the same as <b>[Contents]</b>");
    return;
  }
  // All pairs are checked before anything is shown or connected, so a gap in the lists leaves the
  // group as it was.
  for (int i = 0; i < Count(); ++i) {
    if (!Button(i) || !Content(i)) {
      engine::Log::Error(name + " TabsUI: tab " + std::to_string(i) + " has no button or no content");
      return;
    }
  }
  SetDefaultTab();
}

void TabsUI::SetDefaultTab() {
  int index = defaultTabIndex_;
  // If the default is tab 2 and it is locked while 0 and 1 are open, the error is logged and tab 0
  // is chosen.
  if (!IsUnlocked(index)) {
    engine::Log::Error(GetGameObject().Name() + " TabsUI: default tab index is invalid");
    index = FindFirstUnlockTab();
  }
  // Equal indices mark the initial choice in the event raised below; OnTabChange listeners are not
  // called for it.
  current_ = previous_ = index;
  // The click callbacks hold a handle, so a click that arrives after the group is destroyed is
  // ignored.
  engine::Handle<TabsUI> self(this);
  for (int i = 0; i < Count(); ++i) {
    TabButtonUI* button = Button(i);
    if (!button) continue;
    button->SetInfo(i, [self](int tab) {
      if (TabsUI* t = self.Get()) t->OnTabButtonClicked(tab);
    });
    button->SetActiveTab(i == current_);
  }
  for (int i = 0; i < static_cast<int>(tabContents_.size()); ++i) {
    Kestrel::UI::BaseUI* content = Content(i);
    if (!content) continue;
    if (i == current_) {
      content->Show();
    } else {
      content->Hide();
    }
  }
  RaiseTabChanged();
}

int TabsUI::FindFirstUnlockTab() {
  for (int i = 0; i < Count(); ++i) {
    if (IsUnlocked(i)) return i;
  }
  engine::Log::Error(GetGameObject().Name() + " TabsUI: no unlock tabs");
  return 0;
}

void TabsUI::OnTabButtonClicked(int tabIndex) {
  TabButtonUI* clicked = Button(tabIndex);
  if (!clicked) {
    engine::Log::Error(GetGameObject().Name() + " TabsUI: there is no tab " + std::to_string(tabIndex));
    return;
  }
  if (clicked->GetLockState() != LockState::Unlock) {
    engine::Log::Info(GetGameObject().Name() + " TabsUI: tab " + std::to_string(tabIndex) + " is locked");
    clicked->OnLockClicked();
    return;
  }
  if (tabIndex == current_) return;
  // Listeners run before the indices move. Going from tab 1 to tab 3, they receive (1, 3) while
  // CurrentTabIndex still returns 1; the event at the end reports previous 1 and current 3.
  onTabChange_.Invoke(current_, tabIndex);
  previous_ = current_;
  current_ = tabIndex;
  if (Kestrel::UI::BaseUI* old = Content(previous_)) old->Hide();
  if (Kestrel::UI::BaseUI* now = Content(current_)) now->Show();
  if (TabButtonUI* old = Button(previous_)) old->SetActiveTab(false);
  clicked->SetActiveTab(true);
  RaiseTabChanged();
}

// Only the panel is hidden: the index and the button's look stay, so the tab still counts as
// current.
void TabsUI::HideCurrentTab() {
  if (Kestrel::UI::BaseUI* content = Content(current_)) content->Hide();
}

void TabsUI::RaiseTabChanged() {
  tabChangedEvent_.tabName = tabName_;
  tabChangedEvent_.previous = previous_;
  tabChangedEvent_.current = current_;
  tabChangedEvent_.Trigger();
}

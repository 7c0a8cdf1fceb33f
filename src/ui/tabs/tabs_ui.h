#pragma once
// A group of tabs: buttons and content panels in two parallel lists; one tab is current, its
// content shown and its button in the active look. Clicking a locked tab only runs its lock
// handler; clicking the current one does nothing. Every change (and the initial choice) raises
// the group's TabChangedEvent; OnTabChange hears (old, new) just before a change.
//
// Log texts start with the object's name.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/ui_event.h"
#include "core/events/tab_changed_event.h"

class TabButtonUI;
namespace Kestrel::UI {
class BaseUI;
}

class TabsUI : public engine::Component {
 public:
  // Checks the lists and chooses the default tab.
  void SetInfo();
  void SetDefaultTab();
  int FindFirstUnlockTab();
  void OnTabButtonClicked(int tabIndex);
  void HideCurrentTab();

  engine::UIEvent<int, int>& OnTabChange() { return onTabChange_; }
  const std::string& TabName() const { return tabName_; }
  void SetTabName(std::string name) { tabName_ = std::move(name); }
  void SetTabs(const std::vector<TabButtonUI*>& buttons, const std::vector<Kestrel::UI::BaseUI*>& contents);
  int DefaultTabIndex() const { return defaultTabIndex_; }
  void SetDefaultTabIndex(int index) { defaultTabIndex_ = index; }

  int CurrentTabIndex() const { return current_; }
  int PreviousTabIndex() const { return previous_; }
  std::vector<TabButtonUI*> Tabs() const;
  std::vector<Kestrel::UI::BaseUI*> Contents() const;

 private:
  TabButtonUI* Button(int i) const;
  Kestrel::UI::BaseUI* Content(int i) const;
  int Count() const { return static_cast<int>(tabBtns_.size()); }
  bool IsUnlocked(int i) const;
  void RaiseTabChanged();

  engine::UIEvent<int, int> onTabChange_;
  std::string tabName_;
  std::vector<engine::Handle<TabButtonUI>> tabBtns_;
  std::vector<engine::Handle<Kestrel::UI::BaseUI>> tabContents_;
  int current_ = 0;
  int previous_ = 0;
  int defaultTabIndex_ = 0;
  TabChangedEvent tabChangedEvent_;
};

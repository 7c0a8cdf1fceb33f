#pragma once
// The main bottom tab bar: Weapons, Pets, Upgrade, Boss Raid and Shop (BottomPanelTabType order),
// the tab group "MainBottom" whose changes the camera follows. Each tab unlocks with the player's
// stage (MainBottomTab); the locks are evaluated when the bar starts and after every new level.
// The bar sits BANNER_OFFSET units higher while the banner ad is switched on.
//
// The tabs' content panels are given to Build; a tab without one (its screens are not in the game
// yet) gets an empty holder, and its unlock stage must then be 0 ("Coming Soon") so that the
// holder is never shown.
#include <array>
#include <string>

#include "engine/object.h"
#include "ui/kit/base_ui.h"
#include "ui/layout/banner_room.h"
#include "ui/tabs/lock_state.h"
#include "ui/tabs/tabs_ui.h"

class MainBottomTab;
class NextLevelEvent;

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace Kestrel::Core::Runtime {
class EventManager;
}

class BottomPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr int TAB_COUNT = 5;
  static constexpr float BANNER_OFFSET = BannerRoom::HEIGHT;
  static constexpr float BAR_HEIGHT = 230.f;
  static constexpr float TAB_WIDTH = 190.f;
  static constexpr float TAB_HEIGHT = 170.f;
  static constexpr const char* TAB_GROUP_NAME = "MainBottom";

  // The tab buttons' object names, which tests and the tutorial find them by.
  static std::string TabName(BottomPanelTabType type);

  // contents[i] is the content of tab i, or null for a tab whose screens are not built.
  static BottomPanel& Build(engine::Transform& canvas, const std::array<Kestrel::UI::BaseUI*, TAB_COUNT>& contents);

  TabsUI* Tabs() const { return tabs_.Get(); }
  MainBottomTab* Tab(BottomPanelTabType type) const;
  void CheckUnlockStates();
  void ApplyBannerOffset();
  void OnNextLevel(NextLevelEvent& e);

  engine::Handle<engine::RectTransform> panel;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<TabsUI> tabs_;
  std::array<engine::Handle<MainBottomTab>, TAB_COUNT> tabButtons_;
  BannerRoom bannerRoom_;
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};

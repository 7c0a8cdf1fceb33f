#pragma once
// The main screen of the normal mode in every gameplay scene: the top bar (currencies, player
// level, power), the wagon counter with its limit popup, the four upgrade buttons, the bottom tab
// bar, the home panel and the battle HUD, on a 1080x1920 canvas.
//
// The screen only builds its panels and links them among themselves; the assembly root links
// them to the battle controller, the power calculator and the profiles.
#include <array>

#include "ui/screens/main/bottom_panel.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class CurencyPanel;
class HomePanel;
class InBattlePanel;
class LeftPanel;
class TotalPowerPanel;
class UpgradeTrainPanel;
class WagonLimitPopup;

// The panels of one main screen, as BuildMainScreen made them (owned by the scene).
struct MainScreen {
  engine::GameObject* canvas = nullptr;
  InBattlePanel* inBattle = nullptr;
  CurencyPanel* currency = nullptr;
  LeftPanel* left = nullptr;
  UpgradeTrainPanel* upgrades = nullptr;
  BottomPanel* bottom = nullptr;
  HomePanel* home = nullptr;
  TotalPowerPanel* totalPower = nullptr;
  WagonLimitPopup* wagonLimit = nullptr;
  // The content of each bottom tab; null for a tab whose screens are not in the game.
  std::array<Kestrel::UI::BaseUI*, BottomPanel::TAB_COUNT> tabContents{};
};

// Builds the main screen's objects in a gameplay scene, after the battle's objects.
MainScreen BuildMainScreen(engine::Scene& scene);

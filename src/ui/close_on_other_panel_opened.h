#pragma once
// Panels that must not stay open when a battle or a guided step starts implement this; the main
// UI manager closes them, in the order below, in UIMainManager::CloseOtherPanelOpened. Each panel
// closes itself its own way (a plain hide, its close handler, claiming the first offered bonus).
#include <cstdint>

enum class CloseOtherPanelOrder : std::uint8_t {
  Settings = 0,
  Booster = 1,
  LevelUpBonus = 2,
  SummonResult = 3,
  Leaderboard = 4,
  ExtraModeInfo = 5,
  EventMain = 6,
};

class ICloseOnOtherPanelOpened {
 public:
  virtual ~ICloseOnOtherPanelOpened() = default;
  virtual CloseOtherPanelOrder GetCloseOtherPanelOrder() const = 0;
  virtual void CloseForOtherPanel() = 0;
};

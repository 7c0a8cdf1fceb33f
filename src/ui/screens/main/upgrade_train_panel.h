#pragma once
// The four in-battle upgrade buttons (buy wagons, merge wagons, attack bonus, gold bonus) above the
// tab bar. Each draws its ButtonUpgrade: the price (white when affordable, red otherwise) or the
// watch-a-video offer in its place, the value text, and the level-up offer above it; a tap goes
// through ButtonUpgrade::OnThisUpgradeClicked.
//
// The buttons' logic is created once the upgrade manager is ready (its prices exist only then);
// until then the buttons show nothing and ignore taps. The area sits BANNER_OFFSET units higher
// while the banner ad is switched on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/enums/progression_enums.h"
#include "engine/object.h"
#include "ui/kit/base_ui.h"
#include "ui/layout/banner_room.h"

class ButtonUpgrade;

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class UpgradeTrainPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr float BANNER_OFFSET = BannerRoom::HEIGHT;
  static constexpr float AREA_BOTTOM = 238.f;  // above the tab bar

  struct UpgradeButtonWidgets {
    UpgradeType type = UpgradeType::None;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> valueText;
    engine::Handle<engine::GameObject> priceGroup;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> adsOfferGroup;
    engine::Handle<engine::GameObject> levelUpGroup;
    engine::Handle<engine::Text> levelUpText;
  };

  // The objects' names, which tests and the tutorial find the buttons by.
  static std::string ButtonName(UpgradeType type);

  static UpgradeTrainPanel& Build(engine::Transform& canvas);

  // The logic of one button; null before the upgrade manager is ready.
  ButtonUpgrade* Logic(UpgradeType type) const;
  // Creates the logic if the manager is ready; true once it exists.
  bool EnsureLogic();
  // Draws every button from its logic.
  void Refresh();
  void OnUpgradeClicked(UpgradeType type);
  void OnLevelUpClicked(UpgradeType type);
  void ApplyBannerOffset();

  engine::Handle<engine::RectTransform> panel;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr std::size_t COUNT = 4;
  static std::size_t Index(UpgradeType type);
  void Draw(const UpgradeButtonWidgets& w, const ButtonUpgrade& logic);

  std::array<UpgradeButtonWidgets, COUNT> widgets_;
  std::array<std::unique_ptr<ButtonUpgrade>, COUNT> logic_;
  BannerRoom bannerRoom_;
};

#include "ui/screens/main/main_screen.h"

#include <string>
#include <vector>

#include "core/pool/pool_template.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "ui/kit/widgets.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/particles/particle_attractor.h"
#include "ui/screens/main/curency_panel.h"
#include "ui/screens/main/home_panel.h"
#include "ui/screens/main/in_battle_panel.h"
#include "ui/screens/main/left_panel.h"
#include "ui/screens/main/total_power_panel.h"
#include "ui/screens/main/upgrade_train_panel.h"
#include "ui/screens/main/wagon_limit_popup.h"
#include "ui/tabs/main_bottom_tab.h"
#include "ui/tabs/tabs_ui.h"
#include "ui/tooltip/toop_tip_panel.h"
#include "ui/ui_main_manager.h"

namespace {

Kestrel::Core::Runtime::PoolTemplate CoinTemplate(const std::string& name, const std::string& sprite) {
  return Kestrel::Core::Runtime::PoolTemplate::FromBuilder(name, [sprite](engine::GameObject& go) {
    engine::RectTransformOf(go).SetSizeDelta({64.f, 64.f});
    auto* img = go.AddComponent<engine::Image>();
    img->SetSprite({sprite, {64.f, 64.f}, glm::vec4(0.f)});
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    go.AddComponent<AttractedParticle>();
  });
}

// Above the result screens (coins fly from the win screen to the top bar; toasts explain
// refusals on any screen) and below the cloud transition.
constexpr int OVERLAY_SORTING_ORDER = 30;

void BuildOverlay(engine::Scene& scene, UIMainManager& manager) {
  engine::Engine& eng = engine::Engine::Current();
  engine::GameObject& root = eng.CreateGameObject("OverlayCanvas", &scene);
  root.AddComponent<engine::Canvas>()->SetSortingOrder(OVERLAY_SORTING_ORDER);
  engine::RectTransformOf(root);
  engine::GameObject& particles = widgets::Fill(root.GetTransform(), "CurrencyParticles");
  // Types 0 and 1 are the gold and diamond particles the manager casts.
  auto* attractor = particles.AddComponent<ParticleAttractor>(std::vector<ParticleInfo>{
      {CoinTemplate("GoldParticle", "gold_coin"), 20}, {CoinTemplate("DiamondParticle", "diamond"), 20}});
  manager.SetParticleAttractor(attractor);
  engine::GameObject& toasts = widgets::Fill(root.GetTransform(), "Toasts");
  toasts.AddComponent<ToopTipPanel>();
}

}  // namespace

MainScreen BuildMainScreen(engine::Scene& scene) {
  engine::Engine& eng = engine::Engine::Current();
  engine::GameObject& root = eng.CreateGameObject("MainScreenCanvas", &scene);
  root.AddComponent<engine::Canvas>();
  engine::RectTransformOf(root);
  engine::Transform& canvas = root.GetTransform();

  // Drawn in this order: the HUD under the bars, the popups on top.
  InBattlePanel& inBattle = InBattlePanel::Build(canvas);
  CurencyPanel& currency = CurencyPanel::Build(canvas);
  LeftPanel& left = LeftPanel::Build(canvas);
  UpgradeTrainPanel& upgrades = UpgradeTrainPanel::Build(canvas);
  // Only the Upgrade tab has its screens so far; the others say "Coming Soon".
  const std::array<Kestrel::UI::BaseUI*, BottomPanel::TAB_COUNT> tabContents{nullptr, nullptr, &upgrades, nullptr,
                                                                              nullptr};
  BottomPanel& bottom = BottomPanel::Build(canvas, tabContents);
  HomePanel& home = HomePanel::Build(canvas);
  TotalPowerPanel& totalPower = TotalPowerPanel::Build(canvas);
  WagonLimitPopup& wagonLimit = WagonLimitPopup::Build(canvas);

  // The registry of the main screen's panels, built when its object wakes.
  engine::GameObject& managerObject = eng.CreateGameObject("UIMainManager", &scene);
  managerObject.SetActive(false);
  auto* manager = managerObject.AddComponent<UIMainManager>();
  manager->SetPanels({&inBattle, &currency, &left, &upgrades, &bottom, &home, &totalPower, &wagonLimit});
  manager->SetMainTabs(bottom.Tabs());
  manager->SetIconGoldTf(currency.goldIconTf.Get());
  manager->SetIconGemTf(currency.diamondIconTf.Get());
  managerObject.SetActive(true);
  BuildOverlay(scene, *manager);

  // The gold and diamond counters open the shop through its tab once the shop is unlocked.
  engine::Handle<BottomPanel> bottomHandle(&bottom);
  currency.links.isShopUnlock = [bottomHandle] {
    MainBottomTab* shop = bottomHandle ? bottomHandle->Tab(BottomPanelTabType::Shop) : nullptr;
    return shop && shop->GetLockState() == LockState::Unlock;
  };
  // Choosing the shop's Gold or Gem page comes with the shop screens.
  currency.links.openShop = [bottomHandle](ShopCategory) {
    if (bottomHandle && bottomHandle->Tabs()) {
      bottomHandle->Tabs()->OnTabButtonClicked(static_cast<int>(BottomPanelTabType::Shop));
    }
  };

  return MainScreen{.canvas = &root,
                    .inBattle = &inBattle,
                    .currency = &currency,
                    .left = &left,
                    .upgrades = &upgrades,
                    .bottom = &bottom,
                    .home = &home,
                    .totalPower = &totalPower,
                    .wagonLimit = &wagonLimit,
                    .tabContents = tabContents};
}

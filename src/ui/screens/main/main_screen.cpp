#include "ui/screens/main/main_screen.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "app/app_services.h"
#include "app/game_manager.h"
#include "battle/controller/game_controller.h"
#include "core/events/event_manager.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/main/hud_widgets.h"
#include "ui/tabs/main_bottom_tab.h"
#include "ui/tabs/tabs_ui.h"
#include "core/process/process_manager.h"
#include "data/game_config.h"
#include "engine/ui/image.h"
#include "profiles/player_profile.h"
#include "profiles/shop_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/power_calculator.h"
#include "progression/upgrade_manager.h"
#include "ui/particles/particle_attractor.h"
#include "ui/screens/main/bottom_panel.h"
#include "ui/screens/main/curency_panel.h"
#include "ui/screens/main/home_panel.h"
#include "ui/screens/main/in_battle_panel.h"
#include "ui/screens/main/left_panel.h"
#include "ui/screens/main/total_power_panel.h"
#include "ui/screens/main/upgrade_train_panel.h"
#include "ui/screens/main/wagon_limit_popup.h"
#include "ui/tooltip/toop_tip_panel.h"
#include "ui/ui_game_hooks.h"
#include "ui/ui_main_manager.h"

namespace {

std::shared_ptr<PlayerProfile> Player() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<PlayerProfile>() : nullptr;
}

// Connects the panels to the battle controller once the scene's objects are awake (the
// controller is created before the main screen, so it is there by then).
class MainScreenLinker : public engine::Component {
 public:
  engine::Handle<InBattlePanel> inBattle;
  engine::Handle<CurencyPanel> currency;
  engine::Handle<TotalPowerPanel> totalPower;
  engine::Handle<LeftPanel> left;
  engine::Handle<WagonLimitPopup> wagonLimit;
  engine::Handle<HomePanel> home;

  // The panels are set first; when the controller is not there yet, Start tries again.
  void Start() override { Link(); }

  void Link() {
    if (linked_) return;
    GameController* gc = GameController::ExistingInstance();
    if (!gc) return;
    linked_ = true;
    LinkBattlePanel(*gc);
    LinkWagonCounter(*gc);
    LinkPower();
    LinkHome(*gc);
    // The train stores its wagons after every change, merges included, which the controller
    // does not report to the counter itself.
    controller_.Reset(gc);
    bus_ = &Kestrel::Core::Runtime::EventManager::Instance();
    bus_->AddListener(this, &MainScreenLinker::OnWagonChanged);
  }

  void OnWagonChanged(WagonChangeEvent&) {
    auto player = Player();
    if (left && controller_ && player) left->SetWagonInfo(controller_->WagonCount(), player->maxWagonCount);
  }

  void OnDestroy() override {
    if (bus_) bus_->RemoveListener(this, &MainScreenLinker::OnWagonChanged);
    bus_ = nullptr;
  }

 private:
  void LinkHome(GameController& gc) {
    HomePanel* panel = home.Get();
    if (!panel) return;
    engine::Handle<GameController> gch(&gc);
    engine::Handle<InBattlePanel> p = inBattle;
    panel->links.startBattle = [gch] {
      if (gch) gch->StartBattle();
    };
    panel->links.isBattleRunning = [gch] { return gch && gch->state == GameState::Battle; };
    panel->links.showBattlePanel = [p] {
      if (p) p->Show();
    };
  }

  void LinkWagonCounter(GameController& gc) {
    engine::Handle<LeftPanel> l = left;
    engine::Handle<WagonLimitPopup> w = wagonLimit;
    engine::Handle<GameController> gch(&gc);
    gc.links.setWagonCounter = [l](int count, int maxCount) {
      if (l) l->SetWagonInfo(count, maxCount);
    };
    if (LeftPanel* panel = l.Get()) {
      panel->links.openWagonLimit = [w] {
        if (w) w->SetInfo();
      };
    }
    if (WagonLimitPopup* popup = w.Get()) {
      popup->Logic().links.refreshWagonCounter = [l, gch] {
        auto player = Player();
        if (l && gch && player) l->SetWagonInfo(gch->WagonCount(), player->maxWagonCount);
      };
      popup->Logic().links.closePanel = [w] {
        if (w) w->Hide();
      };
    }
  }

  void LinkPower() {
    PowerCalculator& power = PowerCalculator::Instance();
    engine::Handle<CurencyPanel> c = currency;
    engine::Handle<TotalPowerPanel> t = totalPower;
    power.links.setPower = [c](const engine::BigInteger& value) {
      if (c) c->SetPower(value);
    };
    power.links.showPowerChange = [t](const engine::BigInteger& oldPower, const engine::BigInteger& newPower) {
      if (t) t->SetInfo(oldPower, newPower);
    };
    // The calculator may have run before the screen existed.
    if (power.IsInitialized() && c) c->SetPower(power.TotalPower);
  }

  void LinkBattlePanel(GameController& gc) {
    GameControllerLinks& l = gc.links;
    engine::Handle<InBattlePanel> p = inBattle;
    l.showBattlePanel = [p] {
      if (p) p->Show();
    };
    l.hideBattlePanel = [p] {
      if (p) p->Hide();
    };
    l.setBattlePanelInfo = [p](int stage, int level, const LevelData& data, bool isTimeLimited) {
      if (p) p->SetNormalLevelInfo(stage, level, data, isTimeLimited);
    };
    l.showLevelTime = [p](int seconds) {
      if (p) p->SetLevelTime(seconds);
    };
    l.showBossTime = [p](int seconds) {
      if (p) p->SetBossLevel(seconds);
    };
    l.showKillCount = [p](int kills, int) {
      if (p) p->SetEnemyCount(kills);
    };

    if (InBattlePanel* panel = p.Get()) {
      engine::Handle<GameController> gch(&gc);
      InBattlePanel::Links& pl = panel->links;
      pl.startBossLevel = [gch] {
        if (gch) gch->StartBossLevel();
      };
      pl.startTutorial = [gch](std::string_view name) {
        if (gch && gch->links.startTutorial) gch->links.startTutorial(name);
      };
      pl.tutorialInProgress = [gch]() -> std::string {
        return gch && gch->links.tutorialInProgress ? gch->links.tutorialInProgress() : std::string();
      };
      pl.isCompleteClickFightBoss = [] {
        GameManager* gm = GameManager::ExistingInstance();
        auto tutorial = gm ? gm->GetProfile<TutorialProfile>() : nullptr;
        return !tutorial || tutorial->isCompleteClickFightBoss;
      };
      pl.levelLabel = [gch]() -> std::string {
        auto player = Player();
        if (!player) return "0-0";
        return std::to_string(player->currentGameStage) + "-" + std::to_string(player->currentGameLevel);
      };
      pl.logEvent = [](std::string_view name, const std::string& level) {
        if (Kestrel::Tracking::ITracking* t = app::AppServices::Current().tracking.get()) t->LogEvent(name, {{"level", level}});
      };
    }
  }

  bool linked_ = false;
  engine::Handle<GameController> controller_;
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};

}  // namespace

namespace {

std::shared_ptr<GameConfig> Config() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetData<GameConfig>() : nullptr;
}

// The configured stage a bottom tab opens at; 0 ("Coming Soon") for a tab whose screens are not
// in the game, so that it can never be selected.
int TabUnlockStage(BottomPanelTabType type, bool hasContent) {
  if (!hasContent) return 0;
  std::shared_ptr<GameConfig> config = Config();
  if (!config) return 0;
  switch (type) {
    case BottomPanelTabType::Weapon: return config->GetWeaponGroupUnlockStage();
    case BottomPanelTabType::Pet: return config->stageEnableEquipPet;
    case BottomPanelTabType::BossRaid: return config->GetBossRaidUnlockStage();
    case BottomPanelTabType::Shop: return config->stageUnlockShop;
    case BottomPanelTabType::Upgrade: break;
  }
  return 1;
}

// What the panel framework reads from the game: the player's stage, the tabs' unlock stages, the
// no-ads flag, the counters' refresh and the process runner. The banner switch stays unset: no
// banner is drawn, so no room is kept for one.
void WireGameHooks(engine::Engine& eng, const std::array<Kestrel::UI::BaseUI*, BottomPanel::TAB_COUNT>& contents) {
  UIGameHooks& hooks = UIGameHooks::Of(eng);
  hooks.currentStage = [] {
    auto player = Player();
    return player ? player->currentGameStage : 1;
  };
  auto has = [&contents](BottomPanelTabType t) { return contents[static_cast<std::size_t>(t)] != nullptr; };
  const bool weapon = has(BottomPanelTabType::Weapon), pet = has(BottomPanelTabType::Pet),
             bossRaid = has(BottomPanelTabType::BossRaid), shop = has(BottomPanelTabType::Shop);
  hooks.weaponGroupUnlockStage = [weapon] { return TabUnlockStage(BottomPanelTabType::Weapon, weapon); };
  hooks.petUnlockStage = [pet] { return TabUnlockStage(BottomPanelTabType::Pet, pet); };
  hooks.bossRaidUnlockStage = [bossRaid] { return TabUnlockStage(BottomPanelTabType::BossRaid, bossRaid); };
  hooks.shopUnlockStage = [shop] { return TabUnlockStage(BottomPanelTabType::Shop, shop); };
  hooks.isNoAds = [] {
    GameManager* gm = GameManager::ExistingInstance();
    auto profile = gm ? gm->GetProfile<ShopProfile>() : nullptr;
    return profile && profile->isNoAds;
  };
  hooks.reloadGold = [] {
    if (auto player = Player()) player->ReloadGold();
  };
  hooks.reloadDiamond = [] {
    if (auto player = Player()) player->ReloadDiamond();
  };
  hooks.processRunner = []() -> Kestrel::Core::Runtime::ProcessManager* {
    GameManager* gm = GameManager::ExistingInstance();
    return gm ? &gm->ProcessManager() : nullptr;
  };

  // Refusals ("Not enough gold !", the wagon limit) become toasts.
  auto toast = [](const std::string& text) {
    if (ToopTipPanel* panel = ToopTipPanel::ExistingInstance()) {
      panel->ShowTooltip(text);
    } else {
      engine::Log::Info("ui", text);
    }
  };
  UpgradeManager::Instance().links.showTooltip = toast;
  if (auto player = Player()) player->links.showTooltip = toast;
}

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
  engine::GameObject& particles = hud::Fill(root.GetTransform(), "CurrencyParticles");
  // Types 0 and 1 are the gold and diamond particles the manager casts.
  auto* attractor = particles.AddComponent<ParticleAttractor>(std::vector<ParticleInfo>{
      {CoinTemplate("GoldParticle", "gold_coin"), 20}, {CoinTemplate("DiamondParticle", "diamond"), 20}});
  manager.SetParticleAttractor(attractor);
  engine::GameObject& toasts = hud::Fill(root.GetTransform(), "Toasts");
  toasts.AddComponent<ToopTipPanel>();
}

}  // namespace

void BuildMainScreen(engine::Scene& scene) {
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
  WireGameHooks(eng, tabContents);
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

  auto* linker = root.AddComponent<MainScreenLinker>();
  linker->inBattle.Reset(&inBattle);
  linker->currency.Reset(&currency);
  linker->totalPower.Reset(&totalPower);
  linker->left.Reset(&left);
  linker->wagonLimit.Reset(&wagonLimit);
  linker->home.Reset(&home);
  linker->Link();
}

void RegisterMainScreen(engine::Engine& eng) { app::AddGameplaySceneContributor(eng, BuildMainScreen); }

#include "ui/screens/main/main_screen.h"

#include <string>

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
#include "profiles/player_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/power_calculator.h"
#include "ui/screens/main/curency_panel.h"
#include "ui/screens/main/in_battle_panel.h"
#include "ui/screens/main/left_panel.h"
#include "ui/screens/main/total_power_panel.h"
#include "ui/screens/main/upgrade_train_panel.h"
#include "ui/screens/main/wagon_limit_popup.h"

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
        if (app::ITracking* t = app::AppServices::Current().tracking.get()) t->LogEvent(name, {{"level", level}});
      };
    }
  }

  bool linked_ = false;
  engine::Handle<GameController> controller_;
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};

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
  UpgradeTrainPanel::Build(canvas);
  TotalPowerPanel& totalPower = TotalPowerPanel::Build(canvas);
  WagonLimitPopup& wagonLimit = WagonLimitPopup::Build(canvas);

  auto* linker = root.AddComponent<MainScreenLinker>();
  linker->inBattle.Reset(&inBattle);
  linker->currency.Reset(&currency);
  linker->totalPower.Reset(&totalPower);
  linker->left.Reset(&left);
  linker->wagonLimit.Reset(&wagonLimit);
  linker->Link();
}

void RegisterMainScreen(engine::Engine& eng) { app::AddGameplaySceneContributor(eng, BuildMainScreen); }

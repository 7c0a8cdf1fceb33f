#pragma once
// The main scene's UI manager (a scene singleton): the registry of its panels, built once when it
// initialises from the authored list (set it before the manager's object is activated), the
// first panel of each concrete type winning; the main tab bar; the currency icons that
// particles fly to.
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/events/type_name.h"
#include "engine/log.h"
#include "engine/object.h"
#include "ui/kit/base_ui.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/ui_manager.h"
#include "ui/particles/particle_attractor.h"
#include "ui/tabs/tabs_ui.h"

class UIMainManager : public Kestrel::UI::UIManager<UIMainManager> {
 public:
  static constexpr std::size_t PANEL_DICT_CAPACITY = 10;
  static constexpr int PARTICLE_GOLD = 0;
  static constexpr int PARTICLE_DIAMOND = 1;

  void Init() override;

  // The registered panel of type T (its concrete type), or null with the error
  // "<T> Panel Not Found ".
  template <class T>
  T* GetPanel() const {
    auto it = panelDict_.find(std::type_index(typeid(T)));
    if (it != panelDict_.end()) {
      if (auto* panel = dynamic_cast<T*>(it->second.Get())) return panel;
    }
    engine::Log::Error(Kestrel::Core::Runtime::TypeName<T>() + " Panel Not Found ");
    return nullptr;
  }

  // Closes, in their fixed order, the registered panels that must not stay open when a battle or
  // a guided step starts (ICloseOnOtherPanelOpened).
  void CloseOtherPanelOpened();

  // Flies particles from the rectangle: type 0 to the gold icon, refreshing the shown gold when
  // the first one arrives; type 1 the same for diamonds; other types without a target or
  // callbacks. Amount 0: the type's default. Add the currency without reloading first.
  void CastParticleAttract(const engine::RectTransform& startTf, int amount, int particleType);

  // Before initialisation only; the registry is never changed afterwards.
  void SetPanels(const std::vector<Kestrel::UI::BaseUI*>& panels);
  std::vector<Kestrel::UI::BaseUI*> Panels() const;

  TabsUI* MainTabs() const { return mainTabs_.Get(); }
  void SetMainTabs(TabsUI* tabs) { mainTabs_.Reset(tabs); }
  engine::Component* TutorialPanel() const { return tutorialPanel_.Get(); }
  void SetTutorialPanel(engine::Component* tutorial) { tutorialPanel_.Reset(tutorial); }
  engine::RectTransform* IconGoldTf() const { return iconGoldTf_.Get(); }
  void SetIconGoldTf(engine::RectTransform* tf) { iconGoldTf_.Reset(tf); }
  engine::RectTransform* IconGemTf() const { return iconGemTf_.Get(); }
  void SetIconGemTf(engine::RectTransform* tf) { iconGemTf_.Reset(tf); }
  ParticleAttractor* GetParticleAttractor() const { return particleAttractor_.Get(); }
  void SetParticleAttractor(ParticleAttractor* attractor) { particleAttractor_.Reset(attractor); }

 private:
  std::vector<engine::Handle<Kestrel::UI::BaseUI>> panels_;
  std::unordered_map<std::type_index, engine::Handle<Kestrel::UI::BaseUI>> panelDict_;
  bool initialised_ = false;
  engine::Handle<TabsUI> mainTabs_;
  engine::Handle<engine::Component> tutorialPanel_;
  engine::Handle<engine::RectTransform> iconGoldTf_;
  engine::Handle<engine::RectTransform> iconGemTf_;
  engine::Handle<ParticleAttractor> particleAttractor_;
};

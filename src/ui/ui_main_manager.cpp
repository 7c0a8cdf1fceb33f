/*
 * Keeps the scene's panels as handles, in a list and in an index by concrete type, and sends
 * currency particles to their icons. The list must be filled before Init, which builds the index
 * from it and then locks it. Closing walks the list, while lookup by type uses the index. Currency
 * flights end in one refresh of the shown counter, even when the particles cannot be launched.
 */
#include "ui/ui_main_manager.h"

#include <algorithm>
#include <functional>

#include "engine/ui/rect_transform.h"
#include "ui/close_on_other_panel_opened.h"
#include "ui/particles/particle_attractor.h"
#include "ui/tabs/tabs_ui.h"
#include "ui/ui_game_hooks.h"

void UIMainManager::Init() {
  InitPanels(panels_);
  panelDict_.reserve(PANEL_DICT_CAPACITY);
  for (const auto& h : panels_) {
    Kestrel::UI::BaseUI* panel = h.Get();
    if (!panel) continue;
    // Typeid of the dereferenced panel gives its concrete class. A second panel of that class is
    // left out of the index but stays in the list, so it is still closed with the others.
    panelDict_.try_emplace(std::type_index(typeid(*panel)), h);
  }
  initialised_ = true;
}

void UIMainManager::SetPanels(const std::vector<Kestrel::UI::BaseUI*>& panels) {
  if (initialised_) {
    engine::Log::Error("UIMainManager: panels are registered once, when the manager initialises");
    return;
  }
  panels_.assign(panels.begin(), panels.end());
}

std::vector<Kestrel::UI::BaseUI*> UIMainManager::Panels() const {
  std::vector<Kestrel::UI::BaseUI*> out;
  for (const auto& h : panels_) out.push_back(h.Get());
  return out;
}

void UIMainManager::CloseOtherPanelOpened() {
  std::vector<engine::Handle<Kestrel::UI::BaseUI>> toClose;
  for (const auto& h : panels_) {
    if (dynamic_cast<ICloseOnOtherPanelOpened*>(h.Get())) toClose.push_back(h);
  }
  // Equal orders keep their list order. The comparator needs no null check, as each handle has
  // just passed the same cast.
  std::stable_sort(toClose.begin(), toClose.end(), [](const auto& a, const auto& b) {
    return dynamic_cast<ICloseOnOtherPanelOpened*>(a.Get())->GetCloseOtherPanelOrder() <
           dynamic_cast<ICloseOnOtherPanelOpened*>(b.Get())->GetCloseOtherPanelOrder();
  });
  // Handles again at each step: one panel's close handler may destroy another.
  for (const auto& h : toClose) {
    if (auto* panel = dynamic_cast<ICloseOnOtherPanelOpened*>(h.Get())) panel->CloseForOtherPanel();
  }
}

void UIMainManager::CastParticleAttract(const engine::RectTransform& startTf, int amount, int particleType) {
  ParticleAttractor* attractor = particleAttractor_.Get();
  const UIGameHooks& hooks = UIGameHooks::Current();
  std::function<void()> reload;
  engine::RectTransform* target = nullptr;
  if (particleType == PARTICLE_GOLD) {
    reload = hooks.reloadGold;
    target = iconGoldTf_.Get();
  } else if (particleType == PARTICLE_DIAMOND) {
    reload = hooks.reloadDiamond;
    target = iconGemTf_.Get();
  }
  const glm::vec2 start = startTf.CanvasCenter();
  if (reload && !target) {
    // Without the icon the particles have nowhere to go; the counter must still catch up.
    engine::Log::Error("UIMainManager: no currency icon for particle type " + std::to_string(particleType));
    reload();
    // Cleared so that neither fallback below refreshes a second time.
    reload = nullptr;
  }
  if (!attractor) {
    engine::Log::Error("UIMainManager: no particle attractor");
    if (reload) reload();
    return;
  }
  const glm::vec2 end = target ? target->CanvasCenter() : start;
  // A true result leaves the refresh to the callback; false means it must run here.
  if (!attractor->CastParticle(start, end, amount, particleType, reload, nullptr) && reload) reload();
}

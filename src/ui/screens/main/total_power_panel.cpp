/*
 * Fills a popup with a new total and its signed difference from the old one, pulses the difference
 * and hides after a delay. Build creates the widgets and leaves the panel hidden. SetInfo then
 * writes the texts, shows the panel and restarts both tweens, whose handles are kept so that the
 * next call or OnDestroy can kill them.
 */
#include "ui/screens/main/total_power_panel.h"

#include "core/utils/number_converter.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/main/hud_widgets.h"

using Kestrel::Core::Runtime::Utils::NumberConverter;
using Kestrel::Core::Runtime::Utils::NumberLengthType;

namespace {
std::string Short(const engine::BigInteger& v) { return NumberConverter::ToStringN0(v, NumberLengthType::Short); }
}  // namespace

TotalPowerPanel& TotalPowerPanel::Build(engine::Transform& canvas) {
  using namespace hud;
  engine::GameObject& root = Place(canvas, "TotalPowerPanel", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -400.f}, {520.f, 150.f});
  Panel(root, "panel", PILL, 36.f).SetRaycastTarget(false);
  auto* panel = root.AddComponent<TotalPowerPanel>();
  panel->oldPowerTxt.Reset(&Label(root.GetTransform(), "OldPowerTxt", "", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -10.f},
                                  {500.f, 64.f}, 50.f, GOLD_TEXT));
  engine::GameObject& group = Place(root.GetTransform(), "NewPowerGroup", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 10.f},
                                    {500.f, 60.f});
  panel->newPowerGroup.Reset(&group);
  panel->newPowerTxt.Reset(&Label(group.GetTransform(), "NewPowerTxt", "", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                  {500.f, 60.f}, 44.f, WHITE));
  panel->HideWithoutQueue(true);
  return *panel;
}

void TotalPowerPanel::SetInfo(const engine::BigInteger& totalPower, const engine::BigInteger& newTotalPower) {
  // Despite its name, this text gets the new total; the old one only enters the difference. Going
  // from 500 to 620 gives 620 here and a change of +120.
  if (oldPowerTxt) oldPowerTxt->SetText("<sprite=6> " + Short(newTotalPower));
  const engine::BigInteger d = newTotalPower - totalPower;
  if (engine::Text* t = newPowerTxt.Get()) {
    if (d > 0) {
      t->SetColor(upColor);
      t->SetText("+" + Short(d) + " <sprite=4>");
    } else if (d < 0) {
      t->SetColor(downColor);
      // d is negative here, so it is negated before formatting and the minus sign is written by
      // hand, just once.
      t->SetText("-" + Short(-d) + " <sprite=5>");
    } else {
      t->SetColor(hud::WHITE);
      t->SetText("+0");
    }
  }
  Show();
  if (engine::GameObject* g = newPowerGroup.Get()) {
    // A pulse killed midway leaves the group enlarged, so the scale returns to 1 before the next
    // starts. Two yoyo loops run 1 to 1.2 and back, 0.3 s in all.
    pulse_.Kill();
    g->GetTransform().SetLocalScale(glm::vec3(1.f));
    pulse_ = engine::DOScale(g->GetTransform(), PULSE_SCALE, PULSE_DURATION).SetLoops(2, engine::LoopType::Yoyo);
  }
  closeCall_.Kill();
  engine::Handle<TotalPowerPanel> self(this);
  closeCall_ = engine::TweenManager::Instance()
                   .DelayedCall(showTime,
                                [self] {
                                  if (self) self->Hide();
                                })
                   .SetTarget(engine::TweenTarget::Of(*this));
}

void TotalPowerPanel::OnDestroy() {
  closeCall_.Kill();
  pulse_.Kill();
}

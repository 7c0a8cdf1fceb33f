/*
 * Shows the player's new total power with the signed change under it, then hides itself again.
 * Build makes the widgets once and leaves the panel hidden. Each SetInfo call fills both texts,
 * shows the panel, replays the pulse on the change line and schedules the hide. The two tween
 * members hold whatever is still running, so that a later call or OnDestroy can stop it.
 */
#include "ui/screens/main/total_power_panel.h"

#include "core/utils/number_converter.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

using Kestrel::Core::Runtime::Utils::NumberConverter;
using Kestrel::Core::Runtime::Utils::NumberLengthType;

namespace {
std::string Short(const engine::BigInteger& v) { return NumberConverter::ToStringN0(v, NumberLengthType::Short); }
}  // namespace

TotalPowerPanel& TotalPowerPanel::Build(engine::Transform& canvas) {
  engine::Image& background = widgets::Panel(canvas, {.name = "TotalPowerPanel", .anchor = {0.5f, 1.f},
                                                      .pivot = {0.5f, 1.f}, .position = {0.f, -400.f},
                                                      .size = {520.f, 150.f}, .sprite = "panel", .color = theme::PILL,
                                                      .border = theme::PANEL_BORDER, .raycastTarget = false});
  engine::GameObject& root = background.GetGameObject();
  auto* panel = root.AddComponent<TotalPowerPanel>();
  panel->oldPowerTxt.Reset(&widgets::Label(root.GetTransform(), {.name = "OldPowerTxt", .anchor = {0.5f, 1.f},
                                                                 .pivot = {0.5f, 1.f}, .position = {0.f, -10.f},
                                                                 .size = {500.f, 64.f}, .fontSize = 50.f,
                                                                 .color = theme::GOLD_TEXT}));
  engine::GameObject& group = widgets::Place(root.GetTransform(), {.name = "NewPowerGroup", .anchor = {0.5f, 0.f},
                                                                   .pivot = {0.5f, 0.f}, .position = {0.f, 10.f},
                                                                   .size = {500.f, 60.f}});
  panel->newPowerGroup.Reset(&group);
  panel->newPowerTxt.Reset(&widgets::Label(
      group.GetTransform(), {.name = "NewPowerTxt", .size = {500.f, 60.f}, .fontSize = 44.f, .color = theme::WHITE}));
  // The panel starts hidden, so nothing is seen until the first SetInfo.
  panel->HideWithoutQueue(true);
  return *panel;
}

void TotalPowerPanel::SetInfo(const engine::BigInteger& totalPower, const engine::BigInteger& newTotalPower) {
  // Despite its name, oldPowerTxt shows the new total; the old one only serves to work out the
  // difference.
  if (oldPowerTxt) oldPowerTxt->SetText("<sprite=6> " + Short(newTotalPower));
  // Going from 100 to 150 gives d = 50 and "+50"; going from 150 to 100 gives d = -50.
  const engine::BigInteger d = newTotalPower - totalPower;
  if (engine::Text* t = newPowerTxt.Get()) {
    if (d > 0) {
      t->SetColor(upColor);
      t->SetText("+" + Short(d) + " <sprite=4>");
    } else if (d < 0) {
      t->SetColor(downColor);
      // The minus sign is written by hand and d is negated, so the formatter gets a positive
      // number here.
      t->SetText("-" + Short(-d) + " <sprite=5>");
    } else {
      t->SetColor(theme::WHITE);
      t->SetText("+0");
    }
  }
  Show();
  if (engine::GameObject* g = newPowerGroup.Get()) {
    // A pulse cut off midway leaves the group enlarged, so the scale goes back to 1 before the new
    // one starts. The two yoyo loops grow it to 1.2 and bring it back to 1.
    pulse_.Kill();
    g->GetTransform().SetLocalScale(glm::vec3(1.f));
    pulse_ = engine::DOScale(g->GetTransform(), PULSE_SCALE, PULSE_DURATION).SetLoops(2, engine::LoopType::Yoyo);
  }
  // With changes at 0 s and 1.5 s and a showTime of 2, the first call would hide the panel at 2 s
  // instead of 3.5 s if it were left running.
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

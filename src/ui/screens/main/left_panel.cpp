/*
 * Builds a wagon button with a count and shows how close the count is to its limit. SetWagonInfo
 * does all the updating: each call rewrites and pulses the text, then starts or stops two endless
 * animations, the turning shine and the pulsing plus. The tweens themselves serve as the record of
 * what is running. A click is passed on through a link, and OnDestroy stops whatever still runs.
 */
#include "ui/screens/main/left_panel.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

// Unlike a panel that is hidden after building, this one stays visible; only the shine starts
// inactive, until SetWagonInfo turns it on.
LeftPanel& LeftPanel::Build(engine::Transform& canvas) {
  engine::GameObject& root = widgets::Place(canvas, {.name = "LeftPanel", .anchor = {0.f, 1.f}, .pivot = {0.f, 1.f},
                                                     .position = {16.f, -300.f}, .size = {200.f, 200.f}});
  auto* panel = root.AddComponent<LeftPanel>();
  engine::Transform& t = root.GetTransform();

  engine::GameObject& button =
      widgets::Place(t, {.name = "ButtonWagon", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f}, .size = {170.f, 170.f}});
  // The shine sits behind the button's face.
  engine::GameObject& shine = widgets::Place(button.GetTransform(), {.name = "WagonShiny", .size = {230.f, 230.f}});
  auto* shineImg = shine.AddComponent<engine::Image>();
  shineImg->SetSprite({"circle", {230.f, 230.f}, glm::vec4(0.f)});
  shineImg->SetColor(theme::SHINE);
  // The shine is 230 units wide against the button's 170, so it sticks out 30 on each side.
  // Ignoring raycasts keeps that rim from catching presses meant for what lies around the button.
  shineImg->SetRaycastTarget(false);
  shine.SetActive(false);
  panel->wagonShiny.Reset(&shine);

  panel->wagonButton.Reset(&widgets::Button(button.GetTransform(), {.name = "Face", .size = {170.f, 170.f},
                                                                    .sprite = "panel", .color = theme::BAR,
                                                                    .border = theme::PANEL_BORDER}));
  engine::Transform& face = panel->wagonButton->GetTransform();
  widgets::Icon(face, {.sprite = "tab_train", .position = {0.f, 16.f}, .size = 96.f});
  panel->wagonCountTxt.Reset(&widgets::Label(face, {.name = "WagonCountTxt", .text = "0/0", .anchor = {0.5f, 0.f},
                                                    .pivot = {0.5f, 0.f}, .position = {0.f, 8.f}, .size = {160.f, 50.f},
                                                    .fontSize = 40.f, .color = theme::WHITE}));
  engine::Image& plus = widgets::Panel(face, {.name = "WagonPlus", .anchor = {1.f, 1.f}, .position = {-10.f, -10.f},
                                              .size = {56.f, 56.f}, .sprite = "circle", .color = theme::GREEN,
                                              .raycastTarget = false});
  widgets::Label(plus.GetTransform(),
                 {.name = "Plus", .text = "+", .position = {0.f, 3.f}, .size = {56.f, 56.f}, .fontSize = 48.f});
  panel->wagonPlus.Reset(&plus.GetGameObject());

  engine::Handle<LeftPanel> self(panel);
  panel->wagonButton->OnClick().AddListener([self] {
    if (self) self->OnWagonClicked();
  });
  return *panel;
}

// With a limit of 10, a count of 8 shows white text and no effects, 9 adds the shine and the plus
// pulse, and 10 also turns the text red. The text pulse restarts on every call, even when the
// numbers are the same, from a scale reset to 1 so that interrupted pulses do not add up.
void LeftPanel::SetWagonInfo(int wagonCount, int maxWagon) {
  if (engine::Text* t = wagonCountTxt.Get()) {
    t->SetText(std::to_string(wagonCount) + "/" + std::to_string(maxWagon));
    t->SetColor(wagonCount == maxWagon ? theme::WARNING_RED : theme::WHITE);
    textPulse_.Kill();
    t->GetTransform().SetLocalScale(glm::vec3(1.f));
    textPulse_ = engine::DOScale(t->GetTransform(), TEXT_PULSE_SCALE, TEXT_PULSE_DURATION)
                     .SetLoops(2, engine::LoopType::Yoyo);
  }
  const bool nearlyFull = wagonCount >= maxWagon - 1;
  if (engine::GameObject* shine = wagonShiny.Get()) {
    // The IsActive check lets repeated calls near the limit leave the spin running instead of
    // jumping back or stacking a second one.
    if (nearlyFull && !shineSpin_.IsActive()) {
      shine->SetActive(true);
      // The turn is relative and may go past 360 degrees, so it makes a full circle from whatever
      // angle the shine was left at. Linear easing keeps the speed even where one loop meets the
      // next.
      shineSpin_ = engine::DOLocalRotate(shine->GetTransform(), {0.f, 0.f, -360.f}, SHINE_TURN_SECONDS,
                                         engine::RotateMode::FastBeyond360)
                       .SetEase(engine::Ease::Linear)
                       .SetRelative()
                       .SetLoops(-1, engine::LoopType::Restart);
    } else if (!nearlyFull) {
      shineSpin_.Kill();
      shine->SetActive(false);
    }
  }
  if (engine::GameObject* plus = wagonPlus.Get()) {
    if (nearlyFull && !plusPulse_.IsActive()) {
      plusPulse_ = engine::DOScale(plus->GetTransform(), PLUS_PULSE_SCALE, PLUS_PULSE_DURATION)
                       .SetEase(engine::Ease::OutSine)
                       .SetLoops(-1, engine::LoopType::Yoyo);
    } else if (!nearlyFull) {
      plusPulse_.Kill();
      // Killing the pulse can leave the plus partly enlarged, so its scale is put back. The plus
      // itself stays visible; only its movement depends on the count.
      plus->GetTransform().SetLocalScale(glm::vec3(1.f));
    }
  }
}

// Reads the shine object's active flag, which SetWagonInfo switches together with the spin; false
// when the object is gone.
bool LeftPanel::IsShining() const {
  const engine::GameObject* shine = wagonShiny.Get();
  return shine && shine->ActiveSelf();
}

void LeftPanel::OnWagonClicked() {
  if (links.openWagonLimit) links.openWagonLimit();
}

// The plus pulse and the shine spin loop forever, so they have to be stopped here rather than left
// to finish.
void LeftPanel::OnDestroy() {
  textPulse_.Kill();
  plusPulse_.Kill();
  shineSpin_.Kill();
}

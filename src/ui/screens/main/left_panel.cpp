/*
 * Builds the wagon counter button and animates it. Each SetWagonInfo call rewrites and pulses the
 * text, then compares the count with the limit to start or stop two endless effects, the turning
 * shine and the pulsing plus. The tween members double as the record of what is running, so
 * repeated calls do not restart those effects. A tap is passed on through `links`.
 */
#include "ui/screens/main/left_panel.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/screens/main/hud_widgets.h"

LeftPanel& LeftPanel::Build(engine::Transform& canvas) {
  using namespace hud;
  engine::GameObject& root = Place(canvas, "LeftPanel", {0.f, 1.f}, {0.f, 1.f}, {16.f, -300.f}, {200.f, 200.f});
  auto* panel = root.AddComponent<LeftPanel>();
  engine::Transform& t = root.GetTransform();

  engine::GameObject& button = Place(t, "ButtonWagon", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {170.f, 170.f});
  // The shine sits behind the button's face.
  engine::GameObject& shine = Place(button.GetTransform(), "WagonShiny", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                    {230.f, 230.f});
  auto* shineImg = shine.AddComponent<engine::Image>();
  shineImg->SetSprite({"circle", {230.f, 230.f}, glm::vec4(0.f)});
  shineImg->SetColor(Hex(0xFFE07A, 0.45f));
  shineImg->SetRaycastTarget(false);
  shine.SetActive(false);
  panel->wagonShiny.Reset(&shine);

  // Created after the shine so that it is drawn over it. The shine is 230 units wide against 170
  // here, which leaves 30 showing at the middle of each side.
  engine::GameObject& face = Place(button.GetTransform(), "Face", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                   {170.f, 170.f});
  Panel(face, "panel", BAR, 36.f);
  // The button component sits on the face and not on the outer object, so the larger shine is not
  // part of it.
  panel->wagonButton.Reset(face.AddComponent<engine::Button>());
  Icon(face.GetTransform(), "tab_train", {0.5f, 0.5f}, {0.f, 16.f}, 96.f);
  panel->wagonCountTxt.Reset(&Label(face.GetTransform(), "WagonCountTxt", "0/0", {0.5f, 0.f}, {0.5f, 0.f},
                                    {0.f, 8.f}, {160.f, 50.f}, 40.f, WHITE));
  engine::GameObject& plus = Place(face.GetTransform(), "WagonPlus", {1.f, 1.f}, {0.5f, 0.5f}, {-10.f, -10.f},
                                   {56.f, 56.f});
  // The badge lets raycasts through, so a tap on it still presses the face.
  Panel(plus, "circle", GREEN, 64.f).SetRaycastTarget(false);
  Label(plus.GetTransform(), "Plus", "+", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 3.f}, {56.f, 56.f}, 48.f, CREAM);
  panel->wagonPlus.Reset(&plus);

  engine::Handle<LeftPanel> self(panel);
  panel->wagonButton->OnClick().AddListener([self] {
    if (self) self->OnWagonClicked();
  });
  return *panel;
}

void LeftPanel::SetWagonInfo(int wagonCount, int maxWagon) {
  if (engine::Text* t = wagonCountTxt.Get()) {
    t->SetText(std::to_string(wagonCount) + "/" + std::to_string(maxWagon));
    t->SetColor(wagonCount == maxWagon ? hud::RED : hud::WHITE);
    // A pulse still running is stopped and the scale put back to 1, so quick successive changes
    // cannot make the text grow for good.
    textPulse_.Kill();
    t->GetTransform().SetLocalScale(glm::vec3(1.f));
    textPulse_ = engine::DOScale(t->GetTransform(), TEXT_PULSE_SCALE, TEXT_PULSE_DURATION)
                     .SetLoops(2, engine::LoopType::Yoyo);
  }
  // With a limit of 5 this holds from 4 wagons on, while the text turns red at 5.
  const bool nearlyFull = wagonCount >= maxWagon - 1;
  if (engine::GameObject* shine = wagonShiny.Get()) {
    // An effect already running is left alone; restarting it on each update would make it jump.
    if (nearlyFull && !shineSpin_.IsActive()) {
      shine->SetActive(true);
      // One full turn every 2 s at even speed. A whole turn ends at the angle it began with, so
      // the restart is not visible.
      shineSpin_ = engine::DOLocalRotate(shine->GetTransform(), {0.f, 0.f, -360.f}, SHINE_TURN_SECONDS,
                                         engine::RotateMode::FastBeyond360)
                       .SetEase(engine::Ease::Linear)
                       .SetRelative()
                       .SetLoops(-1, engine::LoopType::Restart);
    } else if (!nearlyFull) {
      // The angle is left where it stopped; the next spin is relative and continues from there.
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
      // Killing the tween can leave the icon mid-pulse, so its normal size is restored by hand.
      plus->GetTransform().SetLocalScale(glm::vec3(1.f));
    }
  }
}

bool LeftPanel::IsShining() const {
  const engine::GameObject* shine = wagonShiny.Get();
  // Reads the shine's own switch, which stays on even when a parent is hidden.
  return shine && shine->ActiveSelf();
}

void LeftPanel::OnWagonClicked() {
  if (links.openWagonLimit) links.openWagonLimit();
}

// The plus and shine tweens loop without end, so they must be stopped before their objects go.
void LeftPanel::OnDestroy() {
  textPulse_.Kill();
  plusPulse_.Kill();
  shineSpin_.Kill();
}

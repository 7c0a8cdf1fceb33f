/*
 * Builds a modal popup showing two limits side by side, with a watch button and a close button.
 * The popup owns the logic object that supplies the numbers and handles the offer. Build leaves it
 * hidden, and SetInfo is the way to open it, since it refreshes the numbers before showing them.
 */
#include "ui/screens/main/wagon_limit_popup.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/main/hud_widgets.h"

WagonLimitPopup& WagonLimitPopup::Build(engine::Transform& canvas) {
  using namespace hud;
  engine::GameObject& root = Fill(canvas, "WagonLimitPanel");
  Panel(root, "panel", Hex(0x000000, 0.55f), 0.f);  // dims and blocks the screen behind
  auto* popup = root.AddComponent<WagonLimitPopup>();
  // SetInfo, OnWatchAdsClicked and Logic use this pointer without a check, so a popup must come
  // from Build and not from a bare AddComponent.
  popup->logic_ = std::make_unique<WagonLimitPanel>();
  engine::GameObject& box = Place(root.GetTransform(), "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 560.f});
  Panel(box, "panel", CREAM, 36.f);
  engine::Transform& t = box.GetTransform();
  Label(t, "Title", "WAGON LIMIT", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -30.f}, {700.f, 80.f}, 60.f, BROWN_TEXT);
  popup->currentLimitTxt.Reset(
      &Label(t, "CurrentLimitTxt", "0", {0.5f, 0.5f}, {0.5f, 0.5f}, {-170.f, 40.f}, {200.f, 100.f}, 80.f, BROWN_TEXT));
  Label(t, "Arrow", "<sprite=3>", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 40.f}, {100.f, 100.f}, 70.f, BROWN_TEXT);
  popup->nextLimitTxt.Reset(
      &Label(t, "NextLimitTxt", "0", {0.5f, 0.5f}, {0.5f, 0.5f}, {170.f, 40.f}, {200.f, 100.f}, 80.f, GREEN));

  engine::Handle<WagonLimitPopup> self(popup);
  engine::GameObject& watch = Place(t, "ButtonWatchAdsWagonLimit", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 40.f},
                                    {420.f, 110.f});
  MakeButton(watch, "pill", GREEN, 64.f).OnClick().AddListener([self] {
    if (self) self->OnWatchAdsClicked();
  });
  Label(watch.GetTransform(), "Label", "WATCH AD", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f}, {400.f, 90.f}, 50.f, CREAM);

  // Centred 20 units in from the box's top right corner, the 96 unit button sticks out 28 units
  // past both edges.
  engine::GameObject& close = Place(t, "ButtonCloseWagonLimit", {1.f, 1.f}, {0.5f, 0.5f}, {-20.f, -20.f},
                                    {96.f, 96.f});
  MakeButton(close, "circle", BAR_RED, 64.f).OnClick().AddListener([self] {
    if (self) self->Hide();
  });
  Label(close.GetTransform(), "X", "X", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f}, {90.f, 90.f}, 54.f, CREAM);
  popup->HideWithoutQueue(true);
  return *popup;
}

void WagonLimitPopup::SetInfo() {
  // The logic must refresh first, because the two limits written below are read from it.
  logic_->SetInfo();
  if (currentLimitTxt) currentLimitTxt->SetText(std::to_string(logic_->CurrentLimit()));
  if (nextLimitTxt) nextLimitTxt->SetText(std::to_string(logic_->LimitAfterOffer()));
  Show();
}

void WagonLimitPopup::OnWatchAdsClicked() {
  // Only a refusal is handled here: it is logged, and the popup stays open with its texts
  // unchanged.
  if (!logic_->OnWatchAdsClicked()) engine::Log::Warning("WagonLimitPanel : the offer cannot play now");
}

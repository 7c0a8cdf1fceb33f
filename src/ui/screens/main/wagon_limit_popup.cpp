/*
 * Builds the wagon-limit offer as a dimmed full-screen root with a box on it, and rewrites its two
 * numbers each time it is opened. Build leaves the popup hidden with its logic object in place;
 * SetInfo then has the logic read the limits, copies them into the labels and shows the popup. The
 * two buttons reach the popup through a handle: one passes the tap on to the logic, the other
 * hides the popup.
 */
#include "ui/screens/main/wagon_limit_popup.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/close_on_level_end.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

WagonLimitPopup& WagonLimitPopup::Build(engine::Transform& canvas) {
  engine::GameObject& root = widgets::Fill(canvas, "WagonLimitPanel");
  // Dims the whole screen behind, corners too, and takes its taps.
  root.AddComponent<engine::Image>()->SetColor(theme::POPUP_DIM);
  auto* popup = root.AddComponent<WagonLimitPopup>();
  root.AddComponent<CloseOnLevelEnd>();
  // The logic must be in place before SetInfo, OnWatchAdsClicked or Logic() is used, because all
  // three dereference it without a test.
  popup->logic_ = std::make_unique<WagonLimitPanel>();
  engine::Transform& t = widgets::Panel(root.GetTransform(), {.name = "Box", .size = {760.f, 560.f}, .sprite = "panel",
                                                              .color = theme::CREAM, .border = theme::PANEL_BORDER})
                             .GetTransform();
  widgets::Label(t, {.name = "Title", .text = "WAGON LIMIT", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
                     .position = {0.f, -30.f}, .size = {700.f, 80.f}, .fontSize = 60.f, .color = theme::BROWN_TEXT});
  popup->currentLimitTxt.Reset(&widgets::Label(t, {.name = "CurrentLimitTxt", .text = "0", .position = {-170.f, 40.f},
                                                   .size = {200.f, 100.f}, .fontSize = 80.f,
                                                   .color = theme::BROWN_TEXT}));
  widgets::Label(t, {.name = "Arrow", .text = "<sprite=3>", .position = {0.f, 40.f}, .size = {100.f, 100.f},
                     .fontSize = 70.f, .color = theme::BROWN_TEXT});
  popup->nextLimitTxt.Reset(&widgets::Label(t, {.name = "NextLimitTxt", .text = "0", .position = {170.f, 40.f},
                                                .size = {200.f, 100.f}, .fontSize = 80.f, .color = theme::GREEN}));

  // The listeners keep a handle instead of the raw pointer and test it first, so a tap that
  // arrives after the popup is destroyed does nothing.
  engine::Handle<WagonLimitPopup> self(popup);
  engine::Button& watch = widgets::Button(t, {.name = "ButtonWatchAdsWagonLimit", .anchor = {0.5f, 0.f},
                                              .pivot = {0.5f, 0.f}, .position = {0.f, 40.f}, .size = {420.f, 110.f},
                                              .color = theme::GREEN});
  watch.OnClick().AddListener([self] {
    if (self) self->OnWatchAdsClicked();
  });
  widgets::Label(watch.GetTransform(), {.name = "Label", .text = "WATCH AD", .position = theme::CAPTION_LIFT,
                                        .size = {400.f, 90.f}, .fontSize = 50.f});

  engine::Button& close = widgets::Button(t, {.name = "ButtonCloseWagonLimit", .anchor = {1.f, 1.f},
                                              .position = {-20.f, -20.f}, .size = {96.f, 96.f}, .sprite = "circle",
                                              .color = theme::RED});
  close.OnClick().AddListener([self] {
    if (self) self->Hide();
  });
  widgets::Label(close.GetTransform(),
                 {.name = "X", .text = "X", .position = theme::CAPTION_LIFT, .size = {90.f, 90.f}, .fontSize = 54.f});
  popup->HideWithoutQueue(true);
  return *popup;
}

void WagonLimitPopup::SetInfo() {
  // The logic reads the limits before the labels ask for them; in the other order the labels would
  // show the figures of the previous opening.
  logic_->SetInfo();
  if (currentLimitTxt) currentLimitTxt->SetText(std::to_string(logic_->CurrentLimit()));
  if (nextLimitTxt) nextLimitTxt->SetText(std::to_string(logic_->LimitAfterOffer()));
  Show();
}

void WagonLimitPopup::OnWatchAdsClicked() {
  // A false result means the offer did not start. It is only logged here, so the popup stays open
  // and the player can tap again or close it.
  if (!logic_->OnWatchAdsClicked()) engine::Log::Warning("WagonLimitPanel : the offer cannot play now");
}


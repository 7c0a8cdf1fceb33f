/*
 * Turns a message into a toast under this panel. A request first searches the panel's children for
 * a toast with the same text and renews it; otherwise it spawns one from the current template,
 * places it and sets its text. The template is built on first use unless one was set before.
 */
#include "ui/tooltip/toop_tip_panel.h"

#include <vector>

#include "core/pool/fast_pool_extension.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/tooltip/float_text_tooltip.h"

using Kestrel::Core::Runtime::FastPoolExtension;
using Kestrel::Core::Runtime::PoolTemplate;

PoolTemplate ToopTipPanel::DefaultTooltipTemplate() {
  return PoolTemplate::FromBuilder("FloatTextTooltip", [](engine::GameObject& go) {
    auto& rt = engine::RectTransformOf(go);
    rt.SetSizeDelta({900.f, 110.f});
    auto* bg = go.AddComponent<engine::Image>();
    // Starts at zero alpha because the toast's own sequence fades it in.
    bg->SetColor({0.f, 0.f, 0.f, 0.f});
    // With raycasts off here and on the label, the toast doesn't take taps meant for the controls
    // beneath it.
    bg->SetRaycastTarget(false);
    engine::GameObject& label = engine::CreateUIObject("Text", go.GetTransform());
    auto& lrt = engine::RectTransformOf(label);
    // Anchors at opposite corners with a zero size delta stretch the label over the whole 900 x
    // 110 background.
    lrt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    lrt.SetSizeDelta({0.f, 0.f});
    auto* text = label.AddComponent<engine::Text>();
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetFontSize(48.f);
    text->SetBold(true);
    text->SetColor({1.f, 1.f, 1.f, 0.f});
    text->SetRaycastTarget(false);
    auto* tooltip = go.AddComponent<FloatTextTooltip>();
    tooltip->SetBackground(bg);
    tooltip->SetTextComponent(text);
  });
}

const PoolTemplate& ToopTipPanel::TooltipTemplate() {
  if (template_.IsNull()) template_ = DefaultTooltipTemplate();
  return template_;
}

// Passing a null template brings back the default at the next spawn, but the given position still
// applies.
void ToopTipPanel::SetTooltipTemplate(PoolTemplate tmpl, glm::vec3 localPosition) {
  template_ = std::move(tmpl);
  templateLocalPosition_ = localPosition;
}

FloatTextTooltip* ToopTipPanel::Showing(const std::string& text) const {
  std::vector<FloatTextTooltip*> toasts;
  GetGameObject().GetComponentsInChildren<FloatTextTooltip>(toasts);
  for (FloatTextTooltip* t : toasts) {
    // The match is exact, so texts that differ in one character or a number get separate toasts.
    if (t->GetText() && t->GetText()->GetText() == text) return t;
  }
  return nullptr;
}

FloatTextTooltip* ToopTipPanel::ShowTooltip(const std::string& text) {
  if (FloatTextTooltip* same = Showing(text)) {
    same->Renew();
    return same;
  }
  FloatTextTooltip* tooltip = FastPoolExtension::Spawn<FloatTextTooltip>(TooltipTemplate(), templateLocalPosition_,
                                                                         &GetTransform(), PRELOAD_COUNT);
  // A failed spawn gives the caller null, so check the result before using it.
  if (!tooltip) return nullptr;
  tooltip->GetTransform().SetLocalPosition(templateLocalPosition_);
  tooltip->GetGameObject().SetActive(true);
  tooltip->SetText(text);
  return tooltip;
}

/*
 * Finds or adds the UIPanel on its own object at first use, caches it, and registers this
 * component as its listener.
 */
#include "ui/kit/base_ui_serialize.h"

#include "engine/game_object.h"

namespace Kestrel::UI {

UIPanel* BaseUISerialize::GetUIPanel() {
  if (UIPanel* p = uiPanel_.Get()) return p;
  UIPanel* p = GetGameObject().GetComponent<UIPanel>();
  if (!p) p = GetGameObject().AddComponent<UIPanel>();
  SetUIPanel(p);
  return p;
}

void BaseUISerialize::SetUIPanel(UIPanel* panel) {
  uiPanel_.Reset(panel);
  if (panel) panel->SetListener(this, this);
}

}  // namespace Kestrel::UI

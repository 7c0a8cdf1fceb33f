/*
 * Turns pointer events, the interactable switch and CanvasGroup permission into one visual state
 * and paints it on a target graphic. The pointer handlers only keep two flags, held down and
 * inside; the state is worked out from them on demand and not stored. Setters and events call
 * UpdateVisual, which applies the look from scratch, so repeating it does no harm.
 */
#include "engine/ui/selectable.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  UpdateVisual();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetTransition(Transition t) {
  // Leave no tint or swapped sprite behind from the previous look.
  if (Graphic* g = TargetGraphic()) g->SetTint(glm::vec4(1.f));
  // Both kinds of look are cleared here because UpdateVisual touches only the one the new
  // transition uses, and neither under None.
  if (Image* img = GetImage()) img->SetOverrideSprite({});
  transition_ = t;
  UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  UpdateVisual();
}

void Selectable::SetSpriteState(const SpriteState& state) {
  spriteState_ = state;
  UpdateVisual();
}

Graphic* Selectable::TargetGraphic() const {
  // Once a target has been set, the fallback to the object's own Graphic is off for good, even if
  // that target was null.
  if (targetSet_) return target_.Get();
  return GetGameObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Must run before target_ changes: afterwards UpdateVisual no longer reaches the old graphic,
  // and it would keep the tint of its last state.
  if (Graphic* old = TargetGraphic(); old && old != graphic) old->SetTint(glm::vec4(1.f));
  target_.Reset(graphic);
  targetSet_ = true;
  UpdateVisual();
}

// Null when the target is some other kind of Graphic; a sprite swap then does nothing.
Image* Selectable::GetImage() const { return dynamic_cast<Image*>(TargetGraphic()); }

// Sliding off while holding shows the normal look, since highlighting needs the pointer up;
// sliding back on shows pressed again.
bool Selectable::IsPressed() const { return pointerDown_ && pointerInside_; }

// The order is the priority: a control that is not interactable looks disabled even while held or
// hovered.
SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (IsPressed()) return SelectionState::Pressed;
  if (IsHighlighted()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateVisual() {
  // A component that is switched off shows the normal look, not the disabled one, which is kept
  // for controls that refuse interaction.
  const SelectionState state = IsActiveAndEnabled() ? CurrentSelectionState() : SelectionState::Normal;
  switch (transition_) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      Graphic* g = TargetGraphic();
      if (!g) break;
      glm::vec4 c = colors_.normalColor;
      switch (state) {
        case SelectionState::Normal: c = colors_.normalColor; break;
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
      }
      // The multiplier scales alpha as well: a disabled alpha of 0.5 with a multiplier of 0.5
      // gives 0.25.
      g->SetTint(c * colors_.colorMultiplier);
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = GetImage();
      if (!img) break;
      switch (state) {
        // SpriteState has no entry for the normal state, so the override is emptied instead.
        case SelectionState::Normal: img->SetOverrideSprite({}); break;
        case SelectionState::Highlighted: img->SetOverrideSprite(spriteState_.highlightedSprite); break;
        case SelectionState::Pressed: img->SetOverrideSprite(spriteState_.pressedSprite); break;
        case SelectionState::Selected: img->SetOverrideSprite(spriteState_.selectedSprite); break;
        case SelectionState::Disabled: img->SetOverrideSprite(spriteState_.disabledSprite); break;
      }
      break;
    }
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateVisual();
}

void Selectable::OnEnable() { UpdateVisual(); }

// Forgets the pointer, because a flag left set would make the control look pressed or hovered when
// it is enabled again.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  UpdateVisual();
}

void Selectable::LateUpdate() { UpdateVisual(); }

}  // namespace engine

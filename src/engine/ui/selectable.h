#pragma once
// Base of the interactive controls (Button, Slider): the interactable switch, the visual state
// (normal, highlighted while hovered, pressed while held down over it, disabled) and how that
// state shows on the target graphic: a colour tint or a sprite swap. A control is interactable
// when its own switch is on and every CanvasGroup above it allows interaction. State changes show
// at once (no fade), so a headless test reads the same look a player sees.
#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

enum class Transition : std::uint8_t { None = 0, ColorTint = 1, SpriteSwap = 2 };

enum class SelectionState : std::uint8_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
  glm::vec4 normalColor{1.f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;
};

struct SpriteState {
  Sprite highlightedSprite;
  Sprite pressedSprite;
  Sprite selectedSprite;
  Sprite disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Its own switch and the CanvasGroups above it.
  bool IsInteractable() const;

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  const SpriteState& GetSpriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& state);
  // Defaults to the Graphic on the same object until one is set.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Image* GetImage() const;

  SelectionState CurrentSelectionState() const;
  bool IsPressed() const;
  bool IsHighlighted() const { return pointerInside_ && !pointerDown_; }
  // Applies the current state's look to the target graphic.
  void UpdateVisual();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void OnEnable() override;
  void OnDisable() override;
  // CanvasGroups can change interactability without telling anyone: the look follows each frame.
  void LateUpdate() override;

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  Handle<Graphic> target_;
  bool targetSet_ = false;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine

#pragma once
// Something drawn on a canvas: a colour, and whether it catches pointer events (raycast target).
// Its shown colour is its colour times the tint a Selectable gives it, with the alpha of the
// CanvasGroups above it multiplied in. A Graphic brings a RectTransform to its object.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  const glm::vec4& Color() const { return color_; }
  void SetColor(const glm::vec4& color);
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // Set by the Selectable whose target graphic this is (colour-tint transition).
  const glm::vec4& Tint() const { return tint_; }
  void SetTint(const glm::vec4& tint) { tint_ = tint; }

  // Colour times tint, alpha times the CanvasGroups' alpha.
  glm::vec4 EffectiveColor() const;

  RectTransform& GetRectTransform() const;
  // Whether a point in canvas units hits this graphic (the rectangle by default). Masks, groups
  // and activity are the EventSystem's concern.
  virtual bool Raycast(glm::vec2 canvasPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void LayoutChanged() const;

 private:
  glm::vec4 color_{1.f};
  glm::vec4 tint_{1.f};
  bool raycastTarget_ = true;
};

}  // namespace engine

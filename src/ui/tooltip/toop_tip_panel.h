#pragma once
// The toast layer (a scene singleton under the UI canvas): ShowTooltip puts a FloatTextTooltip
// with the text on screen, taken from a pool of them (5 made up front). Every short refusal of
// the game goes through here. Several toasts may show at once; a text already on screen is not
// shown twice: its toast stays up longer instead (a player tapping a refused button again and
// again sees one toast, not a stack over the cards).
//
// The toast template defaults to a plain one (a dark background with a centred text); screens
// may author their own, whose root carries a FloatTextTooltip.
#include <string>

#include <glm/vec3.hpp>

#include "core/events/singleton.h"
#include "core/pool/pool_template.h"

class FloatTextTooltip;

class ToopTipPanel : public Kestrel::Core::Runtime::Singleton<ToopTipPanel> {
 public:
  static constexpr int PRELOAD_COUNT = 5;

  FloatTextTooltip* ShowTooltip(const std::string& text);
  // The toast on screen with this text, or null.
  FloatTextTooltip* Showing(const std::string& text) const;

  const Kestrel::Core::Runtime::PoolTemplate& TooltipTemplate();
  void SetTooltipTemplate(Kestrel::Core::Runtime::PoolTemplate tmpl, glm::vec3 localPosition);
  glm::vec3 TemplateLocalPosition() const { return templateLocalPosition_; }

  // The default toast: 900 x 110, text in white.
  static Kestrel::Core::Runtime::PoolTemplate DefaultTooltipTemplate();

 private:
  Kestrel::Core::Runtime::PoolTemplate template_;
  glm::vec3 templateLocalPosition_{0.f, -585.f, 0.f};
};

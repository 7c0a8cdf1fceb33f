#pragma once
// Sizes its own rectangle to what its content asks (the layout sizes of its object: a layout
// group's children, a text), per axis: not at all, to the minimum, or to the preferred size.
// A scroll view's content uses it to grow with its rows.
#include <cstdint>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine {

enum class FitMode : std::uint8_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component {
 public:
  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode mode);
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode mode);

  // Applied by the layout pass.
  void Fit(Axis axis);

  void OnEnable() override;
  void OnDisable() override;

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine

#pragma once
// The power-change popup: the new total, and the change in green with an up arrow or red with a
// down arrow (white "+0" when unchanged). It closes itself showTime seconds of real time after
// the last change; a new change restarts that timer.
#include <string>

#include <glm/vec4.hpp>

#include "engine/big_integer.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "ui/kit/base_ui.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class TotalPowerPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr float PULSE_SCALE = 1.2f;
  static constexpr float PULSE_DURATION = 0.15f;

  static TotalPowerPanel& Build(engine::Transform& canvas);

  void SetInfo(const engine::BigInteger& totalPower, const engine::BigInteger& newTotalPower);

  engine::Handle<engine::Text> oldPowerTxt;
  engine::Handle<engine::GameObject> newPowerGroup;
  engine::Handle<engine::Text> newPowerTxt;
  glm::vec4 upColor{0.35f, 1.f, 0.2f, 1.f};
  glm::vec4 downColor{1.f, 0.25f, 0.2f, 1.f};
  float showTime = 2.f;

  void OnDestroy() override;

 private:
  engine::Tween closeCall_;
  engine::Tween pulse_;
};

#pragma once
// The left column's wagon counter: "count/limit", red when the train is full, with a shine and a
// pulsing plus icon once the train is one wagon short of full. Tapping it opens the wagon-limit
// offer.
#include <functional>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "ui/kit/base_ui.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class LeftPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr float TEXT_PULSE_SCALE = 1.2f;
  static constexpr float TEXT_PULSE_DURATION = 0.1f;
  static constexpr float PLUS_PULSE_SCALE = 1.2f;
  static constexpr float PLUS_PULSE_DURATION = 0.3f;
  static constexpr float SHINE_TURN_SECONDS = 2.f;

  struct Links {
    // WagonLimitPopup.SetInfo. Unset: the tap does nothing.
    std::function<void()> openWagonLimit;
  };
  Links links;

  static LeftPanel& Build(engine::Transform& canvas);

  void SetWagonInfo(int wagonCount, int maxWagon);
  void OnWagonClicked();

  bool IsShining() const;
  bool IsPlusPulsing() const { return plusPulse_.IsActive(); }

  void OnDestroy() override;

  engine::Handle<engine::Text> wagonCountTxt;
  engine::Handle<engine::GameObject> wagonShiny;
  engine::Handle<engine::GameObject> wagonPlus;
  engine::Handle<engine::Button> wagonButton;

 private:
  engine::Tween textPulse_;
  engine::Tween plusPulse_;
  engine::Tween shineSpin_;
};

#pragma once
// A floating number in the world (damage, gold, experience): it rises 3 units over waitToStopTime,
// fades out over the second half of that time, faces the same way as the main camera and, as any
// Vfx, returns to its pool through its self-stop settings.
#include <string>

#include <glm/vec4.hpp>

#include "battle/effects/vfx.h"
#include "engine/big_integer.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Camera;
}
class WorldText;

class FlyTextVfx : public Vfx {
 public:
  static constexpr float RISE_HEIGHT = 3.f;
  // Amounts above this show in the short number form.
  static constexpr int FULL_NUMBER_LIMIT = 9999;
  static constexpr const char* GOLD_ICON = " <sprite=1>";
  static constexpr const char* EXP_ICON = " <sprite=2>";

  WorldText* text = nullptr;  // left empty: the first WorldText of the object or its children
  float originFontSize = 0;   // 0 or less: the text's font size when the effect wakes
  glm::vec4 defaultColor{1.f};
  engine::Handle<engine::Camera> mainCamera;  // looked up again while there is none

  // font size = originFontSize x scale; starts the rise and the fade from where it stands.
  void SetText(std::string content, float scale);
  // The text colour (after SetText: the fade goes on from this colour's alpha).
  void SetColor(glm::vec4 color);
  void SetGoldText(const engine::BigInteger& value, float scale);
  void SetExpText(float value, float scale);

  // "+ 9999 <sprite=1>", above 9999 "+ " + the short form + " <sprite=1>".
  static std::string GoldText(const engine::BigInteger& value);
  // "+ 25 <sprite=2>"; fractions as their shortest decimal form.
  static std::string ExpText(float value);

  void Awake() override;
  void OnDisable() override;

 private:
  engine::Camera* MainCamera();
  void KillTweens();

  engine::Tween riseTween_;
  engine::Tween fadeTween_;
};

#pragma once
// The splash screen's hand-over to the gameplay scene: the progress bar runs from 0.1 to 0.9 over
// `loadingTime`, waits there for the end of start-up, runs to 1.0 in half a second, the splash
// fades out in 0.3 s, then the gameplay scene replaces the splash scene and "enter_game" is sent.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class CanvasGroup;
class Slider;
}  // namespace engine

class SplashScene : public engine::Component {
 public:
  static constexpr float PROGRESS_START = 0.1f;
  static constexpr float PROGRESS_WAIT = 0.9f;
  static constexpr float FINISH_TIME = 0.5f;
  static constexpr float FADE_TIME = 0.3f;

  float loadingTime = 1.5f;
  engine::Handle<engine::Slider> progressSlider;
  engine::Handle<engine::CanvasGroup> canvasGroup;
  std::string gameplayScene;

  void Start() override;

 private:
  engine::Routine CoLoadGameplay();
};

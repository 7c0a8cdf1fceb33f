/*
 * Runs the whole splash as one coroutine launched by Start, each stage awaiting its end before the
 * next begins. Start-up goes on while the bar fills, so a bootstrap that is done within
 * `loadingTime` adds no further wait.
 */
#include "app/splash_scene.h"

#include "app/app_services.h"
#include "app/game_bootstrap.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"

namespace {

// The getter supplies the starting value, so the second run continues from where the first left
// the bar, 0.9 to 1.0.
engine::Tween ProgressTo(engine::Slider& slider, float end, float seconds) {
  engine::Handle<engine::Slider> handle(&slider);
  return engine::TweenManager::Instance().To([handle] { return handle->Value(); },
                                             [handle](const float& v) { handle->SetValue(v); }, end, seconds,
                                             engine::TweenTarget::Of(slider));
}

}  // namespace

void SplashScene::Start() { StartRoutine(CoLoadGameplay()); }

engine::Routine SplashScene::CoLoadGameplay() {
  engine::Engine& eng = GetEngine();
  if (engine::Slider* slider = progressSlider.Get()) {
    slider->SetValue(PROGRESS_START);
    co_await ProgressTo(*slider, PROGRESS_WAIT, loadingTime).WaitForCompletion();
  }
  co_await engine::WaitUntil{[] { return GameBootstrap::IsBootstrapFinished(); }};
  // The handle is resolved again because the slider may have gone during the waits. Without a
  // slider only the animation is skipped; the wait for start-up still holds.
  if (engine::Slider* slider = progressSlider.Get()) {
    co_await ProgressTo(*slider, 1.0f, FINISH_TIME).WaitForCompletion();
  }
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    engine::Handle<engine::CanvasGroup> handle(group);
    co_await engine::TweenManager::Instance()
        .To([handle] { return handle->Alpha(); }, [handle](const float& a) { handle->SetAlpha(a); }, 0.f, FADE_TIME,
            engine::TweenTarget::Of(*group))
        .WaitForCompletion();
  }
  // Copied into the coroutine's frame, since the member dies with the component during the load.
  const std::string scene = gameplayScene;
  // Loading replaces the splash scene and destroys this component: from here on only locals of
  // this routine are touched (it is ended at its next suspension).
  if (!eng.LoadScene(scene)) co_return;
  app::AppServices::Of(eng).tracking->LogEvent("enter_game");
}

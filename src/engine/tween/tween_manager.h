#pragma once
// The per-engine tween runner: engine::Engine::Current().Service<TweenManager>() (or Instance()).
// It binds itself to the engine that is current when it is first asked for and advances every
// playing tween in that engine's tween phase, in the order they were created; a tween created
// while the tweens are being advanced (in a callback) first moves in the next frame.
//
// Tweens on getter/setter pairs: To(getter, setter, end, duration, target). The getter is read once,
// when the tween starts playing; the setter is called every frame with the eased value.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class Random;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Instance();

  Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float end, float duration,
           TweenTarget target = {});
  Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, glm::vec2 end,
           float duration, TweenTarget target = {});
  Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, glm::vec3 end,
           float duration, TweenTarget target = {});
  // Colours (r, g, b, a).
  Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, glm::vec4 end,
           float duration, TweenTarget target = {});
  // Fades: only the alpha of a colour moves; its r, g, b are read anew each step.
  Tween ToAlpha(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, float alpha,
                float duration, TweenTarget target = {});

  Sequence CreateSequence();
  // Runs callback after `seconds`; in real time unless told otherwise, as the usual libraries do.
  // Kill() cancels it, Kill(true) runs it at once.
  Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

  // Kill every top-level tween whose target key is `target` (or whose guard object is `object`);
  // returns how many. Tweens inside sequences are left to their sequence.
  int Kill(const void* target, bool complete = false);
  int Kill(ObjectId object, bool complete = false);
  int Complete(const void* target);
  int Pause(const void* target);
  int Play(const void* target);
  void KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  // Top-level tweens playing or paused.
  std::size_t ActiveCount() const;

  // Called by the frame hook with the frame's scaled and unscaled time.
  void Update(float deltaTime, float unscaledDeltaTime);

  // For the tween kinds: registers a configured state and returns its handle.
  Tween Add(std::shared_ptr<detail::TweenState> state);
  Random& GetRandom();
  Engine& GetEngine() const { return *engine_; }

 private:
  template <class T>
  Tween MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
                  TweenTarget target);
  template <class F>
  int ForTarget(F&& match, const std::function<void(detail::TweenState&)>& action);

  Engine* engine_;
  std::uint64_t hook_ = 0;
  std::uint64_t nextId_ = 1;
  bool updating_ = false;
  std::vector<std::shared_ptr<detail::TweenState>> active_;
  std::vector<std::shared_ptr<detail::TweenState>> pending_;
};

}  // namespace engine

#pragma once
// Stand-ins for the particle systems and trails of an effect. The engine simulates no particles:
// these carry the state the frontend draws from, and the calls an effect makes on them.
//
// ParticleEmitter: emitting while enabled (with playOnAwake) until Stop; particles already out
// would finish on their own, so Stop does not hide anything. Clear is the hook that drops the
// particles already out; the frontend's renderer watches clearCount to reset its particles.
// TrailEmitter: a trail behind a moving object; Clear drops the trail drawn so far (the same
// hook, for the frontend).
#include <cstdint>

#include "engine/component.h"

class ParticleEmitter : public engine::Component {
 public:
  bool playOnAwake = true;

  bool IsEmitting() const { return emitting_; }
  void Play() { emitting_ = true; }
  void Stop() { emitting_ = false; }
  void Clear() { ++clearCount_; }
  std::uint32_t ClearCount() const { return clearCount_; }

  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void OnDisable() override { Stop(); }

 private:
  bool emitting_ = false;
  std::uint32_t clearCount_ = 0;
};

class TrailEmitter : public engine::Component {
 public:
  bool emitting = true;

  void Clear() { ++clearCount_; }
  std::uint32_t ClearCount() const { return clearCount_; }

 private:
  std::uint32_t clearCount_ = 0;
};

/*
 * Gives coroutines ready-made values to co_await, so a sequence picks a wait by name instead of
 * building one. The members hold no changing state and do not depend on each other. The float in
 * braces is the length that counts, since a few names carry a rounded number.
 */
#pragma once
// The game's shared waits for timed sequences (co_await WaitUtils::Wait0p5Sec;). They are
// constants, built once for the whole program; all but WaitForFrame count scaled game time.
#include "engine/routine.h"

namespace Kestrel::Core::Runtime {

// Static constexpr members are implicitly inline, so many sources can include this header without
// a separate definition.
struct WaitUtils {
  // Resumes after this frame's render.
  static constexpr engine::EndOfFrame WaitForFrame{};

  static constexpr engine::WaitSeconds Wait0Sec{0.0f};
  // One frame at 60 frames per second lasts about 0.0167 s, so this length is well below a single
  // frame.
  static constexpr engine::WaitSeconds Wait0p001Sec{0.001f};
  static constexpr engine::WaitSeconds Wait0p005Sec{0.005f};
  static constexpr engine::WaitSeconds Wait0p01Sec{0.01f};
  static constexpr engine::WaitSeconds Wait0p02Sec{0.02f};
  static constexpr engine::WaitSeconds Wait0p015Sec{0.015f};
  static constexpr engine::WaitSeconds Wait0p03Sec{0.03f};
  static constexpr engine::WaitSeconds Wait0p05Sec{0.05f};
  static constexpr engine::WaitSeconds Wait0p1Sec{0.1f};
  static constexpr engine::WaitSeconds Wait0p12Sec{0.12f};
  static constexpr engine::WaitSeconds Wait0p15Sec{0.15f};
  static constexpr engine::WaitSeconds Wait0p2Sec{0.2f};
  static constexpr engine::WaitSeconds Wait0p25Secs{0.25f};
  static constexpr engine::WaitSeconds Wait0p3Sec{0.3f};
  static constexpr engine::WaitSeconds Wait0p35Sec{0.35f};
  static constexpr engine::WaitSeconds Wait0p4Sec{0.4f};
  // In scaled time, at a time scale of 0.5 this takes 1 second of real time, and at 0 it does not
  // run out.
  static constexpr engine::WaitSeconds Wait0p5Sec{0.5f};
  static constexpr engine::WaitSeconds Wait0p55Sec{0.55f};
  static constexpr engine::WaitSeconds Wait0p6Sec{0.6f};
  // The length is 0.667, slightly more than the name says.
  static constexpr engine::WaitSeconds Wait0p66Sec{0.667f};
  static constexpr engine::WaitSeconds Wait0p7Sec{0.7f};
  static constexpr engine::WaitSeconds Wait0p8Sec{0.8f};
  static constexpr engine::WaitSeconds Wait0p9Sec{0.9f};
  static constexpr engine::WaitSeconds Wait1Sec{1.0f};
  static constexpr engine::WaitSeconds Wait1p1Sec{1.1f};
  static constexpr engine::WaitSeconds Wait1p2Sec{1.2f};
  // The length is 1.333; use the value, not the name, when adding up a sequence's duration.
  static constexpr engine::WaitSeconds Wait1p3Sec{1.333f};
  static constexpr engine::WaitSeconds Wait1p4Sec{1.4f};
  static constexpr engine::WaitSeconds Wait1p5Sec{1.5f};
  static constexpr engine::WaitSeconds Wait1p533Sec{1.533f};
  static constexpr engine::WaitSeconds Wait1p6Sec{1.6f};
  static constexpr engine::WaitSeconds Wait1p7Sec{1.7f};
  static constexpr engine::WaitSeconds Wait1p8Sec{1.8f};
  static constexpr engine::WaitSeconds Wait1p9Sec{1.9f};
  static constexpr engine::WaitSeconds Wait2Secs{2.0f};
  static constexpr engine::WaitSeconds Wait3Secs{3.0f};
  static constexpr engine::WaitSeconds Wait3p5Secs{3.5f};
  static constexpr engine::WaitSeconds Wait4Secs{4.0f};
  static constexpr engine::WaitSeconds Wait4p1Sec{4.1f};
  static constexpr engine::WaitSeconds Wait4p65Secs{4.65f};
  static constexpr engine::WaitSeconds Wait5Secs{5.0f};
  static constexpr engine::WaitSeconds Wait8Secs{8.0f};
  // Has no number in its name: 0.08 s, between Wait0p05Sec and Wait0p1Sec. Changing it leaves the
  // numbered waits alone.
  static constexpr engine::WaitSeconds Text{0.08f};
};

}  // namespace Kestrel::Core::Runtime

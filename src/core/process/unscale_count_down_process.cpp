/*
 * Both overrides discard the dt passed in and hand the base class the unscaled frame time, so the
 * counting itself stays in the bases.
 */
#include "core/process/unscale_count_down_process.h"

#include "engine/engine.h"

namespace Kestrel::Core::Runtime {

namespace {
float UnscaledFrameTime() { return engine::Engine::Current().GetTime().UnscaledDeltaTime(); }
}  // namespace

void UnscaleCountDownProcess::Update(float /*dt*/) { CountDownProcess::Update(UnscaledFrameTime()); }

void UnscaleCountDownProcessPause::Update(float /*dt*/) { CountDownProcessPause::Update(UnscaledFrameTime()); }

}  // namespace Kestrel::Core::Runtime

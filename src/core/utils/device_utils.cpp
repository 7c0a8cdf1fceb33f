/*
 * Classifies the screen as phone or tablet from metrics kept as a service of the current engine.
 * The setters write that one slot; the queries without arguments read it and pass it to the
 * overloads taking metrics, which do the arithmetic. Without an engine a report is dropped and the
 * queries find nothing, which ends in a diagonal of 0 and Phone.
 */
#include "core/utils/device_utils.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
// Per engine, so a test's screen never leaks into the next.
struct ReportedScreen {
  std::optional<ScreenMetrics> metrics;
};

ReportedScreen* Reported() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? &e->Service<ReportedScreen>() : nullptr;
}

// A NaN dpi fails the > 0 comparison and an infinite one fails isfinite, so later divisions by dpi
// or by the shorter side have a positive, finite divisor.
bool Usable(const ScreenMetrics& m) { return m.width > 0 && m.height > 0 && m.dpi > 0 && std::isfinite(m.dpi); }
}  // namespace

void DeviceUtils::SetScreenMetrics(const ScreenMetrics& metrics) {
  if (ReportedScreen* r = Reported()) r->metrics = metrics;
}

void DeviceUtils::ClearScreenMetrics() {
  if (ReportedScreen* r = Reported()) r->metrics.reset();
}

std::optional<ScreenMetrics> DeviceUtils::CurrentScreenMetrics() {
  ReportedScreen* r = Reported();
  return r ? r->metrics : std::nullopt;
}

float DeviceUtils::DeviceDiagonalSizeInInches() {
  const std::optional<ScreenMetrics> m = CurrentScreenMetrics();
  return m ? DeviceDiagonalSizeInInches(*m) : 0.f;
}

float DeviceUtils::DeviceDiagonalSizeInInches(const ScreenMetrics& metrics) {
  if (!Usable(metrics)) {
    engine::Log::Warning("DeviceUtils: screen metrics are unusable, assuming a phone");
    return 0.f;
  }
  const float w = static_cast<float>(metrics.width) / metrics.dpi;
  const float h = static_cast<float>(metrics.height) / metrics.dpi;
  return std::sqrt(w * w + h * h);
}

DeviceType DeviceUtils::GetDeviceType() {
  const std::optional<ScreenMetrics> m = CurrentScreenMetrics();
  return m ? GetDeviceType(*m) : DeviceType::Phone;
}

DeviceType DeviceUtils::GetDeviceType(const ScreenMetrics& metrics) {
  const float diagonal = DeviceDiagonalSizeInInches(metrics);
  // Unusable metrics give 0, so returning here also keeps a zero side out of the division below.
  if (diagonal <= 0.f) return DeviceType::Phone;
  const float longer = static_cast<float>(std::max(metrics.width, metrics.height));
  const float shorter = static_cast<float>(std::min(metrics.width, metrics.height));
  // Both limits are strict. 2048 x 1536 at 264 dpi gives 1.33 and about 9.7 inches, a Tablet; 1920
  // x 1080 gives 1.78 and stays a Phone at any dpi.
  return longer / shorter < TABLET_MAX_ASPECT && diagonal > TABLET_MIN_DIAGONAL_INCHES ? DeviceType::Tablet
                                                                                       : DeviceType::Phone;
}

}  // namespace Kestrel::Core::Runtime::Utils

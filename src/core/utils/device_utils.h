#pragma once
// Phone or tablet layout, decided from the screen the game is shown on. On the desktop the
// "screen" is the game window: the frontend reports its size in pixels and the display's dots per
// inch, so a tall window lays out as a phone and a squarish, large one as a tablet. Without a
// window (headless) nothing is reported and the game lays out as a phone.
#include <optional>

namespace Kestrel::Core::Runtime::Utils {

enum class DeviceType : int {
  Phone = 0,
  Tablet = 1,
};

struct ScreenMetrics {
  int width = 0;   // pixels
  int height = 0;  // pixels
  float dpi = 0;   // dots per inch
};

class DeviceUtils {
 public:
  static constexpr float TABLET_MAX_ASPECT = 1.6f;
  static constexpr float TABLET_MIN_DIAGONAL_INCHES = 6.5f;

  // The current engine's screen; the frontend sets it when the window opens or is resized.
  static void SetScreenMetrics(const ScreenMetrics& metrics);
  static void ClearScreenMetrics();
  static std::optional<ScreenMetrics> CurrentScreenMetrics();

  // sqrt((width / dpi)^2 + (height / dpi)^2); 0 when nothing is reported or the metrics are unusable.
  static float DeviceDiagonalSizeInInches();
  static float DeviceDiagonalSizeInInches(const ScreenMetrics& metrics);

  // Tablet when longer side / shorter side < 1.6 and the diagonal exceeds 6.5 inches.
  static DeviceType GetDeviceType();
  static DeviceType GetDeviceType(const ScreenMetrics& metrics);
};

}  // namespace Kestrel::Core::Runtime::Utils

/*
 * Converts the ad enums to names for people and position names from the settings back to enums.
 * Positions go both ways through one table per enum, in which a name's index is the enumerator's
 * value, so parsing and printing cannot disagree.
 */
#include "services/ads/ads_types.h"

namespace Kestrel::Ads {

namespace {
// The order must follow BannerPos and MRecPos: "Centered" stands at index 4 because
// MRecPos::Centered is 4.
constexpr std::array<std::string_view, 4> BANNER_POS_NAMES{"Top", "Bottom", "Left", "Right"};
constexpr std::array<std::string_view, 9> MREC_POS_NAMES{"TopLeft",    "TopCenter",  "TopRight",
                                                         "CenterLeft", "Centered",   "CenterRight",
                                                         "BottomLeft", "BottomCenter", "BottomRight"};
}  // namespace

std::string_view EnumName(AdsType type) {
  switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Interstitial: return "Interstitial";
    case AdsType::Rewarded: return "Rewarded";
    case AdsType::AppOpen: return "AppOpen";
    case AdsType::MRec: return "MRec";
  }
  return "Unknown";
}

std::string_view EnumName(BannerPos pos) {
  // A negative value wraps to a huge index and so also ends as "Unknown".
  const auto i = static_cast<std::size_t>(pos);
  return i < BANNER_POS_NAMES.size() ? BANNER_POS_NAMES[i] : "Unknown";
}

std::string_view EnumName(MRecPos pos) {
  const auto i = static_cast<std::size_t>(pos);
  return i < MREC_POS_NAMES.size() ? MREC_POS_NAMES[i] : "Unknown";
}

std::optional<BannerPos> ParseBannerPos(std::string_view name) {
  for (std::size_t i = 0; i < BANNER_POS_NAMES.size(); ++i) {
    if (BANNER_POS_NAMES[i] == name) return static_cast<BannerPos>(i);
  }
  return std::nullopt;
}

std::optional<MRecPos> ParseMRecPos(std::string_view name) {
  for (std::size_t i = 0; i < MREC_POS_NAMES.size(); ++i) {
    if (MREC_POS_NAMES[i] == name) return static_cast<MRecPos>(i);
  }
  return std::nullopt;
}

}  // namespace Kestrel::Ads

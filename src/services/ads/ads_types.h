#pragma once
// The ad layer's kinds, positions and settings records, shared by the manager, its adapter and
// the deployment settings that fill them.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::Ads {

enum class AdsType : std::uint8_t { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3, MRec = 4 };
enum class AdsModuleType : std::uint8_t { ApplovinMax = 0, YodoAds = 1 };
enum class BannerPos : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };
enum class MRecPos : int {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  CenterLeft = 3,
  Centered = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8
};

inline constexpr std::array<AdsType, 5> ALL_ADS_TYPES{AdsType::Banner, AdsType::Interstitial, AdsType::Rewarded,
                                                     AdsType::AppOpen, AdsType::MRec};

std::string_view EnumName(AdsType type);
std::string_view EnumName(BannerPos pos);
std::string_view EnumName(MRecPos pos);
std::optional<BannerPos> ParseBannerPos(std::string_view name);
std::optional<MRecPos> ParseMRecPos(std::string_view name);

// Ad-unit identifiers per kind; an empty identifier switches that kind off.
using AdUnitTable = std::map<AdsType, std::string>;

// Which adapter to create, and what it needs (element 0 of `extras` is the mediation SDK key).
struct AdsNetworkConfig {
  AdsModuleType adsModule = AdsModuleType::ApplovinMax;
  std::vector<std::string> extras;
};

// Every value comes from the deployment settings; start-up overwrites the switches and the
// interstitial numbers from the game configuration.
struct AdsConfig {
  bool isTestAds = false;
  bool checkLoadAds = false;
  float checkLoadAdsInterval = 0;
  bool shouldShowBanner = false;
  BannerPos bannerPos = BannerPos::Bottom;
  std::array<float, 4> bannerBackgroundColor{0, 0, 0, 1};
  bool shouldShowAppOpen = false;
  float appOpenAdsInterval = 0;
  bool showOpenAdsAfterRewardInter = false;
  bool shouldShowInter = false;
  float interAdsIntervalTime = 0;
  float interAfterRewardTime = 0;
  bool isShowInterWhenNoReward = false;
  int rewardReplaceInterCount = 0;
  bool shouldShowMRec = false;
  MRecPos mRecPos = MRecPos::Centered;
};

}  // namespace Kestrel::Ads

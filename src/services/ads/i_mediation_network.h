#pragma once
// The surface of an ad mediation network, as a mediation SDK offers it: start with a key, load,
// ask readiness, show full-screen ads by unit, place and show a banner and a medium rectangle, and
// report what happened through callbacks keyed by the ad-unit identifier.
//
// Contract:
// - Every callback arrives on the main thread, in a later frame than the call that caused it
//   (never inside Show or Load).
// - A shown full-screen ad ends with exactly one of "hidden" or "display failed"; a rewarded
//   video reports "received reward" before its "hidden" when the viewer earned it.
// - A load request while one is pending or an ad is ready is harmless.
// - Revenue is reported per impression, in US dollars.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Kestrel::Ads {

// The network's own order of anchors (centred comes before centre-left, unlike MRecPos).
enum class AdViewPosition : std::uint8_t {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0;
};

struct MediationCallbacks {
  using AdEvent = std::function<void(const std::string& unit, const MediationAdInfo& info)>;
  using LoadFailed = std::function<void(const std::string& unit, const std::string& error)>;
  using DisplayFailed =
      std::function<void(const std::string& unit, const std::string& error, const MediationAdInfo& info)>;
  using Reward =
      std::function<void(const std::string& unit, const std::string& label, int amount, const MediationAdInfo& info)>;

  AdEvent onInterstitialLoaded;
  LoadFailed onInterstitialLoadFailed;
  DisplayFailed onInterstitialDisplayFailed;
  AdEvent onInterstitialHidden;
  AdEvent onInterstitialClicked;
  AdEvent onInterstitialRevenuePaid;

  AdEvent onRewardedLoaded;
  LoadFailed onRewardedLoadFailed;
  DisplayFailed onRewardedDisplayFailed;
  AdEvent onRewardedHidden;
  AdEvent onRewardedClicked;
  AdEvent onRewardedRevenuePaid;
  Reward onRewardedReceivedReward;

  AdEvent onAppOpenHidden;
  AdEvent onAppOpenRevenuePaid;
  AdEvent onAppOpenLoaded;
  LoadFailed onAppOpenLoadFailed;
  // Offered by the network; the game's adapter leaves it unset.
  DisplayFailed onAppOpenDisplayFailed;

  AdEvent onBannerRevenuePaid;

  AdEvent onMRecRevenuePaid;
  AdEvent onMRecLoaded;
  LoadFailed onMRecLoadFailed;
  AdEvent onMRecClicked;
  AdEvent onMRecExpanded;
  AdEvent onMRecCollapsed;
};

class IMediationNetwork {
 public:
  virtual ~IMediationNetwork() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  // onInitialized runs once, in a later frame.
  virtual void InitializeSdk(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ShowMediationDebugger() = 0;
  virtual void SetCallbacks(MediationCallbacks callbacks) = 0;

  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit, const std::string& placement,
                                const std::string& customData) = 0;

  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit, const std::string& placement,
                              const std::string& customData) = 0;

  virtual void LoadAppOpenAd(const std::string& unit) = 0;
  virtual bool IsAppOpenAdReady(const std::string& unit) const = 0;
  virtual void ShowAppOpenAd(const std::string& unit, const std::string& placement,
                             const std::string& customData) = 0;

  virtual void CreateBanner(const std::string& unit, AdViewPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, std::array<float, 4> rgba) = 0;
  virtual void UpdateBannerPosition(const std::string& unit, AdViewPosition position) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  virtual void CreateMRec(const std::string& unit, AdViewPosition position) = 0;
  virtual void UpdateMRecPosition(const std::string& unit, AdViewPosition position) = 0;
  virtual void ShowMRec(const std::string& unit) = 0;
  virtual void HideMRec(const std::string& unit) = 0;
};

}  // namespace Kestrel::Ads

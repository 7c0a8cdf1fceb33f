#pragma once
// The desktop's ad network: house ads of the game itself, served locally. It behaves like a real
// network where the game can notice: every load takes a seeded latency and fills with a seeded
// rate, a show may fail to display at a seeded rate, and every callback is delivered on the main
// thread in a later frame (never inside Show or Load). Impressions earn 0.0 USD.
//
// A full-screen ad is a panel above every screen (HouseAdViews) that blocks input and freezes
// game time through the time-scale owner while it shows, as a phone pauses the game under a video:
//   interstitial / app-open  "Close in N", then the X after interstitialSeconds of real time;
//   rewarded                 a bar "Reward in N s" over rewardedSeconds, then the reward and the X;
//                            "Skip" asks "Close and lose the reward?" and holds the countdown
//                            while it asks.
// The banner is a 1080x180 strip at its anchor; the medium rectangle a 600x500 card.
// Randomness comes from its own generator seeded by the settings, so ads never move the game's
// own random draws.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/time_scale.h"
#include "services/ads/ads_deployment.h"
#include "services/ads/desktop/house_ad_views.h"
#include "services/ads/i_mediation_network.h"

namespace engine {
class Engine;
}

namespace Kestrel::Ads {

class HouseAdNetwork final : public IMediationNetwork {
 public:
  static constexpr std::string_view NETWORK_NAME = "House";
  static constexpr std::string_view NO_FILL = "No fill";
  // How long the network takes to start (real time).
  static constexpr double START_SECONDS = 0.1;

  enum class FullScreen : std::uint8_t { None, Interstitial, Rewarded, AppOpen };

  HouseAdNetwork(engine::Engine& eng, HouseAdSettings settings);
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void SetVerboseLogging(bool on) override { verbose_ = on; }
  void InitializeSdk(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return initialized_; }
  void ShowMediationDebugger() override;
  void SetCallbacks(MediationCallbacks callbacks) override { callbacks_ = std::move(callbacks); }

  void LoadInterstitial(const std::string& unit) override { Load(unit, Kind::Interstitial); }
  bool IsInterstitialReady(const std::string& unit) const override { return Ready(unit, Kind::Interstitial); }
  void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string&) override {
    Show(unit, Kind::Interstitial, placement);
  }
  void LoadRewardedAd(const std::string& unit) override { Load(unit, Kind::Rewarded); }
  bool IsRewardedAdReady(const std::string& unit) const override { return Ready(unit, Kind::Rewarded); }
  void ShowRewardedAd(const std::string& unit, const std::string& placement, const std::string&) override {
    Show(unit, Kind::Rewarded, placement);
  }
  void LoadAppOpenAd(const std::string& unit) override { Load(unit, Kind::AppOpen); }
  bool IsAppOpenAdReady(const std::string& unit) const override { return Ready(unit, Kind::AppOpen); }
  void ShowAppOpenAd(const std::string& unit, const std::string& placement, const std::string&) override {
    Show(unit, Kind::AppOpen, placement);
  }

  void CreateBanner(const std::string& unit, AdViewPosition position) override {
    CreateView(Kind::Banner, unit, position);
  }
  void SetBannerBackgroundColor(const std::string& unit, std::array<float, 4> rgba) override;
  void UpdateBannerPosition(const std::string& unit, AdViewPosition position) override {
    MoveView(Kind::Banner, unit, position);
  }
  void ShowBanner(const std::string& unit) override { ShowView(Kind::Banner, unit, true); }
  void HideBanner(const std::string& unit) override { ShowView(Kind::Banner, unit, false); }

  void CreateMRec(const std::string& unit, AdViewPosition position) override { CreateView(Kind::MRec, unit, position); }
  void UpdateMRecPosition(const std::string& unit, AdViewPosition position) override {
    MoveView(Kind::MRec, unit, position);
  }
  void ShowMRec(const std::string& unit) override { ShowView(Kind::MRec, unit, true); }
  void HideMRec(const std::string& unit) override { ShowView(Kind::MRec, unit, false); }

  // --- what the viewer does (the panel's buttons; tests and scripts may call them too) ---
  // The X, once it shows. False (nothing happens) before that.
  bool Close();
  // "Skip" on a rewarded video before its reward: asks whether to close and lose the reward.
  bool AskToSkip();
  // The answer: close and lose the reward, or keep watching.
  bool AnswerSkip(bool closeAndLose);

  FullScreen Showing() const { return showing_.kind; }
  bool BannerShown() const { return banner_.shown && banner_.filled; }
  bool MRecShown() const { return mRec_.shown && mRec_.filled; }
  AdViewPosition BannerPosition() const { return banner_.position; }
  // Callbacks posted but not delivered yet.
  std::size_t PendingCallbacks() const { return pending_.size(); }
  const HouseAdSettings& Settings() const { return settings_; }

 private:
  enum class Kind : std::uint8_t { Interstitial, Rewarded, AppOpen, Banner, MRec };
  struct Unit {
    Kind kind = Kind::Interstitial;
    bool loading = false;
    bool ready = false;
  };
  struct View {
    std::string unit;
    bool created = false;
    bool loading = false;
    bool filled = false;
    bool shown = false;
    AdViewPosition position = AdViewPosition::BottomCenter;
    std::array<float, 4> color{0, 0, 0, 1};
    HouseAdCard card;
  };
  struct Screen {
    FullScreen kind = FullScreen::None;
    std::string unit;
    std::string placement;
    double watched = 0;  // real seconds the ad has played
    bool rewarded = false;
    bool asking = false;
    HouseAdCard card;
  };
  struct Pending {
    std::int64_t postedFrame;
    double due;
    std::function<void()> deliver;
  };

  static std::string_view FormatOf(Kind kind);
  MediationAdInfo Info(const std::string& unit, Kind kind, const std::string& placement = {}) const;
  void Post(std::function<void()> deliver, double delaySeconds = 0);
  void OnFrame();
  double Now() const;
  double Draw();
  double LoadLatency();
  const HouseAdCard& PickCard();

  void Load(const std::string& unit, Kind kind);
  bool Ready(const std::string& unit, Kind kind) const;
  void Show(const std::string& unit, Kind kind, const std::string& placement);
  void EndShow();
  void Refresh();
  View& ViewOf(Kind kind);
  bool Known(Kind kind, const std::string& unit);
  void CreateView(Kind kind, const std::string& unit, AdViewPosition position);
  void MoveView(Kind kind, const std::string& unit, AdViewPosition position);
  void ShowView(Kind kind, const std::string& unit, bool shown);
  void LoadView(Kind kind);
  void ApplyView(Kind kind);

  engine::Engine& eng_;
  HouseAdSettings settings_;
  std::mt19937_64 random_;
  MediationCallbacks callbacks_;
  std::string sdkKey_;
  bool verbose_ = false;
  bool initializeCalled_ = false;
  bool initialized_ = false;
  std::map<std::string, Unit> units_;
  View banner_;
  View mRec_;
  Screen showing_;
  engine::TimeScale::FreezeToken freeze_;
  std::deque<Pending> pending_;
  std::uint64_t hook_ = 0;
  double lastRealtime_ = 0;
  // Lets the views' buttons outlive the network harmlessly.
  std::shared_ptr<HouseAdNetwork*> self_;
  std::unique_ptr<HouseAdViews> views_;
};

}  // namespace Kestrel::Ads

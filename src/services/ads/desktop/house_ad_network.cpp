/*
 * Plays local house ads behind the mediation network interface. Loads, shows and dismissals change
 * the state at once, but their reports go through Post into a queue that OnFrame empties in a
 * later frame, so callers are never called back from inside their own request. OnFrame also
 * advances the one full-screen ad in showing_, grants its reward and refreshes the view.
 * Full-screen units live in units_ and are used up by a show, while the banner and the medium
 * rectangle each have one lasting View. One seeded generator decides fills, delays, failures and
 * cards.
 */
#include "services/ads/desktop/house_ad_network.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Ads {

namespace {
constexpr std::string_view LOG = "ads";

// Rounds up, so 0.8 s left still shows 1 and 0 appears only when the time is over. The small slack
// absorbs rounding in the summed frame times: 3.0000000001 s left shows 3, not 4.
int SecondsLeft(double total, double watched) {
  const double left = total - watched;
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}
}  // namespace

HouseAdNetwork::HouseAdNetwork(engine::Engine& eng, HouseAdSettings settings)
    : eng_(eng), settings_(settings), random_(settings.seed), self_(std::make_shared<HouseAdNetwork*>(this)) {
  // The view's buttons hold only a weak pointer to the network. A press that comes after the
  // network is gone finds it expired and does nothing.
  std::weak_ptr<HouseAdNetwork*> self = self_;
  auto act = [self](auto fn) {
    return [self, fn] {
      if (auto s = self.lock()) fn(**s);
    };
  };
  views_ = std::make_unique<HouseAdViews>(
      eng, HouseAdViews::Actions{
               .close = act([](HouseAdNetwork& n) { n.Close(); }),
               .skip = act([](HouseAdNetwork& n) { n.AskToSkip(); }),
               .confirmClose = act([](HouseAdNetwork& n) { n.AnswerSkip(true); }),
               .confirmResume = act([](HouseAdNetwork& n) { n.AnswerSkip(false); }),
           });
  // Set before the hook is added, so the first frame measures from here and not from zero.
  lastRealtime_ = Now();
  hook_ = eng_.AddFrameHook(engine::FramePhase::Update, [this] { OnFrame(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  // The hook's lambda holds this, so it must not run after the network is destroyed.
  if (hook_) eng_.RemoveFrameHook(hook_);
}

// Ads run on real time because Show freezes the game's time; a countdown on scaled time would
// stand still.
double HouseAdNetwork::Now() const { return eng_.GetTime().RealtimeSinceStartup(); }

// Gives a value from 0 up to but not including 1. Tested with "less than rate", a rate of 0 never
// hits and a rate of 1 always does. LoadLatency uses it as well: 800 ms becomes 0.4 to 1.2 s.
double HouseAdNetwork::Draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

// Between half and one and a half times the configured latency, so loads do not arrive in step.
double HouseAdNetwork::LoadLatency() { return settings_.loadLatencyMs / 1000.0 * (0.5 + Draw()); }

const HouseAdCard& HouseAdNetwork::PickCard() {
  const auto& cards = HouseAdCards();
  // Both bounds of the distribution are inclusive, hence the - 1. The card list must not be empty,
  // or the upper bound would wrap.
  return cards[std::uniform_int_distribution<std::size_t>(0, cards.size() - 1)(random_)];
}

std::string_view HouseAdNetwork::FormatOf(Kind kind) {
  switch (kind) {
    case Kind::Interstitial: return "INTER";
    case Kind::Rewarded: return "REWARDED";
    case Kind::AppOpen: return "APPOPEN";
    case Kind::Banner: return "BANNER";
    case Kind::MRec: return "MREC";
  }
  return "UNKNOWN";
}

MediationAdInfo HouseAdNetwork::Info(const std::string& unit, Kind kind, const std::string& placement) const {
  return MediationAdInfo{.adUnitIdentifier = unit,
                         .adFormat = std::string(FormatOf(kind)),
                         .networkName = std::string(NETWORK_NAME),
                         .placement = placement,
                         .revenue = 0.0};
}

// The frame number is kept beside the due time, so even a delay of zero waits: something posted in
// frame 100 runs in frame 101 at the earliest.
void HouseAdNetwork::Post(std::function<void()> deliver, double delaySeconds) {
  pending_.push_back(Pending{eng_.GetTime().FrameCount(), Now() + delaySeconds, std::move(deliver)});
}

void HouseAdNetwork::OnFrame() {
  const double now = Now();
  const double dt = now - lastRealtime_;
  lastRealtime_ = now;
  // While the player is asked about skipping, watched stands still, so the time spent on the
  // question does not count towards the reward.
  if (showing_.kind != FullScreen::None && !showing_.asking) {
    showing_.watched += dt;
    if (showing_.kind == FullScreen::Rewarded && !showing_.rewarded &&
        showing_.watched + 1e-9 >= settings_.rewardedSeconds) {
      // Latches, so the reward is posted once per show. Close needs this flag, so the reward is
      // queued ahead of the hidden report and reaches the adapter first.
      showing_.rewarded = true;
      Post([this, info = Info(showing_.unit, Kind::Rewarded, showing_.placement)] {
        if (callbacks_.onRewardedReceivedReward) callbacks_.onRewardedReceivedReward(info.adUnitIdentifier, "reward", 1, info);
      });
    }
  }
  Refresh();

  // Due callbacks in the order they were posted; never in the frame that posted them.
  const std::int64_t frame = eng_.GetTime().FrameCount();
  // Due entries are moved out of the queue before any of them runs. A callback may call Post, and
  // growing pending_ during the walk would invalidate the iterator.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->postedFrame < frame && it->due <= now + 1e-9) {
      due.push_back(std::move(it->deliver));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& deliver : due) deliver();
}

// --- start ---------------------------------------------------------------------------------------

void HouseAdNetwork::InitializeSdk(std::function<void()> onInitialized) {
  // Only the first call counts; the callback of a later one is dropped.
  if (initializeCalled_) return;
  initializeCalled_ = true;
  if (verbose_) engine::Log::Info(LOG, "House ads: starting with key \"" + sdkKey_ + "\"");
  Post(
      [this, cb = std::move(onInitialized)] {
        // Set before the callback, which may load an ad straight away; Load returns at once while
        // this is false.
        initialized_ = true;
        if (cb) cb();
      },
      START_SECONDS);
}

void HouseAdNetwork::ShowMediationDebugger() {
  std::string text = "House ads: " + std::to_string(units_.size()) + " full-screen units";
  for (const auto& [unit, u] : units_) {
    text += "; " + unit + " " + std::string(FormatOf(u.kind)) + (u.ready ? " ready" : u.loading ? " loading" : " idle");
  }
  engine::Log::Info(LOG, text);
}

// --- full-screen ads -----------------------------------------------------------------------------

bool HouseAdNetwork::Ready(const std::string& unit, Kind kind) const {
  auto it = units_.find(unit);
  // The kind must match too: a unit loaded as an interstitial is not ready as a rewarded video.
  return initialized_ && it != units_.end() && it->second.kind == kind && it->second.ready;
}

void HouseAdNetwork::Load(const std::string& unit, Kind kind) {
  if (!initialized_ || unit.empty()) return;
  Unit& u = units_[unit];
  // A unit that is loading or ready keeps its ad, and no second load is posted.
  if (u.loading || u.ready) {
    u.kind = kind;
    return;
  }
  u.kind = kind;
  u.loading = true;
  // Drawn at the request and carried along, so the result does not depend on what else uses the
  // generator before the load arrives.
  const bool fill = Draw() < settings_.fillRate;
  if (verbose_) engine::Log::Info(LOG, "House ads: loading " + unit);
  Post(
      [this, unit, kind, fill] {
        Unit& loaded = units_[unit];
        // The state is updated before the callbacks, so one that asks for readiness gets the new
        // answer. After no fill the unit is idle again and can be loaded anew.
        loaded.loading = false;
        loaded.ready = fill;
        const MediationAdInfo info = Info(unit, kind);
        switch (kind) {
          case Kind::Interstitial:
            if (fill && callbacks_.onInterstitialLoaded) callbacks_.onInterstitialLoaded(unit, info);
            if (!fill && callbacks_.onInterstitialLoadFailed) callbacks_.onInterstitialLoadFailed(unit, std::string(NO_FILL));
            break;
          case Kind::Rewarded:
            if (fill && callbacks_.onRewardedLoaded) callbacks_.onRewardedLoaded(unit, info);
            if (!fill && callbacks_.onRewardedLoadFailed) callbacks_.onRewardedLoadFailed(unit, std::string(NO_FILL));
            break;
          case Kind::AppOpen:
            if (fill && callbacks_.onAppOpenLoaded) callbacks_.onAppOpenLoaded(unit, info);
            if (!fill && callbacks_.onAppOpenLoadFailed) callbacks_.onAppOpenLoadFailed(unit, std::string(NO_FILL));
            break;
          // These two kinds do not come through here; LoadView loads them.
          case Kind::Banner:
          case Kind::MRec:
            break;
        }
      },
      LoadLatency());
}

void HouseAdNetwork::Show(const std::string& unit, Kind kind, const std::string& placement) {
  const MediationAdInfo info = Info(unit, kind, placement);
  // Takes copies because it reports in a later frame. A refused show thus ends in the kind's
  // display-failed callback, never in an error for the direct caller.
  auto failed = [this, kind, info](std::string why) {
    Post([this, kind, info, why] {
      const auto& cb = kind == Kind::Interstitial ? callbacks_.onInterstitialDisplayFailed
                       : kind == Kind::Rewarded   ? callbacks_.onRewardedDisplayFailed
                                                  : callbacks_.onAppOpenDisplayFailed;
      if (cb) cb(info.adUnitIdentifier, why, info);
    });
  };
  if (!Ready(unit, kind) || showing_.kind != FullScreen::None) {
    failed(showing_.kind != FullScreen::None ? "another ad is on screen" : "no ad is ready for this unit");
    return;
  }
  // Used up before the failure draw, so an ad that fails to display must also be loaded again. A
  // show refused above leaves the unit ready.
  units_[unit].ready = false;
  if (Draw() < settings_.displayFailureRate) {
    failed("the house ad could not be displayed");
    return;
  }
  showing_ = Screen{.kind = kind == Kind::Interstitial ? FullScreen::Interstitial
                            : kind == Kind::Rewarded   ? FullScreen::Rewarded
                                                       : FullScreen::AppOpen,
                    .unit = unit,
                    .placement = placement,
                    .card = PickCard()};
  // As a phone pauses the game under a video: no level timer runs out behind the ad.
  freeze_ = eng_.GetTimeScale().Freeze("HouseAd");
  views_->ShowFullScreen(kind == Kind::Interstitial ? HouseFullScreenKind::Interstitial
                         : kind == Kind::Rewarded   ? HouseFullScreenKind::Rewarded
                                                    : HouseFullScreenKind::AppOpen,
                         showing_.card);
  // Fills in the countdown and buttons now, without waiting for the next OnFrame.
  Refresh();
  // The impression is reported once the ad is up, without waiting for it to be closed or watched
  // to the end.
  Post([this, kind, info] {
    const auto& cb = kind == Kind::Interstitial ? callbacks_.onInterstitialRevenuePaid
                     : kind == Kind::Rewarded   ? callbacks_.onRewardedRevenuePaid
                                                : callbacks_.onAppOpenRevenuePaid;
    if (cb) cb(info.adUnitIdentifier, info);
  });
}

// Derives the whole view state from showing_. With rewardedSeconds 15 and 6 s watched, progress is
// 0.4 and the text is "Reward in 9 s"; the close button replaces the skip button once the reward
// is granted.
void HouseAdNetwork::Refresh() {
  if (showing_.kind == FullScreen::None) return;
  HouseFullScreenState s;
  if (showing_.kind == FullScreen::Rewarded) {
    s.progress = static_cast<float>(std::min(1.0, showing_.watched / settings_.rewardedSeconds));
    s.countdown = showing_.rewarded
                      ? "Reward granted"
                      : "Reward in " + std::to_string(SecondsLeft(settings_.rewardedSeconds, showing_.watched)) + " s";
    s.closeVisible = showing_.rewarded;
    s.skipVisible = !showing_.rewarded && !showing_.asking;
    s.confirmVisible = showing_.asking;
  } else {
    // App-open ads share the interstitial time. With 5 s, 4.2 s watched gives "Close in 1"; at 5 s
    // the text is empty and the close button appears. A setting of 0 lets the ad be closed at
    // once.
    const int left = SecondsLeft(settings_.interstitialSeconds, showing_.watched);
    s.countdown = left > 0 ? "Close in " + std::to_string(left) : "";
    s.closeVisible = left == 0;
  }
  views_->UpdateFullScreen(s);
}

// Repeats the rule behind closeVisible, so a call made too early returns false and the ad stays.
bool HouseAdNetwork::Close() {
  switch (showing_.kind) {
    case FullScreen::None:
      return false;
    case FullScreen::Rewarded:
      if (!showing_.rewarded) return false;
      break;
    case FullScreen::Interstitial:
    case FullScreen::AppOpen:
      if (SecondsLeft(settings_.interstitialSeconds, showing_.watched) > 0) return false;
      break;
  }
  EndShow();
  return true;
}

// Opens the confirmation and thereby stops the count in OnFrame. Once the reward is granted there
// is nothing to lose, so it refuses and Close is the way out.
bool HouseAdNetwork::AskToSkip() {
  if (showing_.kind != FullScreen::Rewarded || showing_.rewarded || showing_.asking) return false;
  showing_.asking = true;
  Refresh();
  return true;
}

// Closing ends the video with no reward posted, so the adapter runs its skip callback on the
// hidden report. Resuming continues the count from where it stopped: 6 s watched stays 6 s.
bool HouseAdNetwork::AnswerSkip(bool closeAndLose) {
  if (showing_.kind != FullScreen::Rewarded || !showing_.asking) return false;
  showing_.asking = false;
  if (closeAndLose) {
    EndShow();
  } else {
    Refresh();
  }
  return true;
}

void HouseAdNetwork::EndShow() {
  // Resets showing_ first and keeps a copy, because the hidden report still needs the unit, kind
  // and placement.
  const Screen ended = std::exchange(showing_, Screen{});
  views_->HideFullScreen();
  freeze_.Release();
  const Kind kind = ended.kind == FullScreen::Interstitial ? Kind::Interstitial
                    : ended.kind == FullScreen::Rewarded   ? Kind::Rewarded
                                                           : Kind::AppOpen;
  Post([this, kind, info = Info(ended.unit, kind, ended.placement)] {
    const auto& cb = kind == Kind::Interstitial ? callbacks_.onInterstitialHidden
                     : kind == Kind::Rewarded   ? callbacks_.onRewardedHidden
                                                : callbacks_.onAppOpenHidden;
    if (cb) cb(info.adUnitIdentifier, info);
  });
}

// --- banner and medium rectangle -----------------------------------------------------------------

HouseAdNetwork::View& HouseAdNetwork::ViewOf(Kind kind) { return kind == Kind::Banner ? banner_ : mRec_; }

void HouseAdNetwork::LoadView(Kind kind) {
  View& view = ViewOf(kind);
  // Once filled, a view keeps its card and never loads again; after no fill, the next ShowView
  // tries again.
  if (view.loading || view.filled || !initialized_) return;
  view.loading = true;
  const bool fill = Draw() < settings_.fillRate;
  Post(
      [this, kind, fill] {
        View& v = ViewOf(kind);
        v.loading = false;
        v.filled = fill;
        if (!fill) {
          if (kind == Kind::MRec && callbacks_.onMRecLoadFailed) callbacks_.onMRecLoadFailed(v.unit, std::string(NO_FILL));
          return;
        }
        v.card = PickCard();
        if (kind == Kind::MRec && callbacks_.onMRecLoaded) callbacks_.onMRecLoaded(v.unit, Info(v.unit, kind));
        // The view may have been shown before its ad arrived; this is what brings it on screen
        // then.
        ApplyView(kind);
      },
      LoadLatency());
}

void HouseAdNetwork::ApplyView(Kind kind) {
  const View& v = ViewOf(kind);
  // Needs both the request to show and a filled ad, so either may come first.
  const bool visible = v.shown && v.filled;
  if (kind == Kind::Banner) {
    views_->SetBanner(visible, v.position, v.color, v.card);
  } else {
    views_->SetMRec(visible, v.position, v.card);
  }
  if (!visible) return;
  // Every time it comes on screen is an impression.
  Post([this, kind, info = Info(v.unit, kind)] {
    const auto& cb = kind == Kind::Banner ? callbacks_.onBannerRevenuePaid : callbacks_.onMRecRevenuePaid;
    if (cb) cb(info.adUnitIdentifier, info);
  });
}

void HouseAdNetwork::CreateView(Kind kind, const std::string& unit, AdViewPosition position) {
  View& v = ViewOf(kind);
  v.unit = unit;
  v.created = true;
  v.position = position;
  // Loads at creation, before the first show, so that the ad may already be there when it is
  // wanted.
  LoadView(kind);
}

bool HouseAdNetwork::Known(Kind kind, const std::string& unit) {
  // Asked before the view exists (start-up applies the banner switch first): nothing to do.
  const View& v = ViewOf(kind);
  return v.created && unit == v.unit;
}

void HouseAdNetwork::MoveView(Kind kind, const std::string& unit, AdViewPosition position) {
  // Only stores the position; it reaches the screen with the next ApplyView.
  if (Known(kind, unit)) ViewOf(kind).position = position;
}

void HouseAdNetwork::ShowView(Kind kind, const std::string& unit, bool shown) {
  if (!Known(kind, unit)) return;
  View& v = ViewOf(kind);
  // Hiding clears only this flag, so the card stays and a later show needs no new load.
  v.shown = shown;
  if (shown && !v.filled) LoadView(kind);
  ApplyView(kind);
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& unit, std::array<float, 4> rgba) {
  if (!Known(Kind::Banner, unit)) return;
  banner_.color = rgba;
  // Redraws directly and not through ApplyView, which would post another impression for a mere
  // change of colour. A hidden or unfilled banner picks the colour up when it appears.
  if (banner_.shown && banner_.filled) views_->SetBanner(true, banner_.position, banner_.color, banner_.card);
}

}  // namespace Kestrel::Ads

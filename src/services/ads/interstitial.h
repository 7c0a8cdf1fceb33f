#pragma once
// The door to interstitial ads for every place that offers one (a panel closing, a retry). The
// caller hands over what comes next; the ad layer fills `show` and decides whether an ad plays.
//
// Contract:
// - Show runs onClosed exactly once. Unset, it runs it at once, inside the call.
// - `show(placement, onClosed)` runs onClosed once when no ad plays (at once or later) or when the
//   shown ad closes, whatever the viewer did: a rewarded video put in the interstitial's place and
//   skipped still continues the game. A repeated report runs nothing more.
// - onClosed may be empty: the offer then has nothing to continue.
// One per engine, so a test starts from nothing.
#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

namespace Kestrel::Ads {

class Interstitial {
 public:
  using Continuation = std::function<void()>;

  static Interstitial& Of(engine::Engine& eng);
  static Interstitial& Current();

  std::function<void(std::string_view placement, Continuation onClosed)> show;

  // `placement` names where the ad is offered, for the ad layer and the log.
  void Show(std::string_view placement, Continuation onClosed);
};

}  // namespace Kestrel::Ads

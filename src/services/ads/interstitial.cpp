#include "services/ads/interstitial.h"

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Ads {

Interstitial& Interstitial::Of(engine::Engine& eng) { return eng.Service<Interstitial>(); }

Interstitial& Interstitial::Current() { return Of(engine::Engine::Current()); }

void Interstitial::Show(std::string_view placement, Continuation onClosed) {
  if (!show) {
    if (onClosed) onClosed();
    return;
  }
  // The ad layer may report a close twice (a close and a display failure); the caller's next step
  // must still happen once.
  struct Pending {
    Continuation next;
    bool closed = false;
  };
  auto pending = std::make_shared<Pending>(Pending{.next = std::move(onClosed)});
  show(placement, [pending, where = std::string(placement)] {
    if (pending->closed) {
      engine::Log::Warning("ads", "Interstitial at " + where + " : closed again; nothing more runs");
      return;
    }
    pending->closed = true;
    Continuation next = std::move(pending->next);
    if (next) next();
  });
}

}  // namespace Kestrel::Ads

#pragma once
// One panel with usePriority at a time: the showing panel and the ones waiting their turn.
//
// Show(panel):
//   - nothing showing: it becomes the showing panel and is shown;
//   - it is the showing panel already, or already waiting: nothing changes;
//   - a negative priority: ignored;
//   - a priority above the showing one's: the showing one is hidden (and not queued again) and
//     this one takes its place;
//   - otherwise it waits, the waiting list kept sorted by ascending priority (equal priorities
//     in the order they came, the earliest shown first).
// Hide(panel):
//   - the showing panel: the slot empties and it is hidden;
//   - a waiting panel: it leaves the list (it was never on screen, and must not appear later);
//   - then, if the slot is empty, the waiting panel of highest priority takes it and is shown.
// Destroyed panels drop out of the queue by themselves.
#include <vector>

#include "engine/object.h"

namespace engine {
class Engine;
}

namespace Kestrel::UI {

class BaseUI;

class PanelPriorityQueue {
 public:
  // The queue of panels that no UI manager has claimed.
  static PanelPriorityQueue& Default(engine::Engine& engine);

  void Show(BaseUI& panel);
  void Hide(BaseUI& panel);

  BaseUI* ShowingPanel() const { return showingPanel_.Get(); }
  // Live waiting panels, lowest priority first.
  std::vector<BaseUI*> PendingPanels() const;

 private:
  void Prune();
  void ShowNextPending();

  engine::Handle<BaseUI> showingPanel_;
  std::vector<engine::Handle<BaseUI>> pendingPanels_;
};

}  // namespace Kestrel::UI

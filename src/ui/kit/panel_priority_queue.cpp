/*
 * Decides which panel holds the single showing slot and which ones wait. Show fills, takes over or
 * queues for the slot; Hide empties it or drops a waiting panel, then ShowNextPending refills it
 * from the back of the list. Panels are moved with the WithoutQueue calls, since their plain Show
 * and Hide would come back here.
 */
#include "ui/kit/panel_priority_queue.h"

#include <algorithm>

#include "engine/engine.h"
#include "ui/kit/base_ui.h"

namespace Kestrel::UI {

PanelPriorityQueue& PanelPriorityQueue::Default(engine::Engine& engine) { return engine.Service<PanelPriorityQueue>(); }

std::vector<BaseUI*> PanelPriorityQueue::PendingPanels() const {
  std::vector<BaseUI*> out;
  for (const auto& h : pendingPanels_) {
    if (BaseUI* p = h.Get()) out.push_back(p);
  }
  return out;
}

void PanelPriorityQueue::Prune() {
  // Show dereferences the waiting handles when it looks for the insertion place, so dead ones must
  // go first.
  std::erase_if(pendingPanels_, [](const engine::Handle<BaseUI>& h) { return !h; });
}

void PanelPriorityQueue::Show(BaseUI& panel) {
  Prune();
  BaseUI* showing = showingPanel_.Get();
  if (!showing || showing == &panel) {
    showingPanel_.Reset(&panel);
    panel.ShowWithoutQueue();
    return;
  }
  const bool waiting = std::any_of(pendingPanels_.begin(), pendingPanels_.end(),
                                   [&panel](const engine::Handle<BaseUI>& h) { return h.Get() == &panel; });
  if (waiting) return;
  // Comes after the empty-slot case: a panel of priority -1 still opens when nothing is showing,
  // but never waits.
  if (panel.Priority() < 0) return;
  if (panel.CompareTo(showing) > 0) {
    // The slot changes hands before the hide, so a hook that calls back into the queue finds the
    // new panel there.
    showingPanel_.Reset(&panel);
    showing->HideWithoutQueue();
    panel.ShowWithoutQueue();
    return;
  }
  // After every waiting panel of lower priority, before those of equal or higher: the earliest
  // of equal priorities stays nearest the end, where the next one is taken from.
  auto at = std::find_if(pendingPanels_.begin(), pendingPanels_.end(),
                         [&panel](const engine::Handle<BaseUI>& h) { return h->CompareTo(&panel) >= 0; });
  // With 1, 2 and 3 waiting, a new 2 goes in before the old 2; the back then yields 3, the old 2,
  // the new 2.
  pendingPanels_.insert(at, engine::Handle<BaseUI>(&panel));
}

void PanelPriorityQueue::Hide(BaseUI& panel) {
  Prune();
  if (showingPanel_.Get() == &panel) {
    showingPanel_.Reset();
  } else {
    std::erase_if(pendingPanels_, [&panel](const engine::Handle<BaseUI>& h) { return h.Get() == &panel; });
  }
  panel.HideWithoutQueue();
  if (!showingPanel_) ShowNextPending();
}

void PanelPriorityQueue::ShowNextPending() {
  Prune();
  if (pendingPanels_.empty()) return;
  BaseUI* next = pendingPanels_.back().Get();
  pendingPanels_.pop_back();
  showingPanel_.Reset(next);
  next->ShowWithoutQueue();
}

}  // namespace Kestrel::UI

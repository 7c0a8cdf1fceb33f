#pragma once
// The kit's UI-manager singleton: one per UI (the main scene's is UIMainManager), holding the
// priority queue that its panels with usePriority open through.
#include <vector>

#include "core/events/singleton.h"
#include "engine/object.h"
#include "ui/kit/base_ui.h"
#include "ui/kit/panel_priority_queue.h"

namespace Kestrel::UI {

template <class T>
class UIManager : public Kestrel::Core::Runtime::Singleton<T> {
 public:
  PanelPriorityQueue& PanelQueue() { return queue_; }

 protected:
  // The kit's initialisation: the given panels open through this manager's queue.
  void InitPanels(const std::vector<engine::Handle<BaseUI>>& panels) {
    for (const auto& h : panels) {
      if (BaseUI* p = h.Get()) p->SetPanelQueue(&queue_, this);
    }
  }

 private:
  PanelPriorityQueue queue_;
};

}  // namespace Kestrel::UI

#pragma once
// A control that runs its listeners when clicked: pressed and released over it, while it is
// interactable (see pointer_events.h for what counts as a click).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<>& OnClick() { return onClick_; }
  const UIEvent<>& OnClick() const { return onClick_; }

  void OnPointerClick(PointerEventData& e) override;

 private:
  UIEvent<> onClick_;
};

}  // namespace engine

#pragma once
// The animated element of a panel. Show activates its object and plays a pop-in (scale from
// HIDDEN_SCALE to 1 with OutBack while its CanvasGroup fades in); Hide plays the reverse (InBack,
// fading out) and then deactivates the object. Both take ANIMATION_DURATION seconds of real
// time, so panels open and close while the game is paused (time scale 0).
//
// Visibility is the state asked for, not the animation: IsVisible() is true from Show until Hide,
// so a panel that is closing already counts as closed. Showing a visible panel and hiding a
// hidden one do nothing; a Show during the hide animation turns it around from where it is.
// While hiding, the panel takes no input.
//
// The listener hears the four moments: show started / finished, hide started / finished (an
// instant show or hide reports start and finish at once).
#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween/sequence.h"

namespace engine {
class CanvasGroup;
}

namespace Kestrel::UI {

class IUIPanelListener {
 public:
  virtual ~IUIPanelListener() = default;
  virtual void OnInAnimationStart() = 0;
  virtual void OnInAnimationFinish() = 0;
  virtual void OnOutAnimationStart() = 0;
  virtual void OnOutAnimationFinish() = 0;
};

class UIPanel : public engine::Component {
 public:
  static constexpr float ANIMATION_DURATION = 0.25f;
  static constexpr float HIDDEN_SCALE = 0.8f;

  enum class State { Hidden, Showing, Shown, Hiding };

  void Show(bool instant = false);
  void Hide(bool instant = false);
  bool IsVisible() const { return visible_; }
  State CurrentState() const { return state_; }

  // `owner` keeps the listener alive: once it is destroyed the listener is no longer called.
  void SetListener(IUIPanelListener* listener, const engine::Component* owner);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::CanvasGroup& Group();
  IUIPanelListener* Listener() const;
  void FinishShow();
  void FinishHide();

  bool visible_ = false;
  bool stateKnown_ = false;  // Show or Hide was asked before the first activation
  State state_ = State::Hidden;
  engine::Sequence anim_;
  IUIPanelListener* listener_ = nullptr;
  engine::Handle<engine::Component> listenerOwner_;
  engine::Handle<engine::CanvasGroup> group_;
};

}  // namespace Kestrel::UI

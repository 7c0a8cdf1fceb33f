/*
 * Runs the open and close animations of a panel as a small state machine. Show and Hide kill the
 * running animation, set visible_ and state_, call the start hook, and then either finish at once
 * or start a scale and fade sequence whose completion calls FinishShow or FinishHide. The start
 * hook may itself call Show or Hide, so both check the state again before animating.
 */
#include "ui/kit/ui_panel.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"

namespace Kestrel::UI {

void UIPanel::Awake() {
  Group();
  // Authored active and never asked otherwise: it starts open.
  if (!stateKnown_) {
    visible_ = true;
    state_ = State::Shown;
  }
}

// The sequence's completion callback captures this, so it must not outlive the component.
void UIPanel::OnDestroy() { anim_.Kill(); }

engine::CanvasGroup& UIPanel::Group() {
  if (engine::CanvasGroup* g = group_.Get()) return *g;
  engine::CanvasGroup* g = GetGameObject().GetComponent<engine::CanvasGroup>();
  if (!g) g = GetGameObject().AddComponent<engine::CanvasGroup>();
  group_.Reset(g);
  return *g;
}

void UIPanel::SetListener(IUIPanelListener* listener, const engine::Component* owner) {
  listener_ = listener;
  listenerOwner_.Reset(owner);
}

IUIPanelListener* UIPanel::Listener() const { return listenerOwner_ ? listener_ : nullptr; }

void UIPanel::Show(bool instant) {
  // Set ahead of SetActive, which can run Awake: otherwise Awake would mark the panel Shown and
  // the check after the hook would return without animating.
  stateKnown_ = true;
  if (visible_) return;
  anim_.Kill();
  // Read before state_ is overwritten. A panel caught while hiding, say at scale 0.9, keeps its
  // scale and alpha and grows from there.
  const bool fromHidden = state_ == State::Hidden;
  visible_ = true;
  state_ = State::Showing;
  engine::CanvasGroup& group = Group();
  group.SetInteractable(true);
  group.SetBlocksRaycasts(true);
  engine::Transform& tf = GetTransform();
  if (fromHidden) {
    tf.SetLocalScale(glm::vec3(HIDDEN_SCALE));
    group.SetAlpha(0.f);
  }
  GetGameObject().SetActive(true);
  if (IUIPanelListener* l = Listener()) l->OnInAnimationStart();
  if (!visible_ || state_ != State::Showing) return;  // the hook closed it again
  if (instant) {
    FinishShow();
    return;
  }
  auto& tweens = engine::TweenManager::Instance();
  // The tween's lambdas hold a handle, not a reference, so they do nothing once the group is
  // destroyed.
  engine::Handle<engine::CanvasGroup> g(&group);
  anim_ = tweens.CreateSequence();
  anim_.Join(engine::DOScale(tf, 1.f, ANIMATION_DURATION).SetEase(engine::Ease::OutBack))
      .Join(tweens
                .To([g] { return g ? g->Alpha() : 1.f; }, [g](const float& a) { if (g) g->SetAlpha(a); }, 1.f,
                    ANIMATION_DURATION, engine::TweenTarget::Of(group))
                .SetEase(engine::Ease::OutQuad))
      .SetUpdate(true)
      .SetTarget(engine::TweenTarget::Of(*this))
      .OnComplete([this] { FinishShow(); });
}

void UIPanel::FinishShow() {
  // An instant show gets here without any tween, so the end values are written out.
  GetTransform().SetLocalScale(glm::vec3(1.f));
  Group().SetAlpha(1.f);
  state_ = State::Shown;
  if (IUIPanelListener* l = Listener()) l->OnInAnimationFinish();
}

void UIPanel::Hide(bool instant) {
  // Recorded even if the call returns at once, so a later first Awake leaves the panel closed.
  stateKnown_ = true;
  if (!visible_) return;
  anim_.Kill();
  visible_ = false;
  state_ = State::Hiding;
  engine::CanvasGroup& group = Group();
  group.SetInteractable(false);
  if (IUIPanelListener* l = Listener()) l->OnOutAnimationStart();
  if (visible_ || state_ != State::Hiding) return;  // the hook opened it again
  // Under an inactive parent the animation could not be seen, so the hide completes immediately.
  if (instant || !GetGameObject().ActiveInHierarchy()) {
    FinishHide();
    return;
  }
  auto& tweens = engine::TweenManager::Instance();
  engine::Handle<engine::CanvasGroup> g(&group);
  anim_ = tweens.CreateSequence();
  anim_.Join(engine::DOScale(GetTransform(), HIDDEN_SCALE, ANIMATION_DURATION).SetEase(engine::Ease::InBack))
      .Join(tweens
                .To([g] { return g ? g->Alpha() : 0.f; }, [g](const float& a) { if (g) g->SetAlpha(a); }, 0.f,
                    ANIMATION_DURATION, engine::TweenTarget::Of(group))
                .SetEase(engine::Ease::InQuad))
      .SetUpdate(true)
      .SetTarget(engine::TweenTarget::Of(*this))
      .OnComplete([this] { FinishHide(); });
}

void UIPanel::FinishHide() {
  // State and activation are settled before the hook, so a Show called from it starts from Hidden
  // and is not switched off again afterwards.
  state_ = State::Hidden;
  GetGameObject().SetActive(false);
  if (IUIPanelListener* l = Listener()) l->OnOutAnimationFinish();
}

}  // namespace Kestrel::UI

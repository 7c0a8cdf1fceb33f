/*
 * Keeps components in step with whether their object is effectively active, meaning that it and
 * all its ancestors have activeSelf_ set. SetActive and Attach detect when that state matters and
 * hand each component to the engine, which does the actual enabling and disabling.
 */
#include "engine/game_object.h"

#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : Object(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  GetEngine().NoteLayerChange();
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (!t->GetGameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The effective state is compared, not the flag: under an inactive parent, switching activeSelf_
  // on gives false before and after, so no hooks run.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  const bool nowActive = ActiveInHierarchy();
  if (wasActive != nowActive) PropagateActivity(nowActive);
}

void GameObject::PropagateActivity(bool nowActive) {
  if (IsDestroying() && nowActive) return;
  Engine& e = GetEngine();
  // Components may add components or change the hierarchy from their hooks: walk by index.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      e.ComponentActivated(c);
    } else {
      e.ComponentDeactivated(c);
    }
    // A hook may have flipped this object again; stop following a change that is over.
    if (ActiveInHierarchy() != nowActive) return;
  }
  // Iterates a copy, as hooks can reparent children meanwhile; the parent check below skips those
  // that have left.
  const auto children = transform_.Children();
  for (Transform* child : children) {
    GameObject& go = child->GetGameObject();
    if (go.activeSelf_ && go.transform_.Parent() == &transform_) go.PropagateActivity(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // On an inactive object the component is only stored; a later PropagateActivity activates it.
  if (ActiveInHierarchy() && !IsDestroying()) GetEngine().ComponentActivated(*c);
}

}  // namespace engine

/*
 * Ties a name, tag, layer and Transform to a list of owned components, and offers typed lookups
 * over that list. Lookups up and down the hierarchy go through the Transform links and repeat the
 * single-object lookup on each object they reach. Components marked destroyed stay in the list for
 * a while, so the typed lookups skip them.
 */
#pragma once
// A named object in a scene with a Transform and components. Created through Engine (or
// Scene); destroyed with Engine::Destroy, which takes effect at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Counted by the engine (Engine::LayerChanges), so that tables kept by layer know to refresh.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }

  // The object owns the new component and the caller gets a plain pointer. If the object is
  // active, the engine's activation has already run by the time this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // Must be set before Attach, which may activate the component at once, and the engine lists
    // enabled components by the frame hooks they declare. Only here is the concrete type T still
    // known.
    raw->frameHooks_ = FrameHooksOf<T>();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      // The cast also matches base classes, so asking for a base returns the first component added
      // that derives from it.
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  // Appends to out without clearing it, which lets GetComponentsInChildren gather a whole subtree
  // in one vector.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }

  // Depth first, self first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents(out);
    for (Transform* child : transform_.Children()) {
      child->GetGameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
  }

  // Starts with this object itself and takes no account of activity, so a component on an inactive
  // ancestor is found too.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      if (T* c = t->GetGameObject().template GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // Unlike the lookups above, this includes components already marked destroyed.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  // Runs enable/disable hooks through the subtree after an activity change.
  void PropagateActivity(bool nowActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  Scene* scene_ = nullptr;
  Transform transform_;
  // Declared last so that components are destroyed first, while the name and Transform still
  // exist.
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

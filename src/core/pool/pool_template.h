#pragma once
// What a pool makes its copies from. The engine has no generic clone, so a template is a way of
// building an object rather than an object: the game's prefabs are resources registered by name
// in engine::Resources (from code or from assets/models), and code may also hand a builder of its
// own. Every template has an instance id, the key of its pool:
// - a resource name has one id per engine, so naming the same prefab twice finds the same pool;
// - each FromBuilder call makes a template (and so a pool) of its own; keep the object to reuse it.
// Template ids are negative, so custom pool ids of 0 and up never collide with them.
#include <string>
#include <string_view>

#include "engine/resources.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace Kestrel::Core::Runtime {

class PoolTemplate {
 public:
  // The null template: pools refuse it.
  PoolTemplate() = default;
  static PoolTemplate Resource(std::string name);
  static PoolTemplate FromBuilder(std::string name, engine::Resources::Builder builder);

  bool IsNull() const { return instanceId_ == 0; }
  int InstanceId() const { return instanceId_; }
  const std::string& Name() const { return name_; }
  bool IsResource() const { return !builder_; }
  // True when a copy can be built now (a resource must be registered).
  bool CanBuild(engine::Engine& eng) const;
  // A new object named after the template, under parent (or a root of the active scene), built
  // where it stands: under an inactive parent its components wait for activation. Null when the
  // template cannot be built.
  engine::GameObject* Build(engine::Engine& eng, engine::Transform* parent) const;

 private:
  PoolTemplate(std::string name, engine::Resources::Builder builder, int instanceId)
      : name_(std::move(name)), builder_(std::move(builder)), instanceId_(instanceId) {}

  std::string name_;
  engine::Resources::Builder builder_;
  int instanceId_ = 0;
};

// A typed prefab reference, the counterpart of a serialized "T prefab" field: spawning it gives T.
template <class T>
class Prefab {
 public:
  Prefab() = default;
  explicit Prefab(std::string resourceName) : template_(PoolTemplate::Resource(std::move(resourceName))) {}
  explicit Prefab(PoolTemplate tmpl) : template_(std::move(tmpl)) {}
  const PoolTemplate& Template() const { return template_; }
  bool IsNull() const { return template_.IsNull(); }

 private:
  PoolTemplate template_;
};

}  // namespace Kestrel::Core::Runtime

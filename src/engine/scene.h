#pragma once
// A scene owns its root objects (and through them their children). The engine has one persistent
// scene for objects that survive scene loads, one active scene, and any number of additive scenes.
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int handle) : engine_(engine), name_(std::move(name)), handle_(handle) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int HandleId() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  const std::vector<GameObject*>& RootObjects() const { return roots_; }
  Engine& GetEngine() const { return engine_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);

  Engine& engine_;
  std::string name_;
  int handle_;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

}  // namespace engine

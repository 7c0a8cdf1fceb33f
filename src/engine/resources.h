#pragma once
// Templates ("prefabs") registered by name. A template is a builder that fills a freshly created
// object: code registers builders, and model assets register theirs when loaded.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class Resources {
 public:
  using Builder = std::function<void(GameObject&)>;

  explicit Resources(Engine& engine) : engine_(engine) {}

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  void Unregister(std::string_view name);
  // Builds a new object from the template, named after it; null (and nothing created) when the
  // template is unknown.
  GameObject* Instantiate(std::string_view name, Scene* scene = nullptr);
  GameObject* Instantiate(std::string_view name, Transform& parent);

 private:
  Engine& engine_;
  std::unordered_map<std::string, Builder> builders_;
};

}  // namespace engine

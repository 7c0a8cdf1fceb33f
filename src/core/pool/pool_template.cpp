/*
 * Turns a resource name or a builder function into new objects, and gives each template the id its
 * pool is keyed by. Ids come from a per-engine counter that runs downwards, with resource names
 * remembered so that they keep theirs.
 */
#include "core/pool/pool_template.h"

#include <unordered_map>

#include "engine/engine.h"

namespace Kestrel::Core::Runtime {

namespace {
// Per engine, so ids start over with every fresh engine as everything else does.
struct TemplateIds {
  std::unordered_map<std::string, int> byResource;
  int next = -2;  // -1 is the "no custom id" value of a pool
  int Take() { return next--; }
};
}  // namespace

PoolTemplate PoolTemplate::Resource(std::string name) {
  if (name.empty()) return {};
  auto& ids = engine::Engine::Current().Service<TemplateIds>();
  auto it = ids.byResource.find(name);
  // With a fresh counter, resource "a" gets -2, a builder template -3, and "a" again still -2. The
  // map copies the name, so it can be moved into the template below.
  if (it == ids.byResource.end()) it = ids.byResource.emplace(name, ids.Take()).first;
  const int id = it->second;
  return PoolTemplate(std::move(name), {}, id);
}

PoolTemplate PoolTemplate::FromBuilder(std::string name, engine::Resources::Builder builder) {
  if (!builder) return {};
  const int id = engine::Engine::Current().Service<TemplateIds>().Take();
  return PoolTemplate(std::move(name), std::move(builder), id);
}

bool PoolTemplate::CanBuild(engine::Engine& eng) const {
  if (IsNull()) return false;
  // A builder needs no registration, so only resource names are looked up.
  return builder_ ? true : eng.GetResources().Has(name_);
}

engine::GameObject* PoolTemplate::Build(engine::Engine& eng, engine::Transform* parent) const {
  if (!CanBuild(eng)) return nullptr;
  if (!builder_) {
    return parent ? eng.GetResources().Instantiate(name_, *parent) : eng.GetResources().Instantiate(name_);
  }
  engine::GameObject& go = parent ? eng.CreateGameObject(name_, *parent) : eng.CreateGameObject(name_);
  builder_(go);
  return &go;
}

}  // namespace Kestrel::Core::Runtime

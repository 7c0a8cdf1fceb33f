/*
 * Ties each object's lifetime to its slot in the engine's table.
 */
#include "engine/object.h"

#include "engine/engine.h"

namespace engine {

Object::Object(Engine& engine) : engine_(&engine) { id_ = engine.Register(this); }

Object::~Object() { engine_->Unregister(this); }

Object* ResolveObject(std::uint64_t engineSerial, ObjectId id) {
  Engine* e = Engine::CurrentOrNull();
  // Ids are only meaningful within one engine, so the serial is compared before the slot is looked
  // up.
  if (!e || e->Serial() != engineSerial) return nullptr;
  return e->Resolve(id);
}

std::uint64_t EngineSerialOf(const Object& o) { return o.GetEngine().Serial(); }

}  // namespace engine

#pragma once
// Identity of engine objects and weak handles to them. Every GameObject and Component has a slot
// in its Engine's object table; a Handle keeps the slot index and version and resolves to null
// once the object is destroyed (or its engine is gone), so a reference kept across frames can
// never dangle.
#include <cstdint>

namespace engine {

class Engine;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t version = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id_; }
  Engine& GetEngine() const { return *engine_; }
  // True from the Destroy call until the object is gone at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  explicit Object(Engine& engine);

 private:
  friend class Engine;
  Engine* engine_;
  ObjectId id_;
  bool destroying_ = false;
};

// Resolves an id against the current engine; null when stale.
Object* ResolveObject(std::uint64_t engineSerial, ObjectId id);
std::uint64_t EngineSerialOf(const Object& o);

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) { Reset(object); }

  void Reset(const T* object = nullptr) {
    if (object) {
      serial_ = EngineSerialOf(*object);
      id_ = object->Id();
    } else {
      serial_ = 0;
      id_ = {};
    }
  }
  T* Get() const { return id_.version ? static_cast<T*>(ResolveObject(serial_, id_)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return serial_ == o.serial_ && id_ == o.id_; }
  bool operator==(const T* o) const { return Get() == o; }
  ObjectId Id() const { return id_; }

 private:
  std::uint64_t serial_ = 0;
  ObjectId id_;
};

}  // namespace engine

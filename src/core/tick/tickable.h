#pragma once
// An object stepped by the TickManager in three passes per frame, together with the other
// objects of its group.
namespace Kestrel::Core::Runtime {

class ITickable {
 public:
  virtual ~ITickable() = default;

  // Group id (see tick_group_id.h); all objects of one kind share it and are stepped together.
  virtual int GetId() const = 0;
  // Frame step; dt is the frame's scaled delta time in seconds.
  virtual void OnTickableUpdated(float dt) = 0;
  // Physics step; dt is the fixed time step in seconds.
  virtual void OnTickableFixedUpdated(float dt) = 0;
  // Late step, after every frame step of the frame.
  virtual void OnTickableLateUpdated() = 0;
  // The object's position in its group list when it was registered.
  virtual void SetListIndex(int index) = 0;
};

}  // namespace Kestrel::Core::Runtime

#pragma once
// Base of every event of the game. Events carry their payload in public fields; publishers often
// keep one object per event kind and raise it again and again, so a listener reads what it needs
// during the call and never keeps the object.
namespace Kestrel::Core::Runtime {

class GameEvent {
 public:
  GameEvent() = default;
  GameEvent(const GameEvent&) = default;
  GameEvent& operator=(const GameEvent&) = default;
  virtual ~GameEvent() = default;

  // Raises this object on EventManager::Instance().
  virtual void Trigger();
};

}  // namespace Kestrel::Core::Runtime

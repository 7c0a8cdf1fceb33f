#pragma once
// Put on a popup's object: when the level ends (won or lost) the popup on the same object closes,
// so that no battle popup stays open under the result screen or into the next level. It listens
// only while the popup's object is active, that is while the popup is open.
#include "engine/component.h"

namespace Kestrel::Core::Runtime {
class EventManager;
}
class StopBattleEvent;

class CloseOnLevelEnd : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStopBattle(StopBattleEvent& e);
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};

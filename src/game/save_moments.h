#pragma once
// The moments of play, beside pause, quit and the minute's autosave, when the profiles are saved
// (GameManager::SaveProfileData: every profile, one transaction): a level has ended, its result
// and rewards decided; a purchase of wagons or upgrades is done (the train's wagons stored after a
// purchase or a finished merge, the attack or gold bonus raised). A game killed in the middle of a
// level then loses that level's play, never a level already won or gold already spent.
//
// Several moments in one frame make one save, at the end of the frame's updates. Nothing is saved
// before the profiles are loaded and the gameplay has begun (a save then would write defaults).
#include "engine/component.h"

namespace Kestrel::Core::Runtime {
class EventManager;
}
class PostBattleEvent;
class WagonChangeEvent;
class AttackBonusUpdateEvent;
class GoldBonusUpdateEvent;

namespace game {

class SaveMoments : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool SavePending() const { return pending_; }
  int Saves() const { return saves_; }

 private:
  void OnLevelEnded(PostBattleEvent&) { pending_ = true; }
  void OnWagonsStored(WagonChangeEvent&) { pending_ = true; }
  void OnAttackBought(AttackBonusUpdateEvent&) { pending_ = true; }
  void OnGoldBought(GoldBonusUpdateEvent&) { pending_ = true; }

  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
  bool pending_ = false;
  int saves_ = 0;
};

}  // namespace game

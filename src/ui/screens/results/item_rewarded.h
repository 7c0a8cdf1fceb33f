#pragma once
// One animated reward cell: it pops in after its delay (scale 0 -> 1, then its white flash fades),
// grants its currency when asked (TakeRewardPendingReload), flies coins to the top bar
// (ShowTakeThisReward) and counts up to a multiplied amount (GetBonusReward).
//
// Granting goes through the player profile's own Add calls, so the top bar hears the change. Only
// gold, diamonds and train tickets are granted here; the caller grants every other kind before
// the screen shows.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween/sequence.h"
#include "ui/screens/results/item_data.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class ItemRewarded : public engine::Component {
 public:
  static constexpr float POP_TIME = 0.35f;
  static constexpr float FLASH_TIME = 0.15f;
  static constexpr int PARTICLE_COUNT = 40;
  static constexpr float COUNT_UP_TIME = 0.55f;
  static constexpr float COUNT_FLASH_TIME = 0.1f;
  static constexpr float COUNT_SCALE = 1.4f;
  static constexpr long SHORT_FORMAT_ABOVE = 9999;

  engine::Handle<engine::GameObject> startFx;
  engine::Handle<engine::GameObject> onBoarAlreadyFx;
  engine::Handle<engine::Image> borderItem;
  engine::Handle<engine::Image> iconItem;
  engine::Handle<engine::Text> itemValueText;
  engine::Handle<engine::Image> flashFx;
  ItemData thisItemInfos;
  engine::Sequence thisItemSequence;
  std::string crItemValue;

  // A cell under `parent` (hidden at scale 0), named `name`.
  static ItemRewarded& Create(engine::Transform& parent, const std::string& name);

  void SetInfosItem(const ItemData& data, float delayShow);
  void TakeRewardPendingReload();
  void ShowTakeThisReward();
  // True when this cell's gold or diamonds can fly to a counter, which then updates on arrival;
  // otherwise the grant updates the counter at once.
  bool CanFlyToCounter() const;
  void GetBonusReward(int bonusValue);
  void BackToPrepareToShow();

  float DelayShow() const { return delayShow_; }
  // The amount as the cell writes it: short form above 9999, the plain number otherwise.
  static std::string AmountText(const engine::BigInteger& amount);
  // The sprite of a reward kind in the art set ("" when the kind keeps the cell's icon).
  static std::string IconSprite(ItemType type);

  void OnDestroy() override;

 private:
  void AnimateCountUp(const engine::BigInteger& from, const engine::BigInteger& to);

  float delayShow_ = 0;
  engine::Sequence countSequence_;
};

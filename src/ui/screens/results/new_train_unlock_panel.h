#pragma once
// The popup that presents a newly unlocked train head: its name and icon in the colour of its
// rarity, one star more than the rarity's number, its owned bonus and its skill. An id the train
// head table does not know closes the popup.
#include <vector>

#include "engine/object.h"
#include "ui/kit/base_ui.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class NewTrainUnlockPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr int STAR_COUNT = 5;

  engine::Handle<engine::Text> trainHeadName;
  engine::Handle<engine::Image> trainHeadIcon;
  engine::Handle<engine::Image> rarityBg;
  engine::Handle<engine::Text> rarityTitle;
  std::vector<engine::Handle<engine::GameObject>> starRarityList;
  engine::Handle<engine::Text> ownedEffectDetail;
  engine::Handle<engine::GameObject> groupSkillTrainHead;
  engine::Handle<engine::Image> skillTrainHeadIcon;
  engine::Handle<engine::Text> skillTrainHeadTitle;
  engine::Handle<engine::Text> skillTrainHeadDes;
  engine::Handle<engine::GameObject> uiVFXShinyRarity;

  // The hidden full-screen "NewTrainUnlockPanel" under `parent`, closed by "ButtonCloseNewTrain".
  static NewTrainUnlockPanel& Create(engine::Transform& parent);

  void SetInfosAndShow(int id);
  void CloseThisPanel();
};

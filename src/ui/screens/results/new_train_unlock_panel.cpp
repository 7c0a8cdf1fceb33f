#include "ui/screens/results/new_train_unlock_panel.h"

#include <string>

#include "app/game_manager.h"
#include "battle/units/train_head_skill_info.h"
#include "engine/schema/enum_names.h"
#include "data/train_head_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/results/result_widgets.h"

using namespace results_ui;

namespace {

constexpr const char* LOG = "ui";
constexpr const char* GREEN_TAG = "<color=#12FF00>";
// A head is unlocked at level 1; its skill text shows that level's damage.
constexpr int NEW_HEAD_LEVEL = 1;

}  // namespace

NewTrainUnlockPanel& NewTrainUnlockPanel::Create(engine::Transform& parent) {
  engine::GameObject& root = Fill(parent, "NewTrainUnlockPanel");
  root.SetActive(false);
  root.AddComponent<engine::Image>()->SetColor(DIM);
  auto* popup = root.AddComponent<NewTrainUnlockPanel>();

  engine::GameObject& card = Place(root.GetTransform(), "NewTrainCard", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                   {920.f, 1300.f});
  Panel(card, "panel", BAR, 40.f);
  auto& t = card.GetTransform();
  engine::GameObject& ribbon = Place(t, "NewTrainRibbon", {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 140.f});
  Panel(ribbon, "pill", ACCENT, 64.f);
  Label(ribbon.GetTransform(), "NewTrainTitle", "NEW TRAIN HEAD!", {0.5f, 0.5f}, {0.f, 4.f}, {700.f, 120.f}, 72.f,
        CREAM);

  engine::GameObject& shine = Place(t, "NewTrainShine", {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -330.f}, {520.f, 520.f});
  Panel(shine, "circle", Hex(0xFFE07A, 0.45f), 64.f).SetRaycastTarget(false);
  popup->uiVFXShinyRarity = &shine;
  engine::GameObject& bg = Place(t, "NewTrainRarityBg", {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -330.f}, {380.f, 380.f});
  popup->rarityBg = &Panel(bg, "panel", CREAM, 36.f);
  popup->rarityBg->SetRaycastTarget(false);
  popup->trainHeadIcon = &Icon(bg.GetTransform(), "NewTrainIcon", "tab_train", {0.5f, 0.5f}, {0.f, 0.f}, 300.f);
  popup->trainHeadName = &Label(t, "NewTrainName", "", {0.5f, 1.f}, {0.f, -580.f}, {800.f, 80.f}, 64.f, CREAM);
  popup->rarityTitle = &Label(t, "NewTrainRarity", "", {0.5f, 1.f}, {0.f, -660.f}, {600.f, 60.f}, 46.f, GOLD_TEXT);
  for (int i = 0; i < STAR_COUNT; ++i) {
    const float x = (static_cast<float>(i) - 2.f) * 84.f;
    popup->starRarityList.emplace_back(
        &Icon(t, "NewTrainStar" + std::to_string(i), "exp_star", {0.5f, 1.f}, {x, -740.f}, 76.f).GetGameObject());
  }
  popup->ownedEffectDetail = &Label(t, "NewTrainOwnedEffect", "", {0.5f, 1.f}, {0.f, -840.f}, {840.f, 60.f}, 40.f,
                                    CREAM);

  engine::GameObject& skill = Place(t, "NewTrainSkill", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 230.f}, {820.f, 190.f});
  Panel(skill, "pill", PILL, 64.f).SetRaycastTarget(false);
  popup->groupSkillTrainHead = &skill;
  popup->skillTrainHeadIcon = &Icon(skill.GetTransform(), "NewTrainSkillIcon", "stat_attack", {0.f, 0.5f},
                                    {100.f, 0.f}, 130.f);
  popup->skillTrainHeadTitle = &Label(skill.GetTransform(), "NewTrainSkillTitle", "", {0.f, 0.5f}, {470.f, 40.f},
                                      {580.f, 60.f}, 46.f, CREAM, engine::TextAnchor::MiddleLeft);
  popup->skillTrainHeadDes = &Label(skill.GetTransform(), "NewTrainSkillDes", "", {0.f, 0.5f}, {470.f, -30.f},
                                    {580.f, 60.f}, 32.f, CREAM, engine::TextAnchor::MiddleLeft);

  engine::Button& close = PillButton(t, "ButtonCloseNewTrain", "GREAT!", {0.5f, 0.f}, {0.f, 100.f}, {420.f, 120.f},
                                     GREEN);
  engine::Handle<NewTrainUnlockPanel> self(popup);
  close.OnClick().AddListener([self] {
    if (self) self->CloseThisPanel();
  });
  return *popup;
}

void NewTrainUnlockPanel::SetInfosAndShow(int id) {
  GameManager* gm = GameManager::ExistingInstance();
  const auto data = gm ? gm->GetData<TrainHeadData>() : nullptr;
  const TrainHeadSingleData* info = data ? data->GetTrainHeadById(id) : nullptr;
  if (!info) {
    engine::Log::Error(LOG, "NewTrainUnlockPanel : no train head " + std::to_string(id));
    CloseThisPanel();
    return;
  }
  const ItemTier rarity = info->Rarity;
  const glm::vec4 color = TierColor(rarity);
  if (auto* t = trainHeadName.Get()) {
    t->SetText(info->Name);
    t->SetColor(color);
  }
  if (auto* bg = rarityBg.Get()) bg->SetColor(color);
  if (auto* t = rarityTitle.Get()) t->SetText(EnumName(rarity));
  if (auto* fx = uiVFXShinyRarity.Get()) fx->SetActive(rarity == ItemTier::Legendary);
  for (std::size_t i = 0; i < starRarityList.size(); ++i) {
    if (auto* star = starRarityList[i].Get()) star->SetActive(static_cast<int>(rarity) >= static_cast<int>(i));
  }
  if (auto* t = ownedEffectDetail.Get()) {
    t->SetText(std::string(GREEN_TAG) + EnumName(info->BaseBonusType) + " +" + std::to_string(info->BaseBonusValue) +
               "%</color> (" + GREEN_TAG + "+" + std::to_string(info->BaseBonusIncreaseByLevelUp) +
               "</color> Per Level)");
  }
  const bool hasSkill = info->skillData.Skill != TrainHeadSkillType::None;
  if (auto* g = groupSkillTrainHead.Get()) g->SetActive(hasSkill);
  if (hasSkill) {
    if (auto* t = skillTrainHeadTitle.Get()) {
      t->SetText("<color=" + TierColorTag(rarity) + ">" + EnumName(info->skillData.Skill) + "</color>");
    }
    if (auto* t = skillTrainHeadDes.Get()) t->SetText(TrainHeadSkillInfo(info->skillData, NEW_HEAD_LEVEL).GetDescription());
  }
  Show();
}

void NewTrainUnlockPanel::CloseThisPanel() { Hide(); }

/*
 * Builds the popup for a newly unlocked train head once, hidden, and refills the same objects for
 * each head shown. Create lays out the card and stores handles to the parts that change.
 * SetInfosAndShow looks the id up in the train head table, writes the name, rarity, stars, owned
 * bonus and skill through those handles, and calls Show only at the end. The rarity drives most of
 * the look: two text colours, the icon's background, the shine and the number of stars. The close
 * button and a failed lookup both leave through CloseThisPanel.
 */
#include "ui/screens/results/new_train_unlock_panel.h"

#include <string>

#include "app/game_manager.h"
#include "profiles/train_head_skill_info.h"
#include "engine/schema/enum_names.h"
#include "data/train_head_data.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/screens/results/result_widgets.h"

namespace {

constexpr const char* LOG = "ui";
// Opens a rich-text colour span, so every use has to be paired with a "</color>" further along the
// same string.
constexpr const char* GREEN_TAG = "<color=#12FF00>";
// A head is unlocked at level 1; its skill text shows that level's damage.
constexpr int NEW_HEAD_LEVEL = 1;

}  // namespace

NewTrainUnlockPanel& NewTrainUnlockPanel::Create(engine::Transform& parent) {
  engine::GameObject& root = widgets::Fill(parent, "NewTrainUnlockPanel");
  root.SetActive(false);
  root.AddComponent<engine::Image>()->SetColor(theme::DIM);
  auto* popup = root.AddComponent<NewTrainUnlockPanel>();

  engine::Transform& t = results_ui::Card(root.GetTransform(), {.prefix = "NewTrain", .size = {920.f, 1300.f},
                                                                .title = "NEW TRAIN HEAD!", .ribbonWidth = 760.f,
                                                                .titleFontSize = 72.f})
                             .GetTransform();

  // Created before the rarity background because later siblings draw on top. Both share the centre
  // (0, -330), so the 520 wide shine shows 70 units past each side of the 380 wide background.
  popup->uiVFXShinyRarity = &widgets::Panel(t, {.name = "NewTrainShine", .anchor = {0.5f, 1.f},
                                                .position = {0.f, -330.f}, .size = {520.f, 520.f}, .sprite = "circle",
                                                .color = theme::SHINE, .raycastTarget = false})
                                 .GetGameObject();
  popup->rarityBg = &widgets::Panel(t, {.name = "NewTrainRarityBg", .anchor = {0.5f, 1.f}, .position = {0.f, -330.f},
                                        .size = {380.f, 380.f}, .sprite = "panel", .color = theme::CREAM,
                                        .border = theme::PANEL_BORDER, .raycastTarget = false});
  popup->trainHeadIcon =
      &widgets::Icon(popup->rarityBg->GetTransform(), {.name = "NewTrainIcon", .sprite = "tab_train", .size = 300.f});
  popup->trainHeadName = &widgets::Label(t, {.name = "NewTrainName", .anchor = {0.5f, 1.f}, .position = {0.f, -580.f},
                                             .size = {800.f, 80.f}, .fontSize = 64.f, .color = theme::CREAM});
  popup->rarityTitle = &widgets::Label(t, {.name = "NewTrainRarity", .anchor = {0.5f, 1.f}, .position = {0.f, -660.f},
                                           .size = {600.f, 60.f}, .fontSize = 46.f, .color = theme::GOLD_TEXT});
  for (int i = 0; i < STAR_COUNT; ++i) {
    // Centres the row on the card: star 0 sits at -168, star 2 at 0 and star 4 at 168. The 2 is
    // the middle index of five stars, so it has to change together with STAR_COUNT. A step of 84
    // leaves 8 units between stars 76 wide.
    const float x = (static_cast<float>(i) - 2.f) * 84.f;
    popup->starRarityList.emplace_back(&widgets::Icon(t, {.name = "NewTrainStar" + std::to_string(i),
                                                          .sprite = "exp_star", .anchor = {0.5f, 1.f},
                                                          .position = {x, -740.f}, .size = 76.f})
                                            .GetGameObject());
  }
  popup->ownedEffectDetail = &widgets::Label(t, {.name = "NewTrainOwnedEffect", .anchor = {0.5f, 1.f},
                                                 .position = {0.f, -840.f}, .size = {840.f, 60.f}, .fontSize = 40.f,
                                                 .color = theme::CREAM});

  // Anchor and pivot are both at the bottom centre, so the y of 230 is the height of the box's
  // lower edge above the card's bottom, and the box reaches up to 420.
  engine::Image& skill = widgets::Panel(t, {.name = "NewTrainSkill", .anchor = {0.5f, 0.f}, .pivot = {0.5f, 0.f},
                                            .position = {0.f, 230.f}, .size = {820.f, 190.f}, .color = theme::PILL,
                                            .raycastTarget = false});
  // The icon, title and description below are children of this box, so switching this one object
  // off hides the whole skill section.
  popup->groupSkillTrainHead = &skill.GetGameObject();
  popup->skillTrainHeadIcon = &widgets::Icon(skill.GetTransform(), {.name = "NewTrainSkillIcon",
                                                                    .sprite = "stat_attack", .anchor = {0.f, 0.5f},
                                                                    .position = {100.f, 0.f}, .size = 130.f});
  popup->skillTrainHeadTitle = &widgets::Label(skill.GetTransform(), {.name = "NewTrainSkillTitle",
                                                                      .anchor = {0.f, 0.5f}, .position = {470.f, 40.f},
                                                                      .size = {580.f, 60.f}, .fontSize = 46.f,
                                                                      .color = theme::CREAM,
                                                                      .align = engine::TextAnchor::MiddleLeft});
  popup->skillTrainHeadDes = &widgets::Label(skill.GetTransform(), {.name = "NewTrainSkillDes", .anchor = {0.f, 0.5f},
                                                                    .position = {470.f, -30.f}, .size = {580.f, 60.f},
                                                                    .fontSize = 32.f, .color = theme::CREAM,
                                                                    .align = engine::TextAnchor::MiddleLeft});

  engine::Button& close = widgets::Button(t, {.name = "ButtonCloseNewTrain", .anchor = {0.5f, 0.f},
                                              .position = {0.f, 100.f}, .size = {420.f, 120.f}, .color = theme::GREEN,
                                              .caption = "GREAT!"});
  // The listener holds a handle rather than the raw pointer and tests it on each click, so a click
  // that arrives after the popup is destroyed does nothing.
  engine::Handle<NewTrainUnlockPanel> self(popup);
  close.OnClick().AddListener([self] {
    if (self) self->CloseThisPanel();
  });
  return *popup;
}

// Fills the popup for the head with this id and opens it. Each handle is tested before use, so a
// part that has been destroyed is skipped and the rest is still filled.
void NewTrainUnlockPanel::SetInfosAndShow(int id) {
  GameManager* gm = GameManager::ExistingInstance();
  const auto data = gm ? gm->GetData<TrainHeadData>() : nullptr;
  const TrainHeadSingleData* info = data ? data->GetTrainHeadById(id) : nullptr;
  // A missing game manager, a missing table and an unknown id all end here. Closing, rather than
  // just returning, also takes down a popup still open from an earlier head, which would otherwise
  // keep showing that one's details.
  if (!info) {
    engine::Log::Error(LOG, "NewTrainUnlockPanel : no train head " + std::to_string(id));
    CloseThisPanel();
    return;
  }
  const ItemTier rarity = info->Rarity;
  const glm::vec4 color = results_ui::TierColor(rarity);
  if (auto* t = trainHeadName.Get()) {
    t->SetText(info->Name);
    t->SetColor(color);
  }
  if (auto* bg = rarityBg.Get()) bg->SetColor(color);
  if (auto* t = rarityTitle.Get()) t->SetText(EnumName(rarity));
  // The shine is switched both ways on each call, because the popup is reused and a Legendary head
  // may be followed by a lesser one.
  if (auto* fx = uiVFXShinyRarity.Get()) fx->SetActive(rarity == ItemTier::Legendary);
  for (std::size_t i = 0; i < starRarityList.size(); ++i) {
    // Star i is lit when the rarity's number is at least i, so number 0 lights one star and number
    // 2 lights stars 0, 1 and 2. This depends on the tiers being numbered upwards from 0; anything
    // from 4 up lights all five.
    if (auto* star = starRarityList[i].Get()) star->SetActive(static_cast<int>(rarity) >= static_cast<int>(i));
  }
  if (auto* t = ownedEffectDetail.Get()) {
    // With an integer value of 10 and a step of 2 this reads as the bonus type followed by "+10%
    // (+2 Per Level)". The type with its percentage and the "+2" are green; the brackets and "Per
    // Level" keep the label's own colour.
    t->SetText(std::string(GREEN_TAG) + EnumName(info->BaseBonusType) + " +" + std::to_string(info->BaseBonusValue) +
               "%</color> (" + GREEN_TAG + "+" + std::to_string(info->BaseBonusIncreaseByLevelUp) +
               "</color> Per Level)");
  }
  // A head without a skill hides the section and leaves its old texts in place; they are rewritten
  // before the section is shown again.
  const bool hasSkill = info->skillData.Skill != TrainHeadSkillType::None;
  if (auto* g = groupSkillTrainHead.Get()) g->SetActive(hasSkill);
  if (hasSkill) {
    if (auto* t = skillTrainHeadTitle.Get()) {
      // The colour comes from the same tier table as the name above, here as a tag inside the text
      // instead of the label's colour.
      t->SetText("<color=" + results_ui::TierColorTag(rarity) + ">" + EnumName(info->skillData.Skill) + "</color>");
    }
    if (auto* t = skillTrainHeadDes.Get()) t->SetText(TrainHeadSkillInfo(info->skillData, NEW_HEAD_LEVEL).GetDescription());
  }
  Show();
}

void NewTrainUnlockPanel::CloseThisPanel() { Hide(); }

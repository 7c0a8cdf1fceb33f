/*
 * Shows rewards in one of two layouts on the same card: a single large cell, or a grid of cells
 * that appear one after another. The SetInfosAndShow overloads choose the layout, fill it and then
 * open the popup. Grid cells are created on demand and kept in listItemRewarded for later
 * showings, with activeCount_ marking how many the latest grid uses. Closing resets the cells
 * before the popup hides.
 */
#include "ui/screens/results/show_rewarded_panel.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/screens/results/item_rewarded.h"
#include "ui/screens/results/result_widgets.h"
#include "ui/ui_game_hooks.h"

namespace {
constexpr const char* LOG = "ui";
}

ShowRewardedPanel& ShowRewardedPanel::Create(engine::Transform& parent) {
  engine::GameObject& root = widgets::Fill(parent, "ShowRewardedPanel");
  root.SetActive(false);
  root.AddComponent<engine::Image>()->SetColor(theme::DIM);
  auto* popup = root.AddComponent<ShowRewardedPanel>();

  engine::GameObject& card =
      results_ui::Card(root.GetTransform(), {.prefix = "Rewards", .size = {1000.f, 1400.f}, .title = "REWARDS"});
  popup->panel = &card;
  auto& t = card.GetTransform();

  engine::GameObject& one =
      widgets::Place(t, {.name = "GroupOneItem", .position = {0.f, 60.f}, .size = {400.f, 400.f}});
  popup->groupOneItem = &one;
  ItemRewarded& big = ItemRewarded::Create(one.GetTransform(), "BigReward");
  engine::RectTransformOf(big.GetGameObject()).SetSizeDelta({340.f, 340.f});
  popup->bigItemReward = &big;

  engine::GameObject& multi =
      widgets::Place(t, {.name = "GroupMultiItem", .position = {0.f, 60.f}, .size = {940.f, 1060.f}});
  popup->groupMultiItem = &multi;
  engine::GameObject& grid = widgets::Fill(multi.GetTransform(), "RewardsGrid");
  popup->contentTf = &grid;
  auto* layout = grid.AddComponent<engine::GridLayoutGroup>();
  layout->SetCellSize({200.f, 200.f});
  layout->SetSpacing({20.f, 20.f});
  layout->SetConstraint(engine::GridConstraint::FixedColumnCount);
  layout->SetConstraintCount(GRID_COLUMNS);
  popup->gridLayoutGroup = layout;

  engine::Button& claim = widgets::Button(t, {.name = "ButtonClaimRewards", .anchor = {0.5f, 0.f},
                                              .position = {0.f, 110.f}, .size = {460.f, 130.f}, .color = theme::GREEN,
                                              .caption = "CLAIM"});
  engine::Handle<ShowRewardedPanel> self(popup);
  // The handle is tested on each click, so the listener does nothing once the popup is gone.
  claim.OnClick().AddListener([self] {
    if (self) self->CloseThisPanel();
  });
  // The placeholder exists from the start: a caller may open the popup before its first frame.
  popup->placeholderItems.assign(PLACEHOLDER_COUNT, ItemData{0, ItemType::Gold, 1, ItemTier::Common});
  return *popup;
}

// Makes room for a banner ad below the card. With the 180 offset the height drops from 1400 to
// 1220 and the centre moves up by 90, so the top edge stays where it was and only the bottom edge
// rises, by 180.
void ShowRewardedPanel::Start() {
  if (auto* card = panel.Get()) {
    engine::RectTransform& rt = engine::RectTransformOf(*card);
    const float offset = UIGameHooks::Current().ShowBannerAds() ? BANNER_OFFSET : 0.f;
    rt.SetAnchoredPosition({0.f, offset * 0.5f});
    rt.SetSizeDelta({rt.SizeDelta().x, 1400.f - offset});
  }
}

float ShowRewardedPanel::GridDelay(int index, int columns, float speed) {
  // Keeps the modulo and the division below from dividing by zero.
  if (columns < 1) columns = 1;
  const int column = index % columns + 1;
  const int row = index / columns + 1;
  // Column and row count from 1, so the first cell waits one step. In four columns, index 5 is
  // column 2 of row 2 and waits 0.3 s at speed 1. Indices 1 and 4 both wait 0.2 s, which makes the
  // diagonal wave. A larger speed value lengthens the delays.
  return DELAY_STEP * speed * static_cast<float>(column + row - 1);
}

void ShowRewardedPanel::SetInfosAndShow(const std::vector<ItemData>* items) {
  // A null pointer and an empty list both select the placeholder items, so the layouts below
  // always have at least one item. The reference avoids copying either list.
  const std::vector<ItemData>& list = items && !items->empty() ? *items : placeholderItems;
  if (list.size() == 1) {
    ShowSingle(list.front());
  } else {
    ShowGrid(list);
  }
  Show();
}

void ShowRewardedPanel::SetInfosAndShow(const ItemData& item) {
  ShowSingle(item);
  Show();
}

// Switches the grid group off before filling the big cell, since an earlier showing may have left
// it on. The cell gets no delay.
void ShowRewardedPanel::ShowSingle(const ItemData& item) {
  if (auto* g = groupMultiItem.Get()) g->SetActive(false);
  if (auto* g = groupOneItem.Get()) g->SetActive(true);
  if (auto* big = bigItemReward.Get()) big->SetInfosItem(item, 0.f);
}

void ShowRewardedPanel::ShowGrid(const std::vector<ItemData>& list) {
  if (auto* g = groupOneItem.Get()) g->SetActive(false);
  if (auto* g = groupMultiItem.Get()) g->SetActive(true);
  engine::GameObject* holder = contentTf.Get();
  if (!holder) holder = &GetGameObject();
  // Grows the pool only when this list is longer than any before it. Going from 3 rewards to 5
  // adds "Reward3" and "Reward4" and reuses the first three.
  while (listItemRewarded.size() < list.size()) {
    listItemRewarded.emplace_back(
        &ItemRewarded::Create(holder->GetTransform(), "Reward" + std::to_string(listItemRewarded.size())));
  }
  activeCount_ = static_cast<int>(list.size());
  const engine::GridLayoutGroup* grid = gridLayoutGroup.Get();
  // Asks the layout for its column count so that the delays follow the grid as it is laid out; the
  // constant serves only when the layout is gone.
  const int columns = grid ? grid->ColumnCount(activeCount_) : GRID_COLUMNS;
  for (std::size_t i = 0; i < listItemRewarded.size(); ++i) {
    ItemRewarded* cell = listItemRewarded[i].Get();
    if (!cell) continue;
    // Cells left over from a longer earlier list are hidden, not destroyed.
    if (i >= list.size()) {
      cell->GetGameObject().SetActive(false);
      continue;
    }
    const float delay = GridDelay(static_cast<int>(i), columns, speedShow);
    engine::Log::Debug(LOG, "Delay value: " + std::to_string(delay));
    cell->SetInfosItem(list[i], delay);
  }
}

// Bounded by both the count in use and the pool size, and it leaves out destroyed cells, so the
// result can be shorter than activeCount_.
std::vector<ItemRewarded*> ShowRewardedPanel::ActiveGridItems() const {
  std::vector<ItemRewarded*> out;
  for (int i = 0; i < activeCount_ && i < static_cast<int>(listItemRewarded.size()); ++i) {
    if (ItemRewarded* cell = listItemRewarded[static_cast<std::size_t>(i)].Get()) out.push_back(cell);
  }
  return out;
}

// Resets every pooled cell and the big one, whichever layout was showing, so the next showing does
// not depend on the last.
void ShowRewardedPanel::CloseThisPanel() {
  for (const auto& h : listItemRewarded) {
    if (ItemRewarded* cell = h.Get()) cell->BackToPrepareToShow();
  }
  if (auto* big = bigItemReward.Get()) big->BackToPrepareToShow();
  Hide();
}

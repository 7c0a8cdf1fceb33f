#pragma once
// The popup of received rewards (summons, shop packages, claims): one big cell for a single
// reward, or a grid whose cells pop in along the diagonals, 0.1 s (times speedShow) per column
// and per row. It only shows: the caller has granted the rewards.
#include <vector>

#include "engine/object.h"
#include "ui/kit/base_ui.h"
#include "ui/screens/results/item_data.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class Transform;
}  // namespace engine

class ItemRewarded;

class ShowRewardedPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr float DELAY_STEP = 0.1f;
  static constexpr float BANNER_OFFSET = 180.f;
  static constexpr int PLACEHOLDER_COUNT = 20;
  static constexpr int GRID_COLUMNS = 4;

  std::vector<engine::Handle<ItemRewarded>> listItemRewarded;
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::GameObject> groupOneItem;
  engine::Handle<engine::GameObject> groupMultiItem;
  engine::Handle<ItemRewarded> bigItemReward;
  engine::Handle<engine::GridLayoutGroup> gridLayoutGroup;
  engine::Handle<engine::GameObject> contentTf;
  float speedShow = 1.f;
  std::vector<ItemData> placeholderItems;

  // The hidden full-screen "ShowRewardedPanel" under `parent`, closed by "ButtonClaimRewards".
  static ShowRewardedPanel& Create(engine::Transform& parent);

  void SetInfosAndShow(const std::vector<ItemData>* items);
  void SetInfosAndShow(const std::vector<ItemData>& items) { SetInfosAndShow(&items); }
  void SetInfosAndShow(const ItemData& item);
  void CloseThisPanel();

  // The grid cells in use, in reading order.
  std::vector<ItemRewarded*> ActiveGridItems() const;
  // The delay of the cell at `index` of a grid of `columns` columns.
  static float GridDelay(int index, int columns, float speedShow);

  void Start() override;

 private:
  void ShowSingle(const ItemData& item);
  void ShowGrid(const std::vector<ItemData>& items);
  int activeCount_ = 0;
};

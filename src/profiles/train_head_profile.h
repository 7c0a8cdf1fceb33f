#pragma once
// The train heads the player has (each head's level) and the one in use.
//
// Load promises:
// - First run (no stored ids): one head per catalogue head, at level 1 when it has no unlock way
//   or its first way is None (a free starter), else 0.
// - Stored heads are kept by id with their levels; a catalogue head the store lacks is added by the
//   first-run rule. A stored id the catalogue lacks is logged and kept as stored (saved again,
//   never used). A level that cannot be read, or is missing from a shorter level list, takes the
//   first-run level; one outside 0..MAX_LEVEL is clamped; the stored text is kept under
//   "<key>.unreadable".
// - The head in use defaults to TrainHeadData.defaultTrainHeadId; an id the catalogue lacks is
//   logged, kept aside and replaced by that default. The default head is in use on a first run
//   even when it is locked.
// - Without the catalogue (links.trainHeadData) the stored lists are kept as they are (a warning).
// Save writes nothing while there is no head at all.
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "profiles/profile.h"
#include "profiles/train_head_info.h"

class TrainHeadData;

class TrainHeadProfile : public IProfile {
 public:
  static constexpr std::string_view TRAIN_HEAD_ID = "train_head_id";
  static constexpr std::string_view TRAIN_HEAD_LEVEL = "train_head_lvl";
  static constexpr std::string_view USING_TRAIN_HEAD = "using_train_head";
  // Far beyond play, and it keeps the price (grown once per level) quick to compute.
  static constexpr int MAX_LEVEL = 1000;

  struct Links {
    std::function<const TrainHeadData*()> trainHeadData;
  };
  Links links;

  std::map<int, TrainHeadInfo> TrainHeadInfos;  // by id
  int usingTrainHeadId = 1;
  // Stored heads the catalogue no longer has, as (id, level): kept so that a save loses nothing.
  std::vector<std::pair<int, int>> unknownHeads;

  void Load() override;
  void Save() override;

  // Null with the error "Not found train head info: <id>".
  TrainHeadInfo* GetTrainHeadInfo(int i);
  // Level 1 for a free starter head (no unlock way, or None first), else 0.
  static int FirstRunLevel(const TrainHeadSingleData& head);
};

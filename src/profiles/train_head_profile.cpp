/*
 * Rebuilds the player's train heads from two parallel stored lists, ids and levels, checked
 * against the catalogue. Load puts known heads into TrainHeadInfos and the others into
 * unknownHeads, then adds catalogue heads the store lacks. Save writes both groups back as
 * parallel lists, so heads the catalogue does not know survive a load and save.
 */
#include "profiles/train_head_profile.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "data/train_head_data.h"
#include "engine/log.h"
#include "profiles/player_prefs.h"
#include "profiles/player_prefs_extension.h"
#include "profiles/stored_list.h"

namespace {

constexpr const char* OWNER = "TrainHeadProfile";

}  // namespace

// Only the first unlock entry decides: with no entries, or a first one of type None, the head
// starts unlocked at level 1, otherwise locked at 0.
int TrainHeadProfile::FirstRunLevel(const TrainHeadSingleData& head) {
  return head.UnlockInfos.empty() || head.UnlockInfos.front().UnlockType == PriceCurrencyType::None ? 1 : 0;
}

void TrainHeadProfile::Load() {
  const TrainHeadData* data = links.trainHeadData ? links.trainHeadData() : nullptr;
  if (!data) engine::Log::Warning("TrainHeadProfile : no TrainHeadData; the stored heads are kept unchecked");
  // Without a catalogue the default id comes from a freshly constructed TrainHeadData.
  const int defaultId = data ? data->defaultTrainHeadId : TrainHeadData{}.defaultTrainHeadId;

  constexpr int INT_LO = std::numeric_limits<int>::min();
  constexpr int INT_HI = std::numeric_limits<int>::max();
  usingTrainHeadId = PlayerPrefsExtension::GetIntInRange(OWNER, USING_TRAIN_HEAD, defaultId, INT_LO, INT_HI);
  if (data && !data->GetTrainHeadById(usingTrainHeadId)) {
    // The replaced id is kept aside first, because the next Save writes the default over it.
    KeepStoredTextAside(OWNER, USING_TRAIN_HEAD, std::to_string(usingTrainHeadId),
                        "the head in use " + std::to_string(usingTrainHeadId) +
                            " is not in the catalogue; the default head " + std::to_string(defaultId) + " is used");
    usingTrainHeadId = defaultId;
  }

  // Both containers are emptied so that a second Load starts afresh; emplace would otherwise leave
  // an existing head at its old level.
  TrainHeadInfos.clear();
  unknownHeads.clear();
  StoredIntList ids = StoredIntList::Read(OWNER, TRAIN_HEAD_ID);
  StoredIntList levels = StoredIntList::Read(OWNER, TRAIN_HEAD_LEVEL);
  // Checked only when ids exist, since without them no level can be matched to a head.
  if (!ids.Absent() && levels.Size() != ids.Size()) {
    levels.KeepAside("holds " + std::to_string(levels.Size()) + " levels for " + std::to_string(ids.Size()) +
                     " heads; a head without its level takes its first-run level");
  }
  std::set<int> seen;
  for (std::size_t k = 0; k < ids.Size(); ++k) {
    const std::optional<int> id = ids.At(k);
    if (!id) continue;  // reported at the read; the text survives aside
    // The first entry wins: ids 3,5,3 with levels 2,4,7 leave head 3 at level 2, and the 7 is
    // dropped with its id.
    if (!seen.insert(*id).second) {
      ids.KeepAside("the id " + std::to_string(*id) + " is there twice; the entry at " + std::to_string(k) +
                    " is dropped");
      continue;
    }
    const TrainHeadSingleData* head = data ? data->GetTrainHeadById(*id) : nullptr;
    if (!head) {
      if (data) {
        engine::Log::Error(std::string(OWNER) + " : the stored head " + std::to_string(*id) +
                           " is not in the catalogue; it is kept as stored and cannot be used");
      }
      // Without a catalogue every stored id ends up here, which lets Save write the heads back. A
      // missing or unreadable level becomes 0, as there is no catalogue entry to apply the
      // first-run rule to.
      unknownHeads.emplace_back(*id, levels.At(k).value_or(0));
      continue;
    }
    // The fallback covers both a level list that is too short and a piece that is not a number.
    int level = levels.At(k).value_or(FirstRunLevel(*head));
    if (level < 0 || level > MAX_LEVEL) {
      const int clamped = std::clamp(level, 0, MAX_LEVEL);
      // The original text is kept aside before clamping, since the next Save stores the clamped
      // level.
      levels.KeepAside("the level " + std::to_string(level) + " of head " + std::to_string(*id) + " is outside 0.." +
                       std::to_string(MAX_LEVEL) + "; it reads as " + std::to_string(clamped));
      level = clamped;
    }
    TrainHeadInfos.emplace(*id, TrainHeadInfo(*head, level));
  }
  // The first-run rule needs the catalogue, so without it TrainHeadInfos stays empty.
  if (!data) return;
  // Heads the store does not know yet (a first run, or heads added since): the first-run rule.
  for (const auto& [id, head] : data->TrainHeads) {
    if (TrainHeadInfos.contains(id)) continue;
    if (!ids.Absent()) {
      engine::Log::Info(std::string(OWNER) + " : head " + std::to_string(id) + " is new in the catalogue");
    }
    TrainHeadInfos.emplace(id, TrainHeadInfo(head, FirstRunLevel(head)));
  }
}

void TrainHeadProfile::Save() {
  // With no heads held, the store is left untouched, the head in use included, so an empty state
  // cannot erase stored lists.
  if (TrainHeadInfos.empty() && unknownHeads.empty()) return;
  std::vector<int> ids;
  std::vector<int> levels;
  // Each pass adds one id and one level, so position k of both lists describes the same head, as
  // Load expects.
  for (const auto& [id, info] : TrainHeadInfos) {
    ids.push_back(id);
    levels.push_back(info.level);
  }
  for (const auto& [id, level] : unknownHeads) {
    ids.push_back(id);
    levels.push_back(level);
  }
  PlayerPrefsExtension::SetListInt(TRAIN_HEAD_ID, ids);
  PlayerPrefsExtension::SetListInt(TRAIN_HEAD_LEVEL, levels);
  PlayerPrefs::SetInt(USING_TRAIN_HEAD, usingTrainHeadId);
}

// The pointer refers to an entry owned by this profile and is invalid after the next Load, which
// clears the entries. Heads in unknownHeads are not searched, so they give null and an error log
// as well.
TrainHeadInfo* TrainHeadProfile::GetTrainHeadInfo(int i) {
  if (auto it = TrainHeadInfos.find(i); it != TrainHeadInfos.end()) return &it->second;
  engine::Log::Error("Not found train head info: " + std::to_string(i));
  return nullptr;
}

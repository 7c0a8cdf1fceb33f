/*
 * Reads a comma-separated list of whole numbers so that each piece keeps its position even when a
 * neighbour cannot be parsed. Read fills the pieces and logs the bad ones, At answers by position,
 * and CopyAside preserves the original text under a side key. KeepStoredTextAside does the same
 * for a value that was not read through a StoredIntList.
 */
#include "profiles/stored_list.h"

#include <cstdint>

#include "engine/log.h"
#include "profiles/player_prefs.h"
#include "profiles/player_prefs_extension.h"

StoredIntList StoredIntList::Read(std::string_view owner, std::string_view key) {
  StoredIntList list;
  list.owner_ = owner;
  list.key_ = key;
  std::optional<PlayerPrefsExtension::StoredEntry> stored = PlayerPrefsExtension::ReadStored(key);
  // The owner and key are already set, so a later KeepAside on this empty list can still log
  // properly, while CopyAside finds no text to copy.
  if (!stored || stored->text.empty()) return list;
  list.text_ = stored->text;
  bool damaged = false;
  // The pieces are views, so the text they were cut from must stay unchanged until the loop ends.
  const std::vector<std::string_view> pieces = player_prefs_detail::SplitAtCommas(list.text_);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::int32_t value = 0;
    if (player_prefs_detail::ParseText(pieces[i], value)) {
      list.pieces_.emplace_back(value);
      continue;
    }
    // An empty slot holds the place: "4,x,9" reads as 4, nothing, 9, and At(2) is still 9.
    list.pieces_.emplace_back(std::nullopt);
    damaged = true;
    engine::Log::Error(list.owner_ + " : key : " + list.key_ + " : the piece " + std::to_string(i) + " \"" +
                       std::string(pieces[i]) + "\" is not a whole number; that value alone takes its default");
  }
  if (damaged) list.CopyAside();
  return list;
}

std::optional<int> StoredIntList::At(std::size_t position) const {
  return position < pieces_.size() ? pieces_[position] : std::nullopt;
}

void StoredIntList::KeepAside(std::string_view why) {
  engine::Log::Error(owner_ + " : key : " + key_ + " : " + std::string(why));
  CopyAside();
}

void StoredIntList::CopyAside() {
  // The first reason to keep the text wins; later calls on the same object write nothing more. An
  // empty text is skipped so it cannot replace a copy kept earlier.
  if (keptAside_ || text_.empty()) return;
  keptAside_ = true;
  const std::string sideKey = key_ + std::string(PlayerPrefsExtension::UNREADABLE_SUFFIX);
  engine::Log::Error(owner_ + " : key : " + key_ + " : the stored text \"" + text_ + "\" is kept under " + sideKey);
  PlayerPrefs::SetString(sideKey, text_);
}

// Has no once-only guard: each call writes the side key again and replaces what it held.
void KeepStoredTextAside(std::string_view owner, std::string_view key, std::string_view storedText,
                         std::string_view why) {
  const std::string sideKey = std::string(key) + std::string(PlayerPrefsExtension::UNREADABLE_SUFFIX);
  engine::Log::Error(std::string(owner) + " : key : " + std::string(key) + " : " + std::string(why) +
                     "; the stored value \"" + std::string(storedText) + "\" is kept under " + sideKey);
  PlayerPrefs::SetString(sideKey, storedText);
}

/*
 * Looks up sprites and tier colours by number and returns a value even on failure: a number it
 * can't serve is logged as an error and gives an empty sprite, or white for a colour. The lookups
 * differ in how they treat a number outside the list: plain lists reject it, ranks past the end
 * stay at the last icon, and mode keys and avatars wrap around. Ranks and train heads count from
 * 1, the rest from 0.
 */
#include "ui/sprite_collection.h"

#include <string>

#include "engine/log.h"

namespace {

engine::Sprite Bounded(const SpriteCollection::Sprites& sprites, int id, const char* what) {
  // The sign is tested first, so a negative id never reaches the index.
  if (id >= 0 && id < static_cast<int>(sprites.size())) return sprites[id];
  engine::Log::Error(std::string(what) + std::to_string(id));
  return {};
}

// Rank 1 is the first icon, and ranks past the list share the last one: with 4 icons, rank 3 gives
// index 2 and rank 9 gives index 3. A rank below 1 or an empty list is an error, which also keeps
// back() from being called on an empty vector.
engine::Sprite Ranking(const SpriteCollection::Sprites& sprites, int ranking) {
  if (ranking < 1 || sprites.empty()) {
    engine::Log::Error("Can't find ranking icon with rank = " + std::to_string(ranking));
    return {};
  }
  const std::size_t index = static_cast<std::size_t>(ranking - 1);
  return index < sprites.size() ? sprites[index] : sprites.back();
}

engine::Sprite Wrapping(const SpriteCollection::Sprites& sprites, int id, const char* what) {
  if (sprites.empty()) {
    engine::Log::Error(std::string(what) + std::to_string(id));
    return {};
  }
  const int n = static_cast<int>(sprites.size());
  // In C++ the remainder keeps the sign of id, so n is added and the remainder taken again. With 5
  // sprites, 7 gives 2, and -2 gives -2 + 5 = 3. The empty list has to be turned away above, as n
  // would be 0 here.
  return sprites[((id % n) + n) % n];
}

}  // namespace

engine::Sprite SpriteCollection::GetItemRewardIconSprite(int id) const {
  return Bounded(spritesItemsIcon, id, "Can't find item reward icon with id = ");
}
engine::Sprite SpriteCollection::GetItemBorderSprite(int id) const {
  return Bounded(spritesItemBorder, id, "Can't find item border with id = ");
}
engine::Sprite SpriteCollection::GetPetIconSprite(int id) const {
  return Bounded(spritesPetIcon, id, "Can't find pet icon with id = ");
}
engine::Sprite SpriteCollection::GetLevelUpBonusIconSprite(int id) const {
  return Bounded(spritesItemLevelUpBonus, id, "Can't find level up bonus icon with id = ");
}
engine::Sprite SpriteCollection::GetWeaponIconSprite(int weaponId) const {
  return Bounded(spritesWeaponIcon, weaponId, "Can't find weapon icon with id = ");
}
engine::Sprite SpriteCollection::GetItemShopChristmasEventMainBorder(int tier) const {
  return Bounded(itemShopChristmasEventBorder, tier, "Can't find item border with id = ");
}
engine::Sprite SpriteCollection::GetItemLuckyRollChristmasEventItemSprite(int id) const {
  return Bounded(itemLuckyRollChristmasEventBorder, id, "Can't find item reward icon with id = ");
}

engine::Sprite SpriteCollection::GetSpiteRankingIconNonHighlight(int ranking) const {
  return Ranking(spritesRankingIconNonHighlight, ranking);
}
engine::Sprite SpriteCollection::GetSpiteRankingIconWithHighlight(int ranking) const {
  return Ranking(spritesRankingIconWithHighlight, ranking);
}

engine::Sprite SpriteCollection::GetExtraModeKey(int gameMode) const {
  return Wrapping(extraModeKeyIcons, gameMode, "Can't find extra mode key icon with id = ");
}
engine::Sprite SpriteCollection::GetPlayerSpriteByID(int playerId, bool isOurPlayer) const {
  // The player's own avatar is not in the list, so playerId plays no part here.
  if (isOurPlayer) return spriteOurPlayerAvatar;
  return Wrapping(spriteAvatars, playerId, "Can't find avatar with id = ");
}

engine::Sprite SpriteCollection::GetCurrencyIconSprite(int currencyType) const {
  return Bounded(currencyIcons, currencyType, "Can't find currency icon with id = ");
}
engine::Sprite SpriteCollection::GetTrainHeadSkillIcon(int skillType) const {
  return Bounded(trainHeadSkillIcons, skillType, "Can't find train head skill icon with id = ");
}
engine::Sprite SpriteCollection::GetTrainHeadIcon(int trainHeadId) const {
  // Id 1 reads index 0, and id 0 is an error.
  if (trainHeadId >= 1 && trainHeadId <= static_cast<int>(trainHeadIcons.size())) return trainHeadIcons[trainHeadId - 1];
  engine::Log::Error("Can't find train head icon with id = " + std::to_string(trainHeadId));
  return {};
}
glm::vec4 SpriteCollection::GetItemTierColor(int tier) const {
  if (tier >= 0 && tier < static_cast<int>(itemTierColors.size())) return itemTierColors[tier];
  engine::Log::Error("Can't find item tier color with id = " + std::to_string(tier));
  return glm::vec4(1.f);
}

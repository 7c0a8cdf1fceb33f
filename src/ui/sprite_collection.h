#pragma once
// The icons and colours that screens look up by id (an authored data asset).
//
// Every lookup that misses logs an error and returns no sprite (an empty Sprite), or white for a
// colour: bounded lookups (ids 0 .. length-1), ranking badges (rank r -> entry r-1, the last entry
// for any larger rank; ranks start at 1), wrapping lookups (id modulo the length, never negative)
// and the direct ones by an enumeration's number (train heads by id - 1, ids start at 1).
// Enumerations of other parts of the game (ItemTier, GameMode, PriceCurrencyType,
// TrainHeadSkillType) are taken as any enum and looked up by their number.
#include <concepts>
#include <type_traits>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/ui/image.h"

template <class E>
concept SpriteLookupEnum = std::is_enum_v<E>;

class SpriteCollection {
 public:
  using Sprites = std::vector<engine::Sprite>;

  Sprites spritesItemsIcon;
  Sprites spritesItemBorder;
  Sprites spritesItemLevelUpBonus;
  Sprites spritesPetIcon;
  Sprites spritesRankingIconNonHighlight;
  Sprites spritesRankingIconWithHighlight;
  Sprites spritesWeaponIcon;
  Sprites extraModeKeyIcons;
  Sprites spriteAvatars;
  engine::Sprite spriteOurPlayerAvatar;
  Sprites itemShopChristmasEventBorder;
  Sprites itemLuckyRollChristmasEventBorder;
  Sprites tabBtnStatus;
  Sprites trainHeadSkillIcons;
  std::vector<glm::vec4> itemTierColors;
  Sprites trainHeadIcons;
  Sprites currencyIcons;

  engine::Sprite GetItemRewardIconSprite(int id) const;
  engine::Sprite GetItemBorderSprite(int id) const;
  engine::Sprite GetPetIconSprite(int id) const;
  engine::Sprite GetLevelUpBonusIconSprite(int id) const;
  engine::Sprite GetWeaponIconSprite(int weaponId) const;
  engine::Sprite GetItemShopChristmasEventMainBorder(int tier) const;
  engine::Sprite GetItemLuckyRollChristmasEventItemSprite(int id) const;

  engine::Sprite GetSpiteRankingIconNonHighlight(int ranking) const;
  engine::Sprite GetSpiteRankingIconWithHighlight(int ranking) const;

  engine::Sprite GetExtraModeKey(int gameMode) const;
  engine::Sprite GetPlayerSpriteByID(int playerId, bool isOurPlayer) const;

  engine::Sprite GetCurrencyIconSprite(int currencyType) const;
  engine::Sprite GetTrainHeadSkillIcon(int skillType) const;
  engine::Sprite GetTrainHeadIcon(int trainHeadId) const;
  glm::vec4 GetItemTierColor(int tier) const;

  template <SpriteLookupEnum E>
  engine::Sprite GetItemBorderSprite(E tier) const { return GetItemBorderSprite(static_cast<int>(tier)); }
  template <SpriteLookupEnum E>
  engine::Sprite GetItemShopChristmasEventMainBorder(E tier) const {
    return GetItemShopChristmasEventMainBorder(static_cast<int>(tier));
  }
  template <SpriteLookupEnum E>
  engine::Sprite GetExtraModeKey(E gameMode) const { return GetExtraModeKey(static_cast<int>(gameMode)); }
  template <SpriteLookupEnum E>
  engine::Sprite GetCurrencyIconSprite(E currencyType) const { return GetCurrencyIconSprite(static_cast<int>(currencyType)); }
  template <SpriteLookupEnum E>
  engine::Sprite GetTrainHeadSkillIcon(E skillType) const { return GetTrainHeadSkillIcon(static_cast<int>(skillType)); }
  template <SpriteLookupEnum E>
  glm::vec4 GetItemTierColor(E tier) const { return GetItemTierColor(static_cast<int>(tier)); }
};

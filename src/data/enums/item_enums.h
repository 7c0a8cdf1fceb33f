/*
 * Numbers the reward kinds, the rarities and the shop pages; the first two also get text names
 * through EnumMembers, the shop pages do not. Rarity numbers rise from Common at 0 to Legendary at
 * 4, so comparing two tiers with < orders them by rarity. Gold is 0 as an item but 3 as a shop
 * page, so the two must not be cast into each other.
 */
#pragma once
// Reward item kinds and rarities.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

enum class ItemType : std::uint8_t {
  Gold = 0,
  Diamond = 1,
  PetShard = 2,
  BossHuntKey = 3,
  RescueKey = 4,
  WeaponShard = 5,
  NoAds = 6,
  DiceRollTurn = 7,
  EventCoin = 8,
  // Not the last member: TrainTicket and TrainHead follow, so it cannot serve as a count or an end
  // marker.
  Empty = 9,
  TrainTicket = 10,
  TrainHead = 11,
};

// Rarity of weapons, pets and train heads; also the frame colour of a shown reward.
enum class ItemTier : std::uint8_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

// The pages of the shop.
enum class ShopCategory : std::uint8_t { Summon = 0, Package = 1, Gem = 2, Gold = 3, Special = 4, SpecialOffer = 5 };

template <>
struct EnumMembers<ItemType> {
  static constexpr std::string_view TYPE_NAME = "ItemType";
  static constexpr std::array<std::pair<ItemType, std::string_view>, 12> ALL{{
      {ItemType::Gold, "Gold"},
      {ItemType::Diamond, "Diamond"},
      {ItemType::PetShard, "PetShard"},
      {ItemType::BossHuntKey, "BossHuntKey"},
      {ItemType::RescueKey, "RescueKey"},
      {ItemType::WeaponShard, "WeaponShard"},
      {ItemType::NoAds, "NoAds"},
      {ItemType::DiceRollTurn, "DiceRollTurn"},
      {ItemType::EventCoin, "EventCoin"},
      {ItemType::Empty, "Empty"},
      {ItemType::TrainTicket, "TrainTicket"},
      {ItemType::TrainHead, "TrainHead"},
  }};
};

template <>
struct EnumMembers<ItemTier> {
  static constexpr std::string_view TYPE_NAME = "ItemTier";
  static constexpr std::array<std::pair<ItemTier, std::string_view>, 5> ALL{{
      {ItemTier::Common, "Common"},
      {ItemTier::Uncommon, "Uncommon"},
      {ItemTier::Rare, "Rare"},
      {ItemTier::Epic, "Epic"},
      {ItemTier::Legendary, "Legendary"},
  }};
};

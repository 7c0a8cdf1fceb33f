/*
 * Holds the states, movement, skill and unlock kinds of weapons, pets and train heads, each as a
 * scoped enum with a matching EnumMembers name table. Weapon and pet states are separate types
 * with equal numbers, so mixing them up does not compile without a cast. The four status enums are
 * 32 bits wide, the other three one byte. The numbers are written out, and not all of them are
 * consecutive, so code must not derive a value from a member's place in a list.
 */
#pragma once
// Enumerations of the equipment catalogues and of the equipment the player owns.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

// Lock is 0, so a zero-initialised status reads as locked; None has to be set explicitly.
enum class WeaponStatus : std::int32_t { Lock = 0, Unlocked = 1, None = 127 };
enum class PetStatus : std::int32_t { Lock = 0, Unlocked = 1, None = 127 };

// LockStage: below the slot's unlock stage; LockAds: stage passed, still to be opened with a video.
enum class SlotEquipWeaponStatus : std::int32_t { LockStage = 0, LockAds = 1, EquipAble = 2, Equipped = 3 };
enum class SlotEquipPetStatus : std::int32_t { LockStage = 0, LockAds = 1, EquipAble = 2, Equipped = 3 };

// How a pet moves beside the train.
enum class MoveType : std::uint8_t { Walk = 0, Fly = 1 };

// None is 0 here, not 127 as in the weapon and pet status, so a zero-initialised skill means no
// skill.
enum class TrainHeadSkillType : std::uint8_t { None = 0, Firework = 1, Nuke = 2, SwarmAttack = 3 };

// How a train head is unlocked.
enum class PriceCurrencyType : std::uint8_t {
  Diamond = 0,
  // The value 1 is not assigned: a raw 1 cast to this type matches no member and has no name in
  // the table below.
  Ads = 2,
  NewYearCheckIn = 3,
  FirstPurchaseReward = 4,
  None = 5,
};

template <>
struct EnumMembers<WeaponStatus> {
  static constexpr std::string_view TYPE_NAME = "WeaponStatus";
  static constexpr std::array<std::pair<WeaponStatus, std::string_view>, 3> ALL{{
      {WeaponStatus::Lock, "Lock"},
      {WeaponStatus::Unlocked, "Unlocked"},
      {WeaponStatus::None, "None"},
  }};
};

template <>
struct EnumMembers<PetStatus> {
  static constexpr std::string_view TYPE_NAME = "PetStatus";
  static constexpr std::array<std::pair<PetStatus, std::string_view>, 3> ALL{{
      {PetStatus::Lock, "Lock"},
      {PetStatus::Unlocked, "Unlocked"},
      {PetStatus::None, "None"},
  }};
};

template <>
struct EnumMembers<SlotEquipWeaponStatus> {
  static constexpr std::string_view TYPE_NAME = "SlotEquipWeaponStatus";
  static constexpr std::array<std::pair<SlotEquipWeaponStatus, std::string_view>, 4> ALL{{
      {SlotEquipWeaponStatus::LockStage, "LockStage"},
      {SlotEquipWeaponStatus::LockAds, "LockAds"},
      {SlotEquipWeaponStatus::EquipAble, "EquipAble"},
      {SlotEquipWeaponStatus::Equipped, "Equipped"},
  }};
};

template <>
struct EnumMembers<SlotEquipPetStatus> {
  static constexpr std::string_view TYPE_NAME = "SlotEquipPetStatus";
  static constexpr std::array<std::pair<SlotEquipPetStatus, std::string_view>, 4> ALL{{
      {SlotEquipPetStatus::LockStage, "LockStage"},
      {SlotEquipPetStatus::LockAds, "LockAds"},
      {SlotEquipPetStatus::EquipAble, "EquipAble"},
      {SlotEquipPetStatus::Equipped, "Equipped"},
  }};
};

template <>
struct EnumMembers<MoveType> {
  static constexpr std::string_view TYPE_NAME = "MoveType";
  static constexpr std::array<std::pair<MoveType, std::string_view>, 2> ALL{{
      {MoveType::Walk, "Walk"},
      {MoveType::Fly, "Fly"},
  }};
};

template <>
struct EnumMembers<TrainHeadSkillType> {
  static constexpr std::string_view TYPE_NAME = "TrainHeadSkillType";
  static constexpr std::array<std::pair<TrainHeadSkillType, std::string_view>, 4> ALL{{
      {TrainHeadSkillType::None, "None"},
      {TrainHeadSkillType::Firework, "Firework"},
      {TrainHeadSkillType::Nuke, "Nuke"},
      {TrainHeadSkillType::SwarmAttack, "SwarmAttack"},
  }};
};

template <>
struct EnumMembers<PriceCurrencyType> {
  static constexpr std::string_view TYPE_NAME = "PriceCurrencyType";
  // Index and value part after the first entry because of the unused 1: Ads is 2 but stands at
  // index 1, None is 5 but stands at index 4.
  static constexpr std::array<std::pair<PriceCurrencyType, std::string_view>, 5> ALL{{
      {PriceCurrencyType::Diamond, "Diamond"},
      {PriceCurrencyType::Ads, "Ads"},
      {PriceCurrencyType::NewYearCheckIn, "NewYearCheckIn"},
      {PriceCurrencyType::FirstPurchaseReward, "FirstPurchaseReward"},
      {PriceCurrencyType::None, "None"},
  }};
};

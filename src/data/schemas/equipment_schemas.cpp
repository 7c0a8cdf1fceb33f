// Schemas of the equipment catalogues: weapons, pets, train heads, wagons and the slot tables.
#include <cctype>
#include <string_view>

#include "data/asset_schemas.h"
#include "data/pet_data.h"
#include "engine/schema/list_rules.h"
#include "data/slot_equip_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "data/weapon_data.h"

namespace {

// Builds the schemas that describe and check the equipment tables, one per struct, by binding
// field names to members together with a value check and a help text. Builder functions in the
// unnamed namespace assemble the schemas, and the accessors at the end keep each result in a
// function-local static and hand out a reference. A table's builder takes the Spec() of its row
// schema through that row's accessor, so the first request for a catalogue also builds the schemas
// nested in it. These calls must never form a cycle, because re-entering a static that is still
// being initialised is undefined behaviour. Conditions spanning several members or rows are added
// as rules.
constexpr int BIG = 1000000000;

// Catalogue ids are positions: weapons and pets 0..n-1, train heads 1..n (the profiles and the
// train index them that way).
template <class V>
void RequireContiguousIds(RuleScope& scope, const std::map<int, V>& byId, int first, std::string_view field) {
  // A std::map is walked in ascending key order, so a plain counter is enough to find a gap. With
  // first 0 and the ids 0, 1, 3 the counter stands at 2 when id 3 arrives, and the message asks
  // for ids 0 to 2 and names 2 as missing. An empty map passes here, which is why the catalogue
  // fields set a minimum of one entry themselves.
  int expected = first;
  for (const auto& [id, value] : byId) {
    if (id != expected) {
      scope.Error("/" + std::string(field), "expected the ids " + std::to_string(first) + " to " +
                                                std::to_string(first + static_cast<int>(byId.size()) - 1) +
                                                " with none missing, found no id " + std::to_string(expected));
      // Stops at the first gap, because the counter would disagree with the later ids too and
      // repeat the same problem for each.
      return;
    }
    ++expected;
  }
}

// A skill description is a format with {0} projectiles, {1} damage and {2} seconds; braces are
// doubled to be shown.
bool IsSkillDescription(std::string_view text) {
  // Refuses a text that is empty or holds nothing but spaces and tabs; for an empty view the
  // search also yields npos.
  if (text.find_first_not_of(" \t") == std::string_view::npos) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      // A doubled opening brace is literal text, so both characters are consumed here. In "{{0}}"
      // the 0 is therefore ordinary text and not a placeholder, and the closing pair is consumed
      // by the branch below.
      if (i + 1 < text.size() && text[i + 1] == '{') {
        ++i;
        continue;
      }
      // The length test comes first so that the two reads after it stay inside the text. A
      // placeholder is exactly three characters: "{3}" fails on its digit, "{0:x}" fails because a
      // colon stands where the closing brace must be, and a text ending in "{1" fails on length.
      if (i + 2 >= text.size() || text[i + 1] < '0' || text[i + 1] > '2' || text[i + 2] != '}') return false;
      // Moves onto the closing brace and lets the loop step past it. Without this the brace would
      // reach the branch below and be refused as a single one.
      i += 2;
    } else if (text[i] == '}') {
      // A closing brace that gets this far belongs to no placeholder, so it has to be the first of
      // a doubled pair.
      if (i + 1 >= text.size() || text[i + 1] != '}') return false;
      ++i;
    }
  }
  // No placeholder is compulsory and repeats are accepted: plain words pass, and so does a text
  // that uses {1} twice.
  return true;
}

// Shared by the weapon and pet milestones, which are separate types with the same two member
// names. The type name is passed in as text because the template cannot derive it from Milestone.
template <class Milestone>
ObjectSchema<Milestone> MakeShardMilestoneSchema(std::string typeName) {
  ObjectSchema<Milestone> s(std::move(typeName), "Shards needed to reach a level.");
  s.Field("Level", &Milestone::Level, IntIn(1, 1000), "the level");
  s.Field("RequireShard", &Milestone::RequireShard, IntIn(1, 100000), "shards needed to reach it from the one below");
  return s;
}

// Describes one weapon row. The field checks look at a single value at a time; the agreement
// between Maxlevel and the milestone list is left to the rule at the end.
ObjectSchema<SingleWeaponData> MakeSingleWeaponDataSchema() {
  ObjectSchema<SingleWeaponData> s("SingleWeaponData", "One weapon.");
  s.Field("Id", &SingleWeaponData::Id, IntIn(0, 999), "weapon id (its position in the catalogue)");
  s.Field("Gear", &SingleWeaponData::Gear, Text(), "display name");
  // The upper limit of 1000 is repeated in the size limit of shareMilestones and in the Level
  // range of the milestone schema. The rule below demands one entry per level, so raising the
  // limit here alone would admit weapons whose list can never be long enough.
  s.Field("Maxlevel", &SingleWeaponData::Maxlevel, IntIn(1, 1000), "highest level");
  s.Field("Rarity", &SingleWeaponData::Rarity, EnumOf<ItemTier>(), "rarity (summon weight class)");
  s.Field("Bonus", &SingleWeaponData::Bonus, EnumOf<BonusStatsType>({BonusStatsType::None}),
          "the stat shown on the weapon (every weapon bonus counts as attack)");
  s.Field("BonusType", &SingleWeaponData::BonusType, EnumOf<StatsValueType>(), "how the bonus reads");
  s.Field("OwnedBonus", &SingleWeaponData::OwnedBonus, IntIn(0, 100000), "bonus while owned, base");
  s.Field("OwnedBonusByLevelUp", &SingleWeaponData::OwnedBonusByLevelUp, IntIn(0, 100000), "owned bonus per level");
  s.Field("EquippedBonus", &SingleWeaponData::EquippedBonus, IntIn(0, 100000), "bonus while equipped, base");
  s.Field("EquippedBonusByLevelUp", &SingleWeaponData::EquippedBonusByLevelUp, IntIn(0, 100000),
          "equipped bonus per level");
  s.Field("BasePower", &SingleWeaponData::BasePower, IntIn(0, BIG), "power, base");
  s.Field("PowerBonusByLevelUp", &SingleWeaponData::PowerBonusByLevelUp, IntIn(0, BIG), "power per level");
  // The numbering starts at 1, so the entry at index 0 describes level 1 and the entry at index 9
  // describes level 10.
  s.Field("shareMilestones", &SingleWeaponData::shareMilestones,
          NumberedBy(ListOf(WeaponSharedMilestoneSchema().Spec(), 1, 1000), &WeaponSharedMilestone::Level, "Level", 1),
          "shard requirement of every level from 1 to Maxlevel");
  // Numbering alone would accept a list that stops early. With Maxlevel 50 and 49 milestones the
  // levels are still in order, but level 50 has no requirement, and the comparison of the two
  // counts reports it.
  s.Rule("one shard milestone per level up to Maxlevel", [](RuleScope& scope, const SingleWeaponData& w) {
    if (static_cast<int>(w.shareMilestones.size()) != w.Maxlevel) {
      scope.Error("/shareMilestones", "expected Maxlevel (" + std::to_string(w.Maxlevel) + ") entries, found " +
                                          std::to_string(w.shareMilestones.size()));
    }
  });
  return s;
}

// Describes the whole weapon table, whose rows end up in a map keyed by Id. Weapon rows are
// checked by their own schema, and the rule then looks at the ids together.
ObjectSchema<WeaponData> MakeWeaponDataSchema() {
  ObjectSchema<WeaponData> s("WeaponData", "The weapon catalogue.");
  // The limit of 1000 entries matches the Id range 0 to 999: a full catalogue without gaps ends
  // exactly at id 999.
  s.Field("weaponsData", &WeaponData::weaponsData,
          KeyedListOf(SingleWeaponDataSchema().Spec(), &SingleWeaponData::Id, "Id", "weapon id", 1, 1000),
          "every weapon, ids 0 to count - 1");
  // Starts at 0 because weapon ids double as zero-based positions; three weapons must have the ids
  // 0, 1 and 2.
  s.Rule("weapon ids run from 0 without gaps",
         [](RuleScope& scope, const WeaponData& d) { RequireContiguousIds(scope, d.weaponsData, 0, "weaponsData"); });
  return s;
}

// Describes one pet row, built like the weapon row with combat values added. Two rules cover what
// single fields cannot: the milestone count, and the splash radius that an area pet needs.
ObjectSchema<SinglePetData> MakeSinglePetDataSchema() {
  ObjectSchema<SinglePetData> s("SinglePetData", "One pet.");
  s.Field("Id", &SinglePetData::Id, IntIn(0, 999), "pet id (its position in the catalogue)");
  s.Field("Bot", &SinglePetData::Bot, Text(), "display name");
  s.Field("MaxLevel", &SinglePetData::MaxLevel, IntIn(1, 1000), "highest level");
  s.Field("Rarity", &SinglePetData::Rarity, EnumOf<ItemTier>(), "rarity");
  s.Field("Bonus", &SinglePetData::Bonus, EnumOf<BonusStatsType>({BonusStatsType::None}),
          "the stat shown (every pet bonus counts as attack)");
  s.Field("BonusType", &SinglePetData::BonusType, EnumOf<StatsValueType>(), "how the bonus reads");
  s.Field("OwnedBonus", &SinglePetData::OwnedBonus, IntIn(0, 100000), "owned bonus, base");
  s.Field("OwnedBonusByLevelUp", &SinglePetData::OwnedBonusByLevelUp, IntIn(0, 100000), "owned bonus per level");
  s.Field("petTemplate", &SinglePetData::petTemplate, Text(), "the pet's battle unit template");
  s.Field("Dmg", &SinglePetData::Dmg, IntIn(0, BIG), "damage of one shot, base");
  s.Field("DmgBonusByLevelUp", &SinglePetData::DmgBonusByLevelUp, IntIn(0, BIG), "damage per level");
  // The lower bound is above 0, so the time between shots stays finite: 0.01 shots per second is
  // one shot every 100 seconds.
  s.Field("AtkSpd", &SinglePetData::AtkSpd, FloatIn(0.01f, 100), "shots per second");
  s.Field("AttackRange", &SinglePetData::AttackRange, FloatIn(0.1f, 100), "attack range");
  s.Field("DmgType", &SinglePetData::DmgType, EnumOf<DamageType>(), "single target or area");
  // Zero is accepted here because a single target pet needs no splash. The last rule of this
  // schema narrows that for area pets, where the value depends on DmgType.
  s.Field("AoeRange", &SinglePetData::AoeRange, FloatIn(0, 50), "splash radius");
  s.Field("MoveType", &SinglePetData::MoveType, EnumOf<MoveType>(), "walking or flying (which train slot it takes)");
  s.Field("BasePower", &SinglePetData::BasePower, IntIn(0, BIG), "power, base");
  s.Field("PowerBonusByLevelUp", &SinglePetData::PowerBonusByLevelUp, IntIn(0, BIG), "power per level");
  s.Field("shareMilestones", &SinglePetData::shareMilestones,
          NumberedBy(ListOf(PetSharedMilestoneSchema().Spec(), 1, 1000), &PetSharedMilestone::Level, "Level", 1),
          "shard requirement of every level from 1 to MaxLevel");
  // Ties the list length to MaxLevel, as for weapons. MaxLevel, the list size and the milestone
  // Level share the limit of 1000 and have to be changed together.
  s.Rule("one shard milestone per level up to MaxLevel", [](RuleScope& scope, const SinglePetData& p) {
    if (static_cast<int>(p.shareMilestones.size()) != p.MaxLevel) {
      scope.Error("/shareMilestones", "expected MaxLevel (" + std::to_string(p.MaxLevel) + ") entries, found " +
                                          std::to_string(p.shareMilestones.size()));
    }
  });
  // The field range already keeps negative radii out, so in a row with valid fields this catches a
  // radius of exactly 0. The same 0 on a pet that is not Aoe passes.
  s.Rule("an area pet has a splash radius", [](RuleScope& scope, const SinglePetData& p) {
    if (p.DmgType == DamageType::Aoe && p.AoeRange <= 0) {
      scope.Error("/AoeRange", "expected a radius above 0 for an Aoe pet, found " + DataReader::FormatNumber(p.AoeRange));
    }
  });
  return s;
}

// Describes the pet table as a map keyed by Id, with the same limits as the weapon table: ids 0 to
// 999 and at most 1000 rows.
ObjectSchema<PetData> MakePetDataSchema() {
  ObjectSchema<PetData> s("PetData", "The pet catalogue.");
  s.Field("petsData", &PetData::petsData,
          KeyedListOf(SinglePetDataSchema().Spec(), &SinglePetData::Id, "Id", "pet id", 1, 1000),
          "every pet, ids 0 to count - 1");
  // Runs over the finished map, since a gap cannot be seen from any single pet.
  s.Rule("pet ids run from 0 without gaps",
         [](RuleScope& scope, const PetData& d) { RequireContiguousIds(scope, d.petsData, 0, "petsData"); });
  return s;
}

// One price member serves two units, and UnlockType decides which: a price of 5 is five watched
// videos for Ads and five diamonds for a diamond unlock. A price of 0 is accepted.
ObjectSchema<TrainUnlockInfo> MakeTrainUnlockInfoSchema() {
  ObjectSchema<TrainUnlockInfo> s("TrainUnlockInfo", "One way to unlock a train head.");
  s.Field("UnlockType", &TrainUnlockInfo::UnlockType, EnumOf<PriceCurrencyType>(), "how it is unlocked");
  s.Field("price", &TrainUnlockInfo::price, IntIn(0, 1000000), "diamonds, or watched videos for Ads");
  return s;
}

// A row is one band of the price curve, identified by the last level it covers. The factor starts
// at 1, which keeps the price flat, so no band can make upgrades cheaper as the level rises.
ObjectSchema<TrainUpgradeMilestone> MakeTrainUpgradeMilestoneSchema() {
  ObjectSchema<TrainUpgradeMilestone> s("TrainUpgradeMilestone", "Upgrade price growth up to a level.");
  s.Field("Level", &TrainUpgradeMilestone::Level, IntIn(1, 10000), "the level up to which this band applies");
  s.Field("IncreaseCostByLevel", &TrainUpgradeMilestone::IncreaseCostByLevel, FloatIn(1, 10),
          "price growth per level, used as a whole percentage");
  return s;
}

ObjectSchema<TrainExtraBonus> MakeTrainExtraBonusSchema() {
  ObjectSchema<TrainExtraBonus> s("TrainExtraBonus", "A bonus a train head gains at a level.");
  s.Field("unlockLevel", &TrainExtraBonus::unlockLevel, IntIn(1, 10000), "level from which it counts");
  s.Field("bonusType", &TrainExtraBonus::bonusType, EnumOf<BonusStatType>(), "the stat raised");
  s.Field("bonusValue", &TrainExtraBonus::bonusValue, IntIn(0, 10000), "percent");
  return s;
}

// Describes the skill nested in a train head. Its description text is checked for form by
// IsSkillDescription, while the numbers shown in it come from the other members of the same
// struct.
ObjectSchema<TrainHeadSkillData> MakeTrainHeadSkillDataSchema() {
  ObjectSchema<TrainHeadSkillData> s("TrainHeadSkillData", "A train head's active skill.");
  s.Field("Skill", &TrainHeadSkillData::Skill, EnumOf<TrainHeadSkillType>(), "the skill kind");
  // The checker is passed as a function and the two texts before it word the expectation.
  // Placeholder {2} is the inverse of AtkSpeed: 0.5 volleys per second reads as 2 seconds between
  // volleys.
  s.Field("Description", &TrainHeadSkillData::Description,
          TextWhere("a text with only the placeholders {0}, {1} and {2}", "format text {0}..{2}", IsSkillDescription),
          "shown text: {0} projectiles, {1} damage, {2} seconds between volleys");
  // Zero has to stay legal for a head whose skill is None; the rule below refuses it for the other
  // skill kinds.
  s.Field("ProjectileCount", &TrainHeadSkillData::ProjectileCount, IntIn(0, 100), "projectiles per volley");
  s.Field("BaseDamage", &TrainHeadSkillData::BaseDamage, IntIn(0, BIG), "damage of one projectile at level 1");
  s.Field("DmgIncreaseByLevelUp", &TrainHeadSkillData::DmgIncreaseByLevelUp, IntIn(0, BIG), "damage per level");
  s.Field("AtkSpeed", &TrainHeadSkillData::AtkSpeed, FloatIn(0.01f, 100), "volleys per second");
  s.Field("AttackRange", &TrainHeadSkillData::AttackRange, FloatIn(0.1f, 100), "range; projectiles fly this far");
  s.Field("DmgType", &TrainHeadSkillData::DmgType, EnumOf<DamageType>(), "single target or area");
  s.Field("AoeRange", &TrainHeadSkillData::AoeRange, FloatIn(0, 50), "splash radius");
  // These power members take a float range, unlike the integer power of weapons and pets. 1e9 is
  // exactly representable as a float, so the upper limit equals BIG.
  s.Field("BasePower", &TrainHeadSkillData::BasePower, FloatIn(0, 1e9f), "power at level 1");
  s.Field("PowerIncreaseByLevelUp", &TrainHeadSkillData::PowerIncreaseByLevelUp, FloatIn(0, 1e9f), "power per level");
  // Depends on two members: a None skill with 0 projectiles passes, while any other kind with 0 is
  // reported along with the name of the skill.
  s.Rule("a skill that fires fires at least one projectile", [](RuleScope& scope, const TrainHeadSkillData& k) {
    if (k.Skill != TrainHeadSkillType::None && k.ProjectileCount < 1) {
      scope.Error("/ProjectileCount", "expected at least 1 projectile for a " + EnumName(k.Skill) + " skill, found " +
                                          std::to_string(k.ProjectileCount));
    }
  });
  return s;
}

// Describes one train head, combining scalar fields, three lists and a nested skill object. The
// nested parts bring the checks of their own schemas with them.
ObjectSchema<TrainHeadSingleData> MakeTrainHeadSingleDataSchema() {
  ObjectSchema<TrainHeadSingleData> s("TrainHeadSingleData", "One train head.");
  s.Field("Id", &TrainHeadSingleData::Id, IntIn(1, 999), "train head id (1 is the first)");
  s.Field("Name", &TrainHeadSingleData::Name, Text(), "display name");
  s.Field("Rarity", &TrainHeadSingleData::Rarity, EnumOf<ItemTier>(), "rarity");
  s.Field("BaseBonusType", &TrainHeadSingleData::BaseBonusType, EnumOf<BonusStatType>(), "stat of its own bonus");
  s.Field("BaseBonusValue", &TrainHeadSingleData::BaseBonusValue, IntIn(0, 100000), "bonus at level 1 (percent)");
  s.Field("BaseBonusIncreaseByLevelUp", &TrainHeadSingleData::BaseBonusIncreaseByLevelUp, IntIn(0, 100000),
          "bonus per level above 1");
  // An empty list is valid and has a meaning: the head costs nothing. Requiring an entry here
  // would refuse starters written that way.
  s.Field("UnlockInfos", &TrainHeadSingleData::UnlockInfos, ListOf(TrainUnlockInfoSchema().Spec(), 0, 5),
          "ways to unlock it; none, or None first, makes it a free starter");
  s.Field("UpgradePriceType", &TrainHeadSingleData::UpgradePriceType, EnumOf<ItemType>(),
          "shown currency; upgrades are paid in train tickets");
  s.Field("BaseUpgradeCost", &TrainHeadSingleData::BaseUpgradeCost, IntIn(1, BIG), "first upgrade price before growth");
  // At least one band is required, so a head always has a growth factor. The order matters because
  // a band reaches up to its Level: with bands at 10 and 50, level 30 belongs to the second.
  s.Field("UpgradeMilestones", &TrainHeadSingleData::UpgradeMilestones,
          AscendingBy(ListOf(TrainUpgradeMilestoneSchema().Spec(), 1, 50), &TrainUpgradeMilestone::Level, "Level", true),
          "price growth per level band");
  s.Field("skillData", &TrainHeadSingleData::skillData, TrainHeadSkillDataSchema().Spec(), "the active skill");
  s.Field("ExtraBonus", &TrainHeadSingleData::ExtraBonus,
          AscendingBy(ListOf(TrainExtraBonusSchema().Spec(), 0, 20), &TrainExtraBonus::unlockLevel, "unlockLevel",
                      false),
          "bonuses unlocked at levels, in unlock order");
  return s;
}

// Describes the train head table and the starting head. Ids begin at 1 here, unlike those of
// weapons and pets.
ObjectSchema<TrainHeadData> MakeTrainHeadDataSchema() {
  ObjectSchema<TrainHeadData> s("TrainHeadData", "The train head catalogue.");
  // May be left out, and then head 1 is used. That fallback exists in any catalogue that passes
  // the rule below, because its ids start at 1. The name "train head id" is the same text given to
  // the TrainHeads list, so a change of wording should be made in both places.
  s.Optional("defaultTrainHeadId", &TrainHeadData::defaultTrainHeadId, RefersTo(IntIn(1, 999), "train head id"), 1,
             "the head every player starts with");
  // Up to 100 rows are accepted. Together with the rule against gaps this makes 100 the highest
  // usable id, although the Id field alone allows 999.
  s.Field("TrainHeads", &TrainHeadData::TrainHeads,
          KeyedListOf(TrainHeadSingleDataSchema().Spec(), &TrainHeadSingleData::Id, "Id", "train head id", 1, 100),
          "every train head, ids 1 to count");
  s.Rule("train head ids run from 1 without gaps",
         [](RuleScope& scope, const TrainHeadData& d) { RequireContiguousIds(scope, d.TrainHeads, 1, "TrainHeads"); });
  return s;
}

// Describes one wagon level with its gun and looks. Its upper level comes from
// WagonData::WAGON_MAX_LEVEL, the constant that also sizes the table.
ObjectSchema<RawWagon> MakeRawWagonSchema() {
  ObjectSchema<RawWagon> s("RawWagon", "One wagon level and its gun.");
  s.Field("Level", &RawWagon::Level, Declares(IntIn(1, WagonData::WAGON_MAX_LEVEL), "wagon level"), "the level");
  s.Field("Damage", &RawWagon::Damage, FloatIn(0.1f, 1e9f), "damage of one shot before bonuses");
  s.Field("AttackSpeed", &RawWagon::AttackSpeed, FloatIn(0.05f, 50), "shots per second");
  s.Field("AttackRange", &RawWagon::AttackRange, FloatIn(1, 100), "range of the gun");
  s.Field("DamageType", &RawWagon::DamageType, EnumOf<DamageType>(), "single target or area");
  s.Field("AoeRange", &RawWagon::AoeRange, FloatIn(0, 50), "splash radius of area shots");
  // The two material fields may be empty, whereas the gun, projectile and muzzle templates use the
  // stricter Text().
  s.Field("WagonMaterial", &RawWagon::WagonMaterial, TextOrEmpty(), "the wagon's look (empty keeps the default)");
  s.Field("GunTemplate", &RawWagon::GunTemplate, Text(), "the gun model (a flame gun template sprays fire)");
  s.Field("GunScale", &RawWagon::GunScale, FloatIn(0.1f, 10), "uniform scale of gun and projectile");
  s.Field("GunMaterial", &RawWagon::GunMaterial, TextOrEmpty(), "the gun's look");
  s.Field("ProjectileTemplate", &RawWagon::ProjectileTemplate, Text(), "the projectile model");
  s.Field("ProjectileMove", &RawWagon::ProjectileMove, EnumOf<ProjectileMoveType>(), "how the projectile flies");
  s.Field("MuzzleTemplate", &RawWagon::MuzzleTemplate, Text(), "muzzle effect (the flame of a flame gun)");
  s.Field("BasePower", &RawWagon::BasePower, IntIn(0, BIG), "the wagon's share of the power number");
  // Links the radius to the damage type as for pets. In the condition w.DamageType is the member
  // and DamageType::Aoe the enum; the lambda stands outside the struct, so the shared name does
  // not clash.
  s.Rule("an area wagon has a splash radius", [](RuleScope& scope, const RawWagon& w) {
    if (w.DamageType == DamageType::Aoe && w.AoeRange <= 0) {
      scope.Error("/AoeRange", "expected a radius above 0 for an Aoe wagon, found " + DataReader::FormatNumber(w.AoeRange));
    }
  });
  return s;
}

// Smallest and largest size are the same constant, which fixes the row count, and numbering from 1
// then leaves one row for each level. The help text spells out 12 by hand, so it must be edited
// whenever the constant changes.
ObjectSchema<RawWagonData> MakeRawWagonDataSchema() {
  ObjectSchema<RawWagonData> s("RawWagonData", "The wagon table.");
  s.Field("rawWagons", &RawWagonData::rawWagons,
          NumberedBy(ListOf(RawWagonSchema().Spec(), WagonData::WAGON_MAX_LEVEL, WagonData::WAGON_MAX_LEVEL),
                     &RawWagon::Level, "Level", 1),
          "levels 1 to 12 in order (merging stops at 12)");
  return s;
}

// Only wraps the wagon table under rawData; the checks are those of the nested schemas.
ObjectSchema<WagonData> MakeWagonDataSchema() {
  ObjectSchema<WagonData> s("WagonData", "The wagon levels.");
  s.Field("rawData", &WagonData::rawData, RawWagonDataSchema().Spec(), "the wagon table");
  return s;
}

// Shared by weapon and pet slots, whose unlock types have the same two members. As the level is
// compared separately, a rule of stage 3 and level 5 is not met by a player at stage 4, level 2.
template <class Unlock>
ObjectSchema<Unlock> MakeSlotUnlockSchema(std::string typeName) {
  ObjectSchema<Unlock> s(std::move(typeName), "When one equip slot unlocks.");
  s.Field("stageUnlock", &Unlock::stageUnlock, IntIn(1, 100000), "stage the player must have reached");
  s.Field("levelUnlock", &Unlock::levelUnlock, IntIn(1, 50), "level within that stage (checked on its own)");
  return s;
}

// Object keys are the slot indices, limited to 0 to SLOT_COUNT - 1, and the entry count is pinned
// to SLOT_COUNT. Distinct keys in that range and that number leave no slot out: with a count of 5,
// the keys must be 0, 1, 2, 3 and 4.
ObjectSchema<SlotEquipWeaponBaseData> MakeSlotEquipWeaponBaseDataSchema() {
  ObjectSchema<SlotEquipWeaponBaseData> s("SlotEquipWeaponBaseData", "Unlock rules of the weapon equip slots.");
  s.Field("unlockDataSlotEquipWeapon", &SlotEquipWeaponBaseData::unlockDataSlotEquipWeapon,
          IntKeyedObjectOf(SlotEquipWeaponUnlockDataSchema().Spec(), 0, SlotEquipWeaponBaseData::SLOT_COUNT - 1,
                           "weapon slot", SlotEquipWeaponBaseData::SLOT_COUNT, SlotEquipWeaponBaseData::SLOT_COUNT),
          "slot index -> unlock rule, every slot");
  return s;
}

// Same construction as for the weapon slots, but sized by the pet type's own SLOT_COUNT, so the
// two counts can differ.
ObjectSchema<SlotEquipPetBaseData> MakeSlotEquipPetBaseDataSchema() {
  ObjectSchema<SlotEquipPetBaseData> s("SlotEquipPetBaseData", "Unlock rules of the pet equip slots.");
  s.Field("slotsUnlockData", &SlotEquipPetBaseData::slotsUnlockData,
          IntKeyedObjectOf(SlotEquipPetUnlockDataSchema().Spec(), 0, SlotEquipPetBaseData::SLOT_COUNT - 1, "pet slot",
                           SlotEquipPetBaseData::SLOT_COUNT, SlotEquipPetBaseData::SLOT_COUNT),
          "slot index -> unlock rule, every slot");
  return s;
}

}  // namespace

// The accessors stand outside the unnamed namespace so that other translation units can link to
// them. The static is built once, on the first call, with initialisation guarded by the language
// against concurrent callers, and the returned reference stays valid until static objects are
// destroyed at program exit.
const ObjectSchema<WeaponSharedMilestone>& WeaponSharedMilestoneSchema() {
  static const auto schema = MakeShardMilestoneSchema<WeaponSharedMilestone>("WeaponSharedMilestone");
  return schema;
}
const ObjectSchema<SingleWeaponData>& SingleWeaponDataSchema() {
  static const auto schema = MakeSingleWeaponDataSchema();
  return schema;
}
// The first call sets off a chain: this builder asks for the single weapon schema, which in turn
// asks for the weapon milestone schema.
const ObjectSchema<WeaponData>& WeaponDataSchema() {
  static const auto schema = MakeWeaponDataSchema();
  return schema;
}
const ObjectSchema<PetSharedMilestone>& PetSharedMilestoneSchema() {
  static const auto schema = MakeShardMilestoneSchema<PetSharedMilestone>("PetSharedMilestone");
  return schema;
}
const ObjectSchema<SinglePetData>& SinglePetDataSchema() {
  static const auto schema = MakeSinglePetDataSchema();
  return schema;
}
const ObjectSchema<PetData>& PetDataSchema() {
  static const auto schema = MakePetDataSchema();
  return schema;
}
const ObjectSchema<TrainUnlockInfo>& TrainUnlockInfoSchema() {
  static const auto schema = MakeTrainUnlockInfoSchema();
  return schema;
}
const ObjectSchema<TrainUpgradeMilestone>& TrainUpgradeMilestoneSchema() {
  static const auto schema = MakeTrainUpgradeMilestoneSchema();
  return schema;
}
const ObjectSchema<TrainExtraBonus>& TrainExtraBonusSchema() {
  static const auto schema = MakeTrainExtraBonusSchema();
  return schema;
}
const ObjectSchema<TrainHeadSkillData>& TrainHeadSkillDataSchema() {
  static const auto schema = MakeTrainHeadSkillDataSchema();
  return schema;
}
// Building this one first pulls in the schemas for unlock infos, upgrade milestones, skill data
// and extra bonuses.
const ObjectSchema<TrainHeadSingleData>& TrainHeadSingleDataSchema() {
  static const auto schema = MakeTrainHeadSingleDataSchema();
  return schema;
}
const ObjectSchema<TrainHeadData>& TrainHeadDataSchema() {
  static const auto schema = MakeTrainHeadDataSchema();
  return schema;
}
const ObjectSchema<RawWagon>& RawWagonSchema() {
  static const auto schema = MakeRawWagonSchema();
  return schema;
}
const ObjectSchema<RawWagonData>& RawWagonDataSchema() {
  static const auto schema = MakeRawWagonDataSchema();
  return schema;
}
// Sits at the top of a three-step chain, over the raw table and the raw wagon.
const ObjectSchema<WagonData>& WagonDataSchema() {
  static const auto schema = MakeWagonDataSchema();
  return schema;
}
const ObjectSchema<SlotEquipWeaponUnlockData>& SlotEquipWeaponUnlockDataSchema() {
  static const auto schema = MakeSlotUnlockSchema<SlotEquipWeaponUnlockData>("SlotEquipWeaponUnlockData");
  return schema;
}
const ObjectSchema<SlotEquipWeaponBaseData>& SlotEquipWeaponBaseDataSchema() {
  static const auto schema = MakeSlotEquipWeaponBaseDataSchema();
  return schema;
}
const ObjectSchema<SlotEquipPetUnlockData>& SlotEquipPetUnlockDataSchema() {
  static const auto schema = MakeSlotUnlockSchema<SlotEquipPetUnlockData>("SlotEquipPetUnlockData");
  return schema;
}
const ObjectSchema<SlotEquipPetBaseData>& SlotEquipPetBaseDataSchema() {
  static const auto schema = MakeSlotEquipPetBaseDataSchema();
  return schema;
}

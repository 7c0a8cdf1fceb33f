#pragma once
// Tick group ids: each family of ticked classes uses the hash of one class name, so all its
// members share a group. The hash is 32-bit FNV-1a of the name, so ids are the same on every run
// and every machine.
//
//   group                members
//   "TickableBehaviour"  TickableBehaviour and subclasses that keep its GetId
//   "Agent"              Agent, Soldier, BossZombie
//   "Gun"                Gun, FlameGun, Robot, LaserRobot, MultiShootRobot, TrainHeadSkill
//   "Projectile2D"       Projectile2D and subclasses
//   "Projectile3D"       Projectile3D, Missile3D, InstantProjectile3D
//   "Human"              Human
//   "ProgressBarSprite"  ProgressBarSprite
//   "FsmBehaviour"       FsmBehaviour
#include <cstdint>
#include <string_view>

namespace Kestrel::Core::Runtime {

constexpr int TickGroupId(std::string_view typeName) {
  std::uint32_t h = 2166136261u;
  for (char c : typeName) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

namespace TickGroups {
inline constexpr int TICKABLE_BEHAVIOUR = TickGroupId("TickableBehaviour");
inline constexpr int AGENT = TickGroupId("Agent");
inline constexpr int GUN = TickGroupId("Gun");
inline constexpr int PROJECTILE_2D = TickGroupId("Projectile2D");
inline constexpr int PROJECTILE_3D = TickGroupId("Projectile3D");
inline constexpr int HUMAN = TickGroupId("Human");
inline constexpr int PROGRESS_BAR_SPRITE = TickGroupId("ProgressBarSprite");
inline constexpr int FSM_BEHAVIOUR = TickGroupId("FsmBehaviour");
}  // namespace TickGroups

}  // namespace Kestrel::Core::Runtime

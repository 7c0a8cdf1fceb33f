#pragma once
#include <cstdint>

enum class LockState : std::uint8_t { PermanentLock = 0, TemporaryLock = 1, Unlock = 2 };

// The main bottom tabs, in bar order.
enum class BottomPanelTabType : std::uint8_t { Weapon = 0, Pet = 1, Upgrade = 2, BossRaid = 3, Shop = 4 };

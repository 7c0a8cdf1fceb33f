/*
 * Gives the run status three one-byte values with fixed numbers.
 */
#pragma once
#include <cstdint>

namespace Kestrel::FSM {

enum class FsmStatus : std::uint8_t {
  Stop = 0,
  Pause = 1,
  Playing = 2,
};

}  // namespace Kestrel::FSM

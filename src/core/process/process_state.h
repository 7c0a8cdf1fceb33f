/*
 * Process states; UpdateProcesses acts on CANCELLED and TERMINATED before updating.
 */
#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime {

enum class ProcessState : int {
  CREATED = 0,
  STARTED = 1,
  TERMINATED = 2,
  CANCELLED = 3,
};

}  // namespace Kestrel::Core::Runtime

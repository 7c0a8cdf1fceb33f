#pragma once
#include "engine/big_integer.h"

namespace Kestrel::Core::Runtime::Utils {

class MathUtils {
 public:
  // f to the power p; 1 when p <= 0.
  static engine::BigInteger PowBigInt(int f, int p);
};

}  // namespace Kestrel::Core::Runtime::Utils

#include "core/utils/math_utils.h"

namespace Kestrel::Core::Runtime::Utils {

engine::BigInteger MathUtils::PowBigInt(int f, int p) {
  if (p <= 0) return engine::BigInteger(1);
  // The same value as multiplying by f p times, by repeated squaring.
  return engine::BigInteger::Pow(engine::BigInteger(f), p);
}

}  // namespace Kestrel::Core::Runtime::Utils

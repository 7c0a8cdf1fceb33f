#include "profiles/train_head_skill_info.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>

namespace {

std::string IntervalText(float atkSpeed) {
  if (!(atkSpeed > 0.f)) return "0";
  const double interval = 1.0 / atkSpeed;
  // Cut to whole seconds, except that a volley faster than one a second would read "every 0 s".
  if (interval >= 1.0) return std::to_string(static_cast<long long>(interval));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2g", interval);
  return buf;
}

}  // namespace

engine::BigInteger TrainHeadSkillInfo::CalculateSkillPower() const {
  if (data.Skill == TrainHeadSkillType::None || level <= 0) return 0;
  // In single precision, as the catalogue keeps the values.
  const float power = data.BasePower + data.PowerIncreaseByLevelUp * static_cast<float>(level - 1);
  if (!std::isfinite(power)) return 0;
  // Saturated at the 64-bit range: a damaged level must not turn into an undefined conversion.
  if (power >= 9.2e18f) return engine::BigInteger(std::numeric_limits<std::int64_t>::max());
  if (power <= -9.2e18f) return engine::BigInteger(std::numeric_limits<std::int64_t>::min());
  return engine::BigInteger(static_cast<std::int64_t>(power));
}

std::string TrainHeadSkillInfo::GetDescription() const {
  const std::string values[] = {std::to_string(data.ProjectileCount), std::to_string(Damage),
                                IntervalText(data.AtkSpeed)};
  const std::string& format = data.Description;
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
    } else if (c == '{' && i + 2 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '2' &&
               format[i + 2] == '}') {
      out += values[format[i + 1] - '0'];
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

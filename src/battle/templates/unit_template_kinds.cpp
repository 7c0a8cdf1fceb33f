/*
 * Turns kinds, kind groups and numbers into message text, and answers what a robot template's
 * clips hold. The text of KindList is also a key: the schema records each template reference under
 * it, and GroupNamed finds the group again by building the same text.
 */
#include "battle/templates/unit_template_kinds.h"

#include <array>
#include <sstream>

namespace unit_kinds {

std::string KindList(const std::vector<Kind>& kinds) {
  std::string out;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    out += (i == 0 ? "" : (i + 1 == kinds.size() ? " or " : ", ")) + std::string(UnitTemplateKindName(kinds[i]));
  }
  return out;
}

const std::vector<Kind>& GroupNamed(std::string_view kindList) {
  // A group used for references must be listed here, or its text matches nothing.
  static const std::array<const std::vector<Kind>*, 9> groups = {&PROJECTILES, &VFX,  &FLY_TEXT, &HP_BAR, &GUNS,
                                                                 &ZOMBIE,      &BOSS, &ROBOTS,   &SKILL};
  for (const std::vector<Kind>* group : groups) {
    if (KindList(*group) == kindList) return *group;
  }
  // An unknown text gives an empty group, which no kind belongs to, so a reference under it is
  // refused.
  static const std::vector<Kind> none;
  return none;
}

// The default stream precision keeps six significant digits, so 1234567 becomes 1.23457e+06.
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace unit_kinds

// ---- kinds and templates ----

const char* UnitTemplateKindName(UnitTemplateKind kind) {
  for (const auto& [member, name] : EnumMembers<UnitTemplateKind>::ALL) {
    if (member == kind) return name.data();
  }
  return "?";
}

std::optional<UnitTemplateKind> ParseUnitTemplateKind(std::string_view name) {
  return ParseEnumName<UnitTemplateKind>(name);
}

std::vector<engine::AnimationClip> RobotTemplate::Clips() const {
  std::vector<engine::AnimationClip> clips = {idleClip, moveClip};
  if (attackClip) clips.push_back(*attackClip);
  return clips;
}

// Gives 0 both when there is no attack clip and when no event has the hit frame's name.
float RobotTemplate::HitFrameTime() const {
  if (!attackClip) return 0;
  for (const auto& e : attackClip->events) {
    if (e.name == HIT_FRAME_EVENT) return e.time;
  }
  return 0;
}

std::string TrainHeadSkillTemplateName(int trainHeadId) { return "skill_train_head_" + std::to_string(trainHeadId); }

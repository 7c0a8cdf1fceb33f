/*
 * Turns a JSON colour, either a text starting with "#" or a list of three or four numbers, into
 * one vector of four floats, with ValueWhere reporting whatever the lambda refuses.
 */
#include "engine/schema/vector_rules.h"

#include "engine/ui/rich_text.h"

ValueSpec<glm::vec4> ColorWhere(std::string expected, std::string docType) {
  return ValueWhere<glm::vec4>(std::move(expected), std::move(docType), [](const nlohmann::json& j, glm::vec4& out) {
    glm::vec4 c{1.f};
    if (j.is_string()) {
      const auto& text = j.get_ref<const std::string&>();
      if (text.empty() || text[0] != '#' || !engine::ParseHtmlColor(text, c)) return false;
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        const double v = j[i].get<double>();
        if (!(v >= 0 && v <= 1)) return false;
        c[static_cast<int>(i)] = static_cast<float>(v);
      }
    } else {
      return false;
    }
    // Assigned last, so a refused colour leaves the target untouched.
    out = c;
    return true;
  });
}

/*
 * Measures text by code point count alone, ignoring bold: five characters at size 20 are 50 wide.
 */
#include "engine/ui/text_measurer.h"

namespace engine {

int CodePointCount(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

float FixedAdvanceTextMeasurer::Width(std::string_view utf8, float size, bool) const {
  return static_cast<float>(CodePointCount(utf8)) * size * ADVANCE_PER_SIZE;
}

}  // namespace engine

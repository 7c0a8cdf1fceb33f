#pragma once
// The UI's fonts: DejaVu Sans (bold and regular) found through fontconfig, opened by SDL2_ttf at
// whole pixel sizes on demand. FontMeasurer gives the UI kit real metrics: it measures at one
// reference size and scales linearly, so layouts do not depend on the window's size.
//
// TTF_Init must have been called before a FontSet is made, and it must be gone before TTF_Quit.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <SDL2/SDL_ttf.h>

#include "engine/ui/text_measurer.h"

namespace frontend {

// The file fontconfig picks for a pattern such as "DejaVu Sans:bold"; empty when none.
std::filesystem::path FindFontFile(const std::string& pattern);

class FontSet {
 public:
  static constexpr int REFERENCE_SIZE = 64;
  static constexpr int MIN_PIXEL_SIZE = 4;
  static constexpr int MAX_PIXEL_SIZE = 400;

  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // False (with an error naming the pattern) when no font file is found or it cannot be opened.
  bool Load(const std::string& regularPattern = "DejaVu Sans:bold", const std::string& boldPattern = "DejaVu Sans:bold");
  // The font at a pixel size, clamped to the supported range; null only when not loaded.
  TTF_Font* Get(int pixelSize, bool bold);
  const std::filesystem::path& File(bool bold) const { return bold ? boldFile_ : regularFile_; }

 private:
  std::filesystem::path regularFile_, boldFile_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

class FontMeasurer final : public engine::ITextMeasurer {
 public:
  explicit FontMeasurer(FontSet& fonts) : fonts_(fonts) {}
  float Width(std::string_view utf8, float size, bool bold) const override;
  float LineHeight(float size) const override;
  float SpriteWidth(float size) const override { return size * 1.2f; }

 private:
  FontSet& fonts_;
};

}  // namespace frontend

/*
 * Finds font files through fontconfig, opens them with SDL_ttf and measures text. FontSet::Load
 * resolves the regular and bold files and must come before Get, which opens each size on first use
 * and keeps it. FontMeasurer measures at one reference size and scales the result, so layout grows
 * evenly with the font size.
 */
#include "frontend/font_set.h"

#include <algorithm>
#include <cmath>

#include <fontconfig/fontconfig.h>

#include "engine/log.h"

namespace frontend {

std::filesystem::path FindFontFile(const std::string& pattern) {
  std::filesystem::path result;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return result;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (pat) {
    // Both substitutions must come before the match, which then returns the nearest font and not
    // necessarily the one named.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to match, so it is copied before match is destroyed.
        result = reinterpret_cast<const char*>(file);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return result;
}

FontSet::~FontSet() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

bool FontSet::Load(const std::string& regularPattern, const std::string& boldPattern) {
  regularFile_ = FindFontFile(regularPattern);
  boldFile_ = FindFontFile(boldPattern);
  for (const auto& [file, pattern] : {std::pair{regularFile_, regularPattern}, std::pair{boldFile_, boldPattern}}) {
    if (file.empty()) {
      engine::Log::Error("text", "no font found for \"" + pattern + "\" (install fonts-dejavu-core)");
      return false;
    }
  }
  // Opening both faces now makes a bad file fail here and not in the middle of drawing.
  if (!Get(REFERENCE_SIZE, false) || !Get(REFERENCE_SIZE, true)) return false;
  return true;
}

TTF_Font* FontSet::Get(int pixelSize, bool bold) {
  const auto& file = bold ? boldFile_ : regularFile_;
  if (file.empty()) return nullptr;
  // Clamped before the key is made, so all sizes beyond a limit share one entry. A failed open is
  // not stored and is tried again next time.
  pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
  const auto key = std::pair{pixelSize, bold};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    engine::Log::Error("text", file.string() + ": cannot be opened (" + TTF_GetError() + ")");
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(key, font);
  return font;
}

float FontMeasurer::Width(std::string_view utf8, float size, bool bold) const {
  if (utf8.empty()) return 0;
  TTF_Font* font = fonts_.Get(FontSet::REFERENCE_SIZE, bold);
  int w = 0, h = 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  const std::string text(utf8);
  if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w) * size / FontSet::REFERENCE_SIZE;
}

float FontMeasurer::LineHeight(float size) const {
  TTF_Font* font = fonts_.Get(FontSet::REFERENCE_SIZE, false);
  const float skip = font ? static_cast<float>(TTF_FontLineSkip(font)) : FontSet::REFERENCE_SIZE * 1.17f;
  return skip * size / FontSet::REFERENCE_SIZE;
}

}  // namespace frontend

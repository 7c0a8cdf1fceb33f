#pragma once
// Rendered text runs as textures (white coverage, premultiplied, tinted when drawn), keyed by
// text, pixel size and weight. Runs unused for a while are dropped, so a counting gold label does
// not pile up textures.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "frontend/gl.h"

namespace frontend {

class FontSet;

struct TextTexture {
  GLuint texture = 0;
  int width = 0;   // pixels
  int height = 0;
  std::int64_t lastUsed = 0;
};

class TextTextureCache {
 public:
  static constexpr std::int64_t KEEP_FRAMES = 120;

  explicit TextTextureCache(FontSet& fonts) : fonts_(fonts) {}
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // Null for empty text or when the font cannot render it.
  const TextTexture* Get(const std::string& utf8, int pixelSize, bool bold);
  // Drops what was not used in the last KEEP_FRAMES frames; call once a frame.
  void EndFrame();
  std::size_t Size() const { return entries_.size(); }

 private:
  FontSet& fonts_;
  std::unordered_map<std::string, TextTexture> entries_;
  std::int64_t frame_ = 0;
};

}  // namespace frontend

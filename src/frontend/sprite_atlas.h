#pragma once
// The UI's sprites: every assets/art/*.svg, rasterised by librsvg at start and packed into one
// texture, named by file stem ("gold_coin.svg" is the sprite "gold_coin"). A white block is kept
// for plain-colour images so the whole UI draws from one texture.
//
// Pixels are RGBA with premultiplied alpha (what cairo renders and what the UI blends with).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "frontend/gl.h"

namespace frontend {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // premultiplied, rows top to bottom
  bool Empty() const { return width <= 0 || height <= 0; }
};

// The SVG at its intrinsic pixel size times `scale`; an empty bitmap (and an error naming the
// file and librsvg's reason) when it cannot be read or has no size.
Bitmap RasteriseSvg(const std::filesystem::path& file, float scale = 1.f);

struct AtlasEntry {
  glm::vec4 uv{0.f};        // u0, v0 (top left), u1, v1 (bottom right)
  glm::vec2 pixelSize{0.f};
};

// Shelf packing into a square power-of-two page; CPU only, so it can be checked without GL.
class AtlasPacker {
 public:
  static constexpr int PADDING = 4;
  static constexpr int WHITE_SIZE = 8;
  // False when the bitmaps do not fit MAX_SIZE (the caller then has no atlas).
  static constexpr int MAX_SIZE = 4096;
  bool Pack(const std::vector<std::pair<std::string, Bitmap>>& images);
  const Bitmap& Page() const { return page_; }
  const std::unordered_map<std::string, AtlasEntry>& Entries() const { return entries_; }
  glm::vec2 WhiteUv() const { return white_; }

 private:
  Bitmap page_;
  std::unordered_map<std::string, AtlasEntry> entries_;
  glm::vec2 white_{0.f};
};

class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Rasterises every SVG of the folder (scale: pixels per SVG pixel) and uploads the page.
  // Unreadable files are reported and skipped; false only when nothing can be set up.
  bool Load(const std::filesystem::path& folder, float scale);

  // Null for an unknown name (reported once).
  const AtlasEntry* Find(std::string_view name) const;
  glm::vec2 WhiteUv() const { return packer_.WhiteUv(); }
  GLuint Texture() const { return texture_; }
  std::size_t Count() const { return packer_.Entries().size(); }

 private:
  AtlasPacker packer_;
  GLuint texture_ = 0;
  mutable std::unordered_map<std::string, bool> reported_;
};

}  // namespace frontend

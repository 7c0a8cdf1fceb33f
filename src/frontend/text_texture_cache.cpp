/*
 * Renders text with the font set and keeps each result as a GL texture for reuse. Get stamps an
 * entry with the current frame number whenever it is used, and EndFrame advances that number and
 * deletes entries left unstamped too long. The cache owns the textures, so the GL context must
 * still be current when it is destroyed.
 */
#include "frontend/text_texture_cache.h"

#include <vector>

#include <SDL2/SDL.h>

#include "frontend/font_set.h"

namespace frontend {

TextTextureCache::~TextTextureCache() {
  for (auto& [key, t] : entries_) glDeleteTextures(1, &t.texture);
}

const TextTexture* TextTextureCache::Get(const std::string& utf8, int pixelSize, bool bold) {
  if (utf8.empty()) return nullptr;
  std::string key = utf8;
  // A separator keeps text ending in digits apart from the size: "Gold 1" at 24 and "Gold " at 124
  // would otherwise share a key.
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = fonts_.Get(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return nullptr;
  // Converted to a known layout so that alpha is the top byte of each 32-bit pixel.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return nullptr;
  // Coverage only: white glyphs with premultiplied alpha, tinted by the run's colour.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(argb->w) * argb->h * 4);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const auto a = static_cast<std::uint8_t>(row[x] >> 24);
      std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * argb->w + x) * 4];
      // White multiplied by its alpha is the alpha itself, so all four channels are equal.
      o[0] = o[1] = o[2] = o[3] = a;
    }
  }
  SDL_UnlockSurface(argb);
  TextTexture t;
  t.width = argb->w;
  t.height = argb->h;
  t.lastUsed = frame_;
  SDL_FreeSurface(argb);
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Later insertions do not move map elements, so the pointer stays valid until EndFrame drops the
  // entry.
  return &entries_.emplace(std::move(key), t).first->second;
}

void TextTextureCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 survives at frame 130 (difference 120) and goes at 131.
    if (frame_ - it->second.lastUsed > KEEP_FRAMES) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend

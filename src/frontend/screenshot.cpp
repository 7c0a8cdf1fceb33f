/*
 * Copies the back buffer into memory, turns it the right way up and encodes it as PNG. The GL
 * context must be current, and the call must come before the buffer swap.
 */
#include "frontend/screenshot.h"

#include <cstdint>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/log.h"
#include "frontend/gl.h"

namespace frontend {

bool WriteFramebufferPng(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) {
    engine::Log::Error("screenshot", file.string() + ": no frame to write");
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
  // Rows are packed without padding. At the default alignment of 4, a row 5 pixels wide would take
  // 16 bytes instead of 15 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom, PNG rows at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows pairwise from the outside in; with height 5, rows 0-4 and 1-3 swap and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &pixels[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  std::error_code ec;
  // A failure here does not throw; it shows up as a failed write below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(row))) {
    engine::Log::Error("screenshot", file.string() + ": cannot be written");
    return false;
  }
  return true;
}

}  // namespace frontend

#pragma once
// The frame in the GL back buffer as a PNG file.
#include <filesystem>

namespace frontend {

// Reads the current framebuffer (width x height pixels, before the swap) and writes it as an
// opaque RGB PNG; false (and an error naming the file) when it cannot be written.
bool WriteFramebufferPng(const std::filesystem::path& file, int width, int height);

}  // namespace frontend

#pragma once
// What the GUI tests share: finding xvfb-run, the environment of a software-rendered run, and a
// screenshot read back for judging. The including file defines STB_IMAGE_IMPLEMENTATION first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace gui_test {

// 77: the test was skipped (CTest's SKIP_RETURN_CODE).
constexpr int SKIPPED = 77;

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Software GL, and no leak report for the display stack's own allocations.
inline void UseSoftwareDisplay() {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0").c_str(), 1);
}

struct Shot {
  int width = 0;
  std::vector<unsigned char> rgb;
  std::string problem;  // empty when usable
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// The screenshot as RGB; a problem when it is missing, of another size or has fewer colours than
// a drawn frame (a blank window).
inline Shot LoadShot(const std::filesystem::path& file, int width, int height, std::size_t minColours) {
  Shot s;
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (!px) {
    s.problem = "no readable screenshot at " + file.string();
    return s;
  }
  s.width = w;
  s.rgb.assign(px, px + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(px);
  if (w != width || h != height) {
    s.problem = file.string() + " is " + std::to_string(w) + "x" + std::to_string(h);
    return s;
  }
  std::set<unsigned> colours;
  for (std::size_t i = 0; i + 2 < s.rgb.size(); i += 3) {
    colours.insert(static_cast<unsigned>(s.rgb[i] << 16 | s.rgb[i + 1] << 8 | s.rgb[i + 2]));
  }
  std::printf("%s: %zu colours\n", file.filename().c_str(), colours.size());
  if (colours.size() < minColours) {
    s.problem = file.string() + " looks blank (" + std::to_string(colours.size()) + " colours)";
  }
  return s;
}

}  // namespace gui_test

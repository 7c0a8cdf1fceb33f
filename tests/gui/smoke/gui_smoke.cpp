// Runs the game binary's demo battle in a virtual X display with Mesa's software renderer and
// judges the screenshot it writes: the window's size, and a frame that shows the world (the
// ground's green) under the HUD (its brown bars, cream cards and orange tab), not a blank or
// half-drawn window.
//
// Usage: gui_smoke BINARY WORK_DIR [WxH]. Exit 0 passed, 1 failed, 77 skipped (no xvfb-run).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

constexpr int SKIPPED = 77;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "gui smoke test FAILED: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960;
  if ((argc != 3 && argc != 4) || (argc == 4 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2)) {
    std::fprintf(stderr, "usage: gui_smoke BINARY WORK_DIR [WxH]\n");
    return 2;
  }
  if (!OnPath("xvfb-run")) {
    std::printf("xvfb-run not found: GUI smoke test skipped (install xvfb and xauth)\n");
    return SKIPPED;
  }
  const std::filesystem::path work = argv[2];
  const auto shot = work / "demo_scene.png";
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  std::filesystem::create_directories(work);

  // Software GL so the result does not depend on the machine's GPU. The display stack (SDL's
  // X11 and D-Bus modules, Mesa's driver) is unloaded at exit with allocations of its own still
  // held, which LeakSanitizer cannot attribute; the binary's own leaks are checked by the headless tests.
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0").c_str(), 1);
  const std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" \"" + std::string(argv[1]) +
                          "\" --demo-scene --seconds 3 --window " + std::to_string(width) + "x" +
                          std::to_string(height) + " --screenshot \"" + shot.string() + "\" --data-dir \"" +
                          (work / "data").string() + "\" 2>&1";
  std::printf("running: %s\n", cmd.c_str());
  std::fflush(stdout);
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (status != 0) return Fail("the game exited with status " + std::to_string(status));

  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &channels, 3);
  if (!px) return Fail("no readable screenshot at " + shot.string());
  std::printf("screenshot %dx%d\n", w, h);
  if (w != width || h != height) {
    stbi_image_free(px);
    return Fail("screenshot is " + std::to_string(w) + "x" + std::to_string(h));
  }

  std::set<unsigned> colours;
  long green = 0, cream = 0, orange = 0, brown = 0;
  const long total = static_cast<long>(w) * h;
  for (long i = 0; i < total; ++i) {
    const int r = px[i * 3], g = px[i * 3 + 1], b = px[i * 3 + 2];
    colours.insert(static_cast<unsigned>(r << 16 | g << 8 | b));
    if (g > r + 15 && g > b + 40) ++green;                          // lit grass
    if (r > 235 && g > 220 && b > 190 && b < 235) ++cream;          // upgrade cards
    if (r > 220 && g > 140 && g < 190 && b < 80) ++orange;          // the selected tab
    if (r > 50 && r < 110 && g > 30 && g < 75 && b < 45 && r > g) ++brown;  // HUD bars
  }
  // The top bar spans the window's top edge: sample its middle row.
  long topBrown = 0;
  for (int x = 0; x < w; ++x) {
    const unsigned char* p = &px[(10L * w + x) * 3];
    if (p[0] > p[1] && p[1] > p[2] && p[0] < 140) ++topBrown;
  }
  stbi_image_free(px);
  std::printf("%zu colours; green %.1f%%, cream %.1f%%, orange %.1f%%, brown %.1f%%, top bar %ld/%d\n",
              colours.size(), 100.0 * green / total, 100.0 * cream / total, 100.0 * orange / total,
              100.0 * brown / total, topBrown, w);
  if (colours.size() < 1000) return Fail("too few colours: the frame looks blank");
  if (green < total / 5) return Fail("the ground is missing (too little green)");
  if (cream < total / 100) return Fail("the upgrade cards are missing");
  if (orange < total / 500) return Fail("the selected tab is missing");
  if (brown < total / 50 || topBrown < w * 3 / 4) return Fail("the HUD bars are missing");
  std::printf("gui smoke test passed\n");
  return 0;
}

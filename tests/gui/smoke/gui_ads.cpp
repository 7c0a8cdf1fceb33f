// The house ads in the real game window, under a virtual X display with Mesa's software renderer,
// driven by testers' scripts (--script). First a player with ads: level 1-1 with the banner strip
// at the bottom and the upgrade area lifted above it (banner.png), then the wagon limit's video
// offer playing a rewarded house ad with its countdown (rewarded.png), skipped. Then a player who
// owns the no-ads item (their store says so before the game starts): the same screen without a
// banner, the upgrade area back at the bottom (nobanner.png). Judged: both runs end with status
// 0, the screenshots have the window's size and are not blank, the banner's colour fills the
// bottom strip only with ads, the no-ads bottom bar is the with-ads one 180 units (90 pixels)
// lower, and the rewarded ad covers the screen with its gold countdown bar.
//
// Usage: gui_ads BINARY WORK_DIR. Exit 0 passed, 1 failed, 77 skipped (no xvfb-run).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include "gui_test_tools.h"

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs_store.h"

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;
// 180 canvas units at this window's scale (1080 x 1920 to 540 x 960).
constexpr int BANNER_PX = 90;
// The banner colour of the settings below, and the countdown bar's gold.
constexpr int BANNER_RGB[3] = {31, 46, 77};
constexpr int GOLD_RGB[3] = {247, 168, 41};

int Fail(const std::string& why) {
  std::fprintf(stderr, "gui ads test FAILED: %s\n", why.c_str());
  return 1;
}

using gui_test::Shot;

Shot Load(const std::filesystem::path& file) { return gui_test::LoadShot(file, WIDTH, HEIGHT, 300); }

bool Near(const unsigned char* px, const int (&rgb)[3], int tolerance) {
  return std::abs(px[0] - rgb[0]) + std::abs(px[1] - rgb[1]) + std::abs(px[2] - rgb[2]) <= tolerance;
}

// Share of the pixels of rows [y0, y1) near a colour.
double ShareNear(const Shot& s, int y0, int y1, const int (&rgb)[3]) {
  long hits = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < WIDTH; ++x) hits += Near(s.At(x, y), rgb, 24);
  }
  return static_cast<double>(hits) / (static_cast<double>(y1 - y0) * WIDTH);
}

// Mean difference per channel between rows [ya, ya + n) of a and [yb, yb + n) of b.
double RowDifference(const Shot& a, int ya, const Shot& b, int yb, int n) {
  long total = 0;
  for (int dy = 0; dy < n; ++dy) {
    for (int x = 0; x < WIDTH; ++x) {
      const unsigned char* p = a.At(x, ya + dy);
      const unsigned char* q = b.At(x, yb + dy);
      total += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
    }
  }
  return static_cast<double>(total) / (3.0 * n * WIDTH);
}

int Run(const std::string& binary, const std::filesystem::path& work, const std::string& name,
        const std::string& script, const std::filesystem::path& dataDir) {
  const auto scriptFile = work / (name + ".txt");
  std::ofstream(scriptFile) << script;
  const std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" \"" + binary + "\" --script \"" +
                          scriptFile.string() + "\" --window " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
                          " --config \"" + (work / "settings.json").string() + "\" --data-dir \"" + dataDir.string() +
                          "\" 2>&1";
  std::printf("running: %s\n", cmd.c_str());
  std::fflush(stdout);
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_ads BINARY WORK_DIR\n");
    return 2;
  }
  if (!gui_test::OnPath("xvfb-run")) {
    std::printf("xvfb-run not found: GUI ads test skipped (install xvfb and xauth)\n");
    return gui_test::SKIPPED;
  }
  gui_test::UseSoftwareDisplay();
  const std::filesystem::path work = argv[2];
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  std::filesystem::create_directories(work);
  // Every ad fills at once, with a colour the judge knows for the banner.
  std::ofstream(work / "settings.json")
      << R"({"ads": {"check_load_interval_seconds": 0.5, "banner_color": [0.12, 0.18, 0.3, 1.0],)"
      << R"( "house": {"fill_rate": 1, "load_latency_ms": 200, "seed": 3}}})";

  const auto banner = work / "banner.png", rewarded = work / "rewarded.png", noBanner = work / "nobanner.png";
  const std::string firstFrames =
      "# level 1-1 once the battle runs and the mission card has gone\n"
      "wait-for LevelCountDown 60\n"
      "wait 4\n";
  const int withAds = Run(argv[1], work, "with_ads",
                          firstFrames + "screenshot " + banner.string() +
                              "\n"
                              "# the wagon limit's offer plays a rewarded video; game time stands still under it\n"
                              "click ButtonWagon\n"
                              "wait 0.6\n"
                              "click ButtonWatchAdsWagonLimit\n"
                              "wait-for HouseAdFullScreen 5\n"
                              "wait-real 3\n"
                              "screenshot " +
                              rewarded.string() +
                              "\n"
                              "click HouseAdSkip\n"
                              "click HouseAdSkipConfirmClose\n"
                              "wait 1\n"
                              "quit\n",
                          work / "data_ads");
  if (withAds != 0) return Fail("the game with ads exited with status " + std::to_string(withAds));

  // A player who owns the no-ads item, as their store says before the game starts.
  {
    engine::Log log(false);
    auto store = engine::PrefsStore::Open(engine::PrefsFileIn(work / "data_no_ads"), log);
    if (!store) return Fail("cannot create the no-ads player's store");
    store->SetInt("no_ads", 1);
    if (!store->Flush()) return Fail("cannot write the no-ads player's store");
  }
  const int noAds = Run(argv[1], work, "no_ads", firstFrames + "screenshot " + noBanner.string() + "\nquit\n",
                        work / "data_no_ads");
  if (noAds != 0) return Fail("the game of the no-ads player exited with status " + std::to_string(noAds));

  const Shot b = Load(banner), r = Load(rewarded), n = Load(noBanner);
  for (const Shot* s : {&b, &r, &n}) {
    if (!s->problem.empty()) return Fail(s->problem);
  }

  const double bannerShare = ShareNear(b, HEIGHT - BANNER_PX + 10, HEIGHT - 10, BANNER_RGB);
  const double noBannerShare = ShareNear(n, HEIGHT - BANNER_PX + 10, HEIGHT - 10, BANNER_RGB);
  std::printf("banner colour in the bottom strip: %.0f%% with ads, %.0f%% without\n", 100 * bannerShare,
              100 * noBannerShare);
  if (bannerShare < 0.4) return Fail("no banner strip at the bottom of the screen with ads");
  if (noBannerShare > 0.05) return Fail("a banner shows for a player who owns no-ads");

  // The bottom bar: at the bottom without ads, 90 pixels up with them.
  constexpr int BAR = 70;
  const double shifted = RowDifference(n, HEIGHT - BAR, b, HEIGHT - BANNER_PX - BAR, BAR);
  const double unshifted = RowDifference(n, HEIGHT - BAR, b, HEIGHT - BAR, BAR);
  std::printf("bottom bar difference: %.1f when lifted by the banner's room, %.1f in place\n", shifted, unshifted);
  if (shifted > 12 || shifted * 3 > unshifted) return Fail("the bottom bar is not 180 units higher with the banner");

  long changed = 0;
  for (std::size_t i = 0; i + 2 < b.rgb.size(); i += 3) {
    const int d = std::abs(b.rgb[i] - r.rgb[i]) + std::abs(b.rgb[i + 1] - r.rgb[i + 1]) + std::abs(b.rgb[i + 2] - r.rgb[i + 2]);
    if (d > 48) ++changed;
  }
  const long total = static_cast<long>(WIDTH) * HEIGHT;
  const double gold = ShareNear(r, HEIGHT * 3 / 4, HEIGHT, GOLD_RGB);
  std::printf("%.1f%% of the pixels differ under the rewarded ad; its countdown bar covers %.2f%% of the bottom quarter\n",
              100.0 * changed / total, 100 * gold);
  if (changed < total / 2) return Fail("the rewarded ad does not cover the screen");
  if (gold < 0.003) return Fail("no countdown bar under the rewarded ad");
  std::printf("gui ads test passed\n");
  return 0;
}

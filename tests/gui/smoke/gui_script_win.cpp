// Plays level 1-1 to its win screen in the real game window, under a virtual X display with Mesa's
// software renderer, driven by a tester's script (--script): a few wagon purchases while the guns
// win the level by themselves, a screenshot of the battle, then one of the win screen once its
// continue button shows, one of the coins flying to the top bar after continue, and one of level
// 1-2 with the toast of a locked tab. The game runs at four times its speed to keep the test short. Judged:
// the game ends with status 0 (every scripted step worked), and both screenshots exist at the
// window's size, are not blank, and differ (the win screen covers the battle).
//
// Usage: gui_script_win BINARY WORK_DIR. Exit 0 passed, 1 failed, 77 skipped (no xvfb-run).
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

namespace {

using gui_test::LoadShot;
using gui_test::Shot;
constexpr int WIDTH = 540, HEIGHT = 960;

int Fail(const std::string& why) {
  std::fprintf(stderr, "gui script test FAILED: %s\n", why.c_str());
  return 1;
}

Shot Load(const std::filesystem::path& file) { return LoadShot(file, WIDTH, HEIGHT, 500); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_script_win BINARY WORK_DIR\n");
    return 2;
  }
  if (!gui_test::OnPath("xvfb-run")) {
    std::printf("xvfb-run not found: GUI script test skipped (install xvfb and xauth)\n");
    return gui_test::SKIPPED;
  }
  const std::filesystem::path work = argv[2];
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  std::filesystem::create_directories(work);
  const auto battle = work / "battle.png";
  const auto win = work / "win.png";
  const auto coins = work / "coins.png";
  const auto level2 = work / "level2.png";
  const auto script = work / "level_1_1.txt";
  {
    std::ofstream out(script);
    out << "# level 1-1 to its win screen, in game seconds\n"
           "# the level timer shows once the battle runs (after the map has loaded)\n"
           "wait-for LevelCountDown 60\n"
           "wait 3\n"
           "click ButtonBuyWagon\n"
           "wait 4\n"
           "click ButtonBuyWagon\n"
           "wait 4\n"
           "click ButtonBuyWagon\n"
           "screenshot "
        << battle.string()
        << "\n"
           "wait-for ButtonContinue 150\n"
           "# the win screen's show animation\n"
           "wait 2\n"
           "screenshot "
        << win.string()
        << "\n"
           "# continue: the rewards' coins fly to the top bar\n"
           "click ButtonContinue\n"
           "wait 0.45\n"
           "screenshot "
        << coins.string()
        << "\n"
           "# level 1-2 runs; the shop tab is not in the game yet and says so\n"
           "wait 8\n"
           "click TabShop\n"
           "wait 0.15\n"
           "screenshot "
        << level2.string()
        << "\n"
           "quit\n";
  }

  gui_test::UseSoftwareDisplay();
  const std::string cmd = "xvfb-run -a -s \"-screen 0 1080x1920x24\" \"" + std::string(argv[1]) + "\" --script \"" +
                          script.string() + "\" --speed 4 --window " + std::to_string(WIDTH) + "x" +
                          std::to_string(HEIGHT) + " --data-dir \"" + (work / "data").string() + "\" 2>&1";
  std::printf("running: %s\n", cmd.c_str());
  std::fflush(stdout);
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (status != 0) return Fail("the game exited with status " + std::to_string(status));

  const Shot b = Load(battle);
  if (!b.problem.empty()) return Fail(b.problem);
  const Shot w = Load(win);
  if (!w.problem.empty()) return Fail(w.problem);
  for (const auto& extra : {coins, level2}) {
    const Shot e = Load(extra);
    if (!e.problem.empty()) return Fail(e.problem);
  }
  long changed = 0;
  for (std::size_t i = 0; i + 2 < b.rgb.size(); i += 3) {
    const int d = std::abs(b.rgb[i] - w.rgb[i]) + std::abs(b.rgb[i + 1] - w.rgb[i + 1]) + std::abs(b.rgb[i + 2] - w.rgb[i + 2]);
    if (d > 48) ++changed;
  }
  const long total = static_cast<long>(WIDTH) * HEIGHT;
  std::printf("%.1f%% of the pixels differ between the battle and the win screen\n", 100.0 * changed / total);
  if (changed < total / 10) return Fail("the win screen looks like the battle: no win screen over it");
  std::printf("gui script test passed\n");
  return 0;
}

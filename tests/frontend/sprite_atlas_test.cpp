/*
 * Covers the way from SVG art to one texture page: RasteriseSvg turns a file into an RGBA bitmap,
 * and AtlasPacker places bitmaps on a page and records where each one went. Neither call is handed
 * an engine, yet their errors are found in the log of the engine the test has created, so that
 * engine is built first. The packer tests use made-up bitmaps, while most of the art tests read
 * the shipped files. Failure shows as an empty bitmap or a false return, together with a logged
 * error.
 */
#include "frontend/sprite_atlas.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace {

const std::filesystem::path ART = std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets/art";

// Fills all four channels with 200, which keeps image pixels distinct from the 255 of the packer's
// white block. The width is widened before multiplying, so the byte count is worked out in size_t.
frontend::Bitmap Solid(int w, int h) {
  frontend::Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
  return b;
}

TEST(AtlasPacker, PlacesEveryImageInsideThePageWithoutOverlaps) {
  std::vector<std::pair<std::string, frontend::Bitmap>> images;
  // The remainders give a repeatable mix of sizes, 30 to 229 wide and 20 to 199 high; image 1 is
  // 67 by 73.
  for (int i = 0; i < 40; ++i) images.emplace_back("img" + std::to_string(i), Solid(30 + (i * 37) % 200, 20 + (i * 53) % 180));
  frontend::AtlasPacker packer;
  ASSERT_TRUE(packer.Pack(images));
  const auto& page = packer.Page();
  ASSERT_EQ(packer.Entries().size(), images.size());
  std::vector<std::array<float, 4>> boxes;
  for (const auto& [name, e] : packer.Entries()) {
    EXPECT_GE(e.uv.x, 0.f);
    EXPECT_GE(e.uv.y, 0.f);
    EXPECT_LE(e.uv.z, 1.f);
    EXPECT_LE(e.uv.w, 1.f);
    // The UV span times the page width must give back the image's own width, so images are placed
    // without scaling and any gap between them stays outside the UVs.
    EXPECT_NEAR((e.uv.z - e.uv.x) * page.width, e.pixelSize.x, 1e-3f) << name;
    boxes.push_back({e.uv.x, e.uv.y, e.uv.z, e.uv.w});
  }
  // The white block for colour-only images sits at the top left, outside every image.
  const glm::vec2 w = packer.WhiteUv();
  // WhiteUv is a single point, so it is widened to a tiny square to take part in the overlap check
  // below.
  boxes.push_back({w.x - 1e-4f, w.y - 1e-4f, w.x + 1e-4f, w.y + 1e-4f});
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      // The comparisons are strict: boxes that merely share an edge do not overlap.
      const bool overlap = boxes[a][0] < boxes[b][2] && boxes[b][0] < boxes[a][2] && boxes[a][1] < boxes[b][3] &&
                           boxes[b][1] < boxes[a][3];
      EXPECT_FALSE(overlap) << a << " and " << b;
    }
  }
  // Turns the UV into a pixel index, full rows first and then the column. Each part is cut to a
  // whole number before they are combined, since a fraction of a row would shift the column. Each
  // pixel takes four bytes, with alpha at offset 3.
  const auto px = static_cast<std::size_t>(w.y * page.height) * page.width + static_cast<std::size_t>(w.x * page.width);
  EXPECT_EQ(page.rgba[px * 4 + 3], 255);
  EXPECT_EQ(page.rgba[px * 4 + 0], 255);
}

TEST(AtlasPacker, RefusesImagesLargerThanTheBiggestPage) {
  engine::EngineOptions o;
  o.consoleLog = false;
  engine::Engine eng(std::move(o));
  frontend::AtlasPacker packer;
  // One pixel too wide is enough to be refused, although the height is only 4.
  EXPECT_FALSE(packer.Pack({{"huge", Solid(frontend::AtlasPacker::MAX_SIZE + 1, 4)}}));
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "do not fit"));
}

TEST(SvgArt, EveryIconOfTheSetRasterisesToVisiblePixels) {
  engine::EngineOptions o;
  o.consoleLog = false;
  engine::Engine eng(std::move(o));
  const char* required[] = {"gold_coin", "diamond", "ticket", "sock", "dice", "key", "gem_common", "gem_rare",
                            "gem_epic", "gem_legendary", "gem_mythic", "stat_attack", "stat_gold", "stat_speed",
                            "tab_battle", "tab_weapons", "tab_pets", "tab_train", "tab_shop", "panel", "pill"};
  for (const char* name : required) {
    const frontend::Bitmap b = frontend::RasteriseSvg(ART / (std::string(name) + ".svg"), 1.f);
    ASSERT_FALSE(b.Empty()) << name;
    EXPECT_EQ(b.width, 128) << name;
    std::size_t opaque = 0, colours = 0;
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
      if (b.rgba[i + 3] > 200) ++opaque;
      // Packs red, green and blue into one number, so 255, 128, 0 becomes 0xFF8000, and the set
      // counts distinct colours.
      seen.insert(b.rgba[i] << 16 | b.rgba[i + 1] << 8 | b.rgba[i + 2]);
    }
    colours = seen.size();
    // Four bytes a pixel, then a tenth of the pixels: an image of 128 by 128 needs more than 1638
    // nearly opaque ones.
    EXPECT_GT(opaque, b.rgba.size() / 4 / 10) << name << ": mostly empty";
    EXPECT_GE(colours, 2u) << name;
  }
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
}

TEST(SvgArt, BrokenFilesAreReportedWithTheirName) {
  engine::EngineOptions o;
  o.consoleLog = false;
  engine::Engine eng(std::move(o));
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-art-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\""; }
  // The stream above was a temporary, so the text is flushed and the file closed before it is read
  // here. Its svg tag is never closed.
  EXPECT_TRUE(frontend::RasteriseSvg(dir / "broken.svg").Empty());
  EXPECT_TRUE(frontend::RasteriseSvg(dir / "missing.svg").Empty());
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "broken.svg"));
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, "missing.svg"));
  std::filesystem::remove_all(dir);
}

TEST(SvgArt, TextSpriteSheetNamesExistingArt) {
  std::ifstream in(ART / "text_sprites.json");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str());
  const auto& list = doc.at("sprites");
  ASSERT_GE(list.size(), 3u);
  // Index 6 is read below, so the test must stop here if the list is shorter than seven.
  ASSERT_GE(list.size(), 7u);
  // The game's texts use icon 1 for gold, 2 for experience, 3 for the "becomes" arrow of the
  // upgrade texts, 4 and 5 for a power rise and fall, 6 for power.
  EXPECT_EQ(list[1], "gold_coin");
  EXPECT_EQ(list[2], "exp_star");
  EXPECT_EQ(list[3], "arrow_right");
  EXPECT_EQ(list[4], "arrow_up");
  EXPECT_EQ(list[5], "arrow_down");
  EXPECT_EQ(list[6], "stat_attack");
  for (const auto& name : list) EXPECT_TRUE(std::filesystem::exists(ART / (name.get<std::string>() + ".svg"))) << name;
}

}  // namespace

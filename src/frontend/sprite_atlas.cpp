/*
 * Builds one texture from a folder of SVG files and finds sprites in it by name. SpriteAtlas::Load
 * rasterises the files one by one, AtlasPacker places the bitmaps on a page in memory, and Load
 * then uploads that page. Find and WhiteUv read the packer's results, so they are useful only
 * after a successful Load.
 */
#include "frontend/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/log.h"

namespace frontend {

Bitmap RasteriseSvg(const std::filesystem::path& file, float scale) {
  Bitmap out;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    engine::Log::Error("art", file.string() + ": cannot be read as SVG (" + (error ? error->message : "unknown") + ")");
    if (error) g_error_free(error);
    return out;
  }
  gdouble w = 0, h = 0;
  // Written as !(scale > 0) so that a NaN scale is refused as well.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0 || !(scale > 0)) {
    engine::Log::Error("art", file.string() + ": expected width and height in pixels on the <svg> element");
    g_object_unref(handle);
    return out;
  }
  // Rounded to whole pixels but at least 1: a width of 24 at scale 0.02 gives 0.48, which would
  // round to an empty bitmap.
  const int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  // Cairo requires a flush before its pixels are read directly.
  cairo_surface_flush(surface);
  if (!ok) {
    engine::Log::Error("art", file.string() + ": cannot be drawn (" + (error ? error->message : "unknown") + ")");
    if (error) g_error_free(error);
  } else {
    // Cairo's ARGB32 is premultiplied native-endian 0xAARRGGBB words.
    out.width = pw;
    out.height = ph;
    out.rgba.resize(static_cast<std::size_t>(pw) * ph * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ph; ++y) {
      for (int x = 0; x < pw; ++x) {
        std::uint32_t px;
        // Reading a whole word makes the shifts independent of byte order: 0x80402010 becomes R
        // 64, G 32, B 16, A 128. Rows are stepped by cairo's stride, while the output has no gaps.
        std::memcpy(&px, data + y * stride + x * 4, 4);
        std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * pw + x) * 4];
        o[0] = static_cast<std::uint8_t>(px >> 16);
        o[1] = static_cast<std::uint8_t>(px >> 8);
        o[2] = static_cast<std::uint8_t>(px);
        o[3] = static_cast<std::uint8_t>(px >> 24);
      }
    }
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return out;
}

bool AtlasPacker::Pack(const std::vector<std::pair<std::string, Bitmap>>& images) {
  // Cleared first, so a failed Pack leaves no entries from an earlier one.
  entries_.clear();
  std::vector<std::size_t> order(images.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first, so images on a shelf have similar heights and little space is lost above the
  // shorter ones. Sorting indices leaves the caller's list alone.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return images[a].second.height > images[b].second.height;
  });
  // Tries 256, 512 and so on up to MAX_SIZE, placing everything afresh at each size; the first
  // that fits is kept.
  for (int size = 256; size <= MAX_SIZE; size *= 2) {
    struct Place { std::size_t image; int x, y; };
    std::vector<Place> places;
    // The white block takes the top left corner, so the first image starts at x = 4 + 8 + 4 = 16
    // and the first shelf is already 8 high.
    int x = PADDING + WHITE_SIZE + PADDING, y = PADDING, shelf = WHITE_SIZE;
    bool fits = true;
    for (std::size_t i : order) {
      const Bitmap& b = images[i].second;
      // Starts a new shelf when the image and its padding pass the right edge. On a 256 page, a
      // first image 240 wide needs 16 + 240 + 4 = 260, so it moves to x = 4, y = 4 + 8 + 4 = 16.
      if (x + b.width + PADDING > size) {
        x = PADDING;
        y += shelf + PADDING;
        shelf = 0;
      }
      // The width test catches an image too wide even for an empty shelf: a 256 page takes at most
      // 248.
      if (b.width + 2 * PADDING > size || y + b.height + PADDING > size) {
        fits = false;
        break;
      }
      places.push_back({i, x, y});
      x += b.width + PADDING;
      shelf = std::max(shelf, b.height);
    }
    if (!fits) continue;
    page_.width = page_.height = size;
    // Starts fully transparent, so the padding keeps linear filtering from picking up a
    // neighbour's colour at a sprite's edge.
    page_.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    for (int wy = 0; wy < WHITE_SIZE; ++wy) {
      std::memset(&page_.rgba[(static_cast<std::size_t>(PADDING + wy) * size + PADDING) * 4], 255, WHITE_SIZE * 4);
    }
    const float inv = 1.f / static_cast<float>(size);
    // The middle of the white block, away from its edges so that filtering reads white: on a 256
    // page, 8 / 256 = 0.03125.
    white_ = {(PADDING + WHITE_SIZE * 0.5f) * inv, (PADDING + WHITE_SIZE * 0.5f) * inv};
    for (const auto& p : places) {
      const Bitmap& b = images[p.image].second;
      for (int row = 0; row < b.height; ++row) {
        std::memcpy(&page_.rgba[(static_cast<std::size_t>(p.y + row) * size + p.x) * 4],
                    &b.rgba[static_cast<std::size_t>(row) * b.width * 4], static_cast<std::size_t>(b.width) * 4);
      }
      // The coordinates are the image's outer edges: x = 16 and width 32 on a 256 page give u from
      // 0.0625 to 0.1875.
      entries_[images[p.image].first] = {
          {p.x * inv, p.y * inv, (p.x + b.width) * inv, (p.y + b.height) * inv},
          {static_cast<float>(b.width), static_cast<float>(b.height)}};
    }
    return true;
  }
  engine::Log::Error("art", "the sprites do not fit one " + std::to_string(MAX_SIZE) + " pixel atlas");
  return false;
}

SpriteAtlas::~SpriteAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool SpriteAtlas::Load(const std::filesystem::path& folder, float scale) {
  std::vector<std::pair<std::string, Bitmap>> images;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // If the folder cannot be opened, the loop does not run and loading goes on with no images. The
  // page then holds just the white block, and plain-colour drawing still works.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (e.path().extension() == ".svg") files.push_back(e.path());
  }
  if (ec) engine::Log::Error("art", folder.string() + ": cannot list the art folder (" + ec.message() + ")");
  // Directory order is unspecified; sorting gives the packer the same input order on each run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Bitmap b = RasteriseSvg(f, scale);
    // RasteriseSvg has already logged the reason for an empty bitmap.
    if (!b.Empty()) images.emplace_back(f.stem().string(), std::move(b));
  }
  if (!packer_.Pack(images)) return false;
  const Bitmap& page = packer_.Page();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.rgba.data());
  // Must follow the upload, since the smaller levels are computed from level 0; the minifying
  // filter below needs them.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

const AtlasEntry* SpriteAtlas::Find(std::string_view name) const {
  const std::string key(name);
  const auto it = packer_.Entries().find(key);
  if (it != packer_.Entries().end()) return &it->second;
  // The lookup adds the name as false on first use, so a missing sprite requested every frame is
  // logged once.
  if (!reported_[key]) {
    reported_[key] = true;
    engine::Log::Error("art", "no sprite named \"" + key + "\" in assets/art");
  }
  return nullptr;
}

}  // namespace frontend

/*
 * Turns the UI draw order into batched triangles and draws them with one shader. Render walks the
 * items, sets the scissor and a per-graphic Context, then hands images to DrawImage and texts to
 * DrawText; both pick a texture through Use and append vertices through Quad or Polygon. Use and
 * Scissor flush the pending vertices before changing the state those depend on, so they must be
 * called before the vertices that need the new state. Colours are premultiplied on the CPU to
 * match the blend function.
 */
#include "frontend/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/font_set.h"
#include "frontend/sprite_atlas.h"

namespace frontend {

namespace {
// Maps screen points to clip space without flipping y, since both have their origin side at the
// bottom: on a 540-point-wide screen x = 135 becomes 135 / 540 * 2 - 1 = -0.5.
const char* VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The vertex colour arrives premultiplied and the product goes to GL_ONE blending as it is, so
// texels with partial alpha must be premultiplied as well.
const char* FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Alpha is clamped before it scales the colour, so an alpha above 1 cannot brighten it. (1, 0.5,
// 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
glm::vec4 Premultiply(glm::vec4 c) {
  c.a = std::clamp(c.a, 0.f, 1.f);
  return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Where a point of rectangle r falls in the uv rectangle (u0, v0 top, u1, v1 bottom).
glm::vec2 UvAt(const engine::Rect& r, const glm::vec4& uv, glm::vec2 p) {
  // A rectangle without width or height takes its left or bottom edge instead of dividing by zero.
  const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
  // v runs from uv.w at the bottom to uv.y at the top: with 0.1 at the top and 0.5 at the bottom,
  // a point a quarter of the way up gets 0.5 - 0.4 * 0.25 = 0.4.
  return {uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy};
}

// Straight alpha: DrawText fades it with the text first and premultiplies afterwards.
constexpr glm::vec4 SHADOW{0.12f, 0.06f, 0.02f, 0.55f};
}  // namespace

// The atlas and the fonts are kept by reference, so both must outlive the renderer.
UIRenderer::UIRenderer(SpriteAtlas& atlas, FontSet& fonts) : atlas_(atlas), fonts_(fonts), texts_(fonts) {}

UIRenderer::~UIRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Needs a current GL context. The vertex array remembers vbo_ with each attribute pointer, so vbo_
// has to be bound before the pointers are set, and Render later binds only the array. Buffer
// storage is left to the first Flush.
bool UIRenderer::Init() {
  if (!program_.Build("ui", VERTEX, FRAGMENT)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UIVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, color)));
  glBindVertexArray(0);
  return true;
}

// c.root is dereferenced, so it must be set; Render skips items that have no root canvas.
glm::vec2 UIRenderer::ToScreen(const Context& c, glm::vec2 local) const {
  const glm::vec4 canvas = c.local * glm::vec4(local, 0.f, 1.f);
  return c.root->CanvasToScreenPoint({canvas.x, canvas.y});
}

// Pending vertices belong to the old texture and are drawn before the switch. Asking for the same
// texture again keeps the batch growing.
void UIRenderer::Use(GLuint texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void UIRenderer::Scissor(bool on, const engine::Rect& screenRect) {
  // The rectangle counts only while clipping is on, so a run of unclipped graphics stays in one
  // batch.
  if (on == scissorOn_ && (!on || screenRect == scissor_)) return;
  Flush();
  scissorOn_ = on;
  scissor_ = screenRect;
}

void UIRenderer::Flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Storage grows to twice the need, at least 4096 vertices: 100 vertices reserve 4096 and 5000
  // reserve 10000. Smaller batches then reuse it without a new allocation.
  if (vertices_.size() > capacity_) {
    capacity_ = std::max<std::size_t>(vertices_.size() * 2, 4096);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UIVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UIVertex)), vertices_.data());
  if (scissorOn_) {
    glEnable(GL_SCISSOR_TEST);
    const float s = drawableScale_;
    // Scissor rectangles are kept in screen points while GL wants pixels. At scale 1.5, x = 10.5
    // gives 15.75 and rounds down to 15; a width of 20.3 gives 30.45 and rounds up to 31.
    glScissor(static_cast<GLint>(std::floor(scissor_.x * s)), static_cast<GLint>(std::floor(scissor_.y * s)),
              static_cast<GLsizei>(std::ceil(scissor_.width * s)), static_cast<GLsizei>(std::ceil(scissor_.height * s)));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

// Each corner is transformed on its own, so rotated and scaled graphics keep their shape. Empty
// rectangles add nothing, which also drops nine-slice cells that have collapsed.
void UIRenderer::Quad(const Context& c, const engine::Rect& r, const glm::vec4& uv, const glm::vec4& color) {
  if (r.width <= 0 || r.height <= 0) return;
  const glm::vec2 p00 = ToScreen(c, {r.x, r.y}), p10 = ToScreen(c, {r.XMax(), r.y});
  const glm::vec2 p11 = ToScreen(c, {r.XMax(), r.YMax()}), p01 = ToScreen(c, {r.x, r.YMax()});
  const glm::vec2 t00{uv.x, uv.w}, t10{uv.z, uv.w}, t11{uv.z, uv.y}, t01{uv.x, uv.y};
  vertices_.insert(vertices_.end(), {{p00, t00, color}, {p10, t10, color}, {p11, t11, color},
                                     {p00, t00, color}, {p11, t11, color}, {p01, t01, color}});
}

// Fewer than three points draw nothing; four points give two triangles, six vertices. Each uv
// comes from the point's place in r, so a partly filled sprite is cropped rather than squeezed.
void UIRenderer::Polygon(const Context& c, const std::vector<glm::vec2>& pts, const engine::Rect& r,
                         const glm::vec4& uv, const glm::vec4& color) {
  // A fan from the first point: fill polygons are convex or, for radial fills, a fan about it.
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    for (const glm::vec2 p : {pts[0], pts[i], pts[i + 1]}) vertices_.push_back({ToScreen(c, p), UvAt(r, uv, p), color});
  }
}

void UIRenderer::DrawImage(const engine::Image& image, const Context& c) {
  const glm::vec4 color = Premultiply(image.EffectiveColor());
  // Invisible images leave before Use, so they do not break the current batch.
  if (color.a <= 0.f) return;
  const engine::Sprite& sprite = image.ActiveSprite();
  const AtlasEntry* entry = sprite.IsSet() ? atlas_.Find(sprite.name) : nullptr;
  Use(atlas_.Texture());
  const engine::Rect r = image.DrawRect();
  if (!entry) {
    // Without an atlas entry all four uv limits are the same white texel, which leaves the plain
    // colour.
    const glm::vec2 w = atlas_.WhiteUv();
    Polygon(c, image.FillPolygon(), r, {w.x, w.y, w.x, w.y}, color);
    return;
  }
  const glm::vec4 b = sprite.border;
  // The sprite size divides the borders further down, so it must be positive on both axes. Without
  // a border the plain path gives the same picture.
  const bool sliced = image.Type() == engine::ImageType::Sliced && sprite.size.x > 0 && sprite.size.y > 0 &&
                      (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0);
  if (!sliced) {
    Polygon(c, image.FillPolygon(), r, entry->uv, color);
    return;
  }
  // Nine slices: the corners keep their size, shrunk alike on both axes when the rectangle is
  // smaller than two borders, so round corners stay round (a pill's ends stay half circles).
  const float shrink = std::min({1.f, r.width / std::max(b.x + b.z, 1e-4f), r.height / std::max(b.y + b.w, 1e-4f)});
  const float shrinkX = shrink, shrinkY = shrink;
  // With a width of 40 and borders of 30 + 30, shrink is 40 / 60: both borders become 20 wide and
  // the middle column has no width. The borders are left, bottom, right and top in x, y, z, w.
  const float xs[4] = {r.x, r.x + b.x * shrinkX, r.XMax() - b.z * shrinkX, r.XMax()};
  const float ys[4] = {r.y, r.y + b.y * shrinkY, r.YMax() - b.w * shrinkY, r.YMax()};
  const glm::vec4& uv = entry->uv;
  const float du = uv.z - uv.x, dv = uv.w - uv.y;  // dv: top to bottom
  // The texture cuts use the full border, not the shrunk one, so a small image shows whole corners
  // scaled down. A border of 20 on a 100-wide sprite spanning u 0 to 0.5 cuts at 0.1.
  const float us[4] = {uv.x, uv.x + du * b.x / sprite.size.x, uv.z - du * b.z / sprite.size.x, uv.z};
  const float vs[4] = {uv.w, uv.w - dv * b.y / sprite.size.y, uv.y + dv * b.w / sprite.size.y, uv.y};
  for (int yi = 0; yi < 3; ++yi) {
    for (int xi = 0; xi < 3; ++xi) {
      const engine::Rect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
      // Rows run from the bottom up while Quad wants the top v first, hence vs[yi + 1] before
      // vs[yi].
      Quad(c, cell, {us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, color);
    }
  }
}

void UIRenderer::DrawText(const engine::Text& text, const Context& c) {
  const glm::vec4 base = text.EffectiveColor();
  if (base.a <= 0.f) return;
  const auto& layout = text.Layout();
  const auto& runs = text.Runs();
  TTF_Font* ref = fonts_.Get(FontSet::REFERENCE_SIZE, false);
  // Ascent per unit of font size, measured once on the regular reference font and applied to each
  // run, bold ones included.
  const float ascentPerSize = ref ? static_cast<float>(TTF_FontAscent(ref)) / FontSet::REFERENCE_SIZE : 0.93f;
  // The floor keeps small shadows visible: size 20 would give 1.2 and gets 1.5, size 40 gets 2.4.
  const float shadowOffset = std::max(1.5f, text.FontSizeUsed() * 0.06f);

  // Shadows of the whole text go first, so no shadow falls on a neighbouring glyph.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& line : layout.lines) {
      float lineSize = 0;
      for (const auto& pr : line.runs) lineSize = std::max(lineSize, pr.size);
      // The largest run places the baseline for the whole line. With a ratio of 0.9, a top of 100
      // and sizes 20 and 40, it lies at 100 - 36 = 64, and the small run's top ends at 64 + 18 =
      // 82.
      const float baseline = line.top - ascentPerSize * lineSize;
      for (const auto& pr : line.runs) {
        if (pr.run >= runs.size()) continue;
        const engine::TextRun& run = runs[pr.run];
        glm::vec2 offset{0.f};
        glm::vec4 color;
        if (pass == 0) {
          offset = {shadowOffset * 0.5f, -shadowOffset};
          // The shadow fades with its text: at a base alpha of 0.5 and an opaque run it is 0.55 *
          // 0.5 = 0.275.
          color = Premultiply({SHADOW.r, SHADOW.g, SHADOW.b, SHADOW.a * base.a * (run.color ? run.color->a : 1.f)});
        } else {
          color = Premultiply(run.color ? glm::vec4(glm::vec3(*run.color), run.color->a * base.a) : base);
        }
        const float x = line.x + pr.x + offset.x;
        if (run.kind == engine::TextRunKind::Sprite) {
          if (pass == 0) continue;  // icons carry their own shading
          const bool known = run.sprite >= 0 && static_cast<std::size_t>(run.sprite) < textSprites_.size();
          const AtlasEntry* e = known ? atlas_.Find(textSprites_[static_cast<std::size_t>(run.sprite)]) : nullptr;
          if (!e) {
            // insert reports true only for a new number, so each missing icon is logged once, not
            // on every frame.
            if (reportedSprites_.insert(run.sprite).second) {
              engine::Log::Error("text", "no icon " + std::to_string(run.sprite) + " in the text sprite sheet");
            }
            continue;
          }
          const float side = pr.width;
          // Centres the icon 0.35 of the run's size above the baseline: size 40, side 40 and
          // baseline 64 give a bottom of 64 + 14 - 20 = 58.
          const float bottom = baseline + 0.35f * pr.size - side * 0.5f;
          Use(atlas_.Texture());
          // White keeps the icon's own colours; only the text's alpha applies.
          Quad(c, {x, bottom, side, side}, e->uv, Premultiply({1.f, 1.f, 1.f, base.a}));
          continue;
        }
        if (run.kind != engine::TextRunKind::Text || pr.text.empty()) continue;
        const int pixels = static_cast<int>(std::lround(pr.size * c.pixelsPerUnit));
        const TextTexture* t = texts_.Get(pr.text, std::max(pixels, 1), run.bold || text.Bold());
        if (!t) continue;
        // The texture was rendered at whole pixels; draw it back at that scale for crisp glyphs.
        const float scale = static_cast<float>(std::max(pixels, 1)) / std::max(pr.size, 1e-3f);
        // Converts pixels back to local units: size 20 rendered at 30 pixels has scale 1.5, so a
        // 90 by 36 texture covers 60 by 24 units.
        const float w = static_cast<float>(t->width) / scale, h = static_cast<float>(t->height) / scale;
        const float top = baseline + ascentPerSize * pr.size + offset.y;
        Use(t->texture);
        Quad(c, {x, top - h, w, h}, {0.f, 0.f, 1.f, 1.f}, color);
      }
    }
  }
}

void UIRenderer::Render(engine::Engine& engine, int drawableWidth, int drawableHeight) {
  drawCalls_ = 0;
  const engine::Screen& screen = engine::Screen::Of(engine);
  screenSize_ = screen.Size();
  // Pixels per screen point: a 1080-pixel drawable on a 540-point screen gives 2.
  drawableScale_ = screenSize_.x > 0 ? static_cast<float>(drawableWidth) / screenSize_.x : 1.f;
  if (!program_.Id()) return;
  auto& ui = engine::UISystem::Of(engine);
  // Comes before the draw order, matrices and scale factors are read, so they all reflect this
  // update.
  ui.UpdateCanvases();

  glViewport(0, 0, drawableWidth, drawableHeight);
  // The world renderer leaves depth testing on and blending off, so the UI sets its own state
  // every frame.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.Id());
  glUniform2f(program_.Uniform("uScreen"), screenSize_.x, screenSize_.y);
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // Set directly rather than through Use and Scissor: the last Flush of the previous frame left no
  // vertices pending.
  texture_ = atlas_.Texture();
  scissorOn_ = false;

  for (const engine::UIDrawItem& item : ui.DrawOrder()) {
    if (!item.graphic || !item.rootCanvas) continue;
    const engine::GameObject& go = item.graphic->GetGameObject();
    bool clipped = false;
    const engine::Rect clip = engine::RectMask2D::ClipRect(go, clipped);
    if (clipped) {
      if (clip.width <= 0 || clip.height <= 0) continue;
      const glm::vec2 lo = item.rootCanvas->CanvasToScreenPoint(clip.Min());
      const glm::vec2 hi = item.rootCanvas->CanvasToScreenPoint(clip.Max());
      Scissor(true, engine::Rect::MinMax(lo, hi));
    } else {
      Scissor(false, {});
    }
    Context c;
    c.local = item.graphic->GetRectTransform().CanvasMatrix();
    c.root = item.rootCanvas;
    // The length of the matrix's first column is the graphic's x scale. A canvas factor of 0.5, a
    // drawable scale of 2 and a local scale of 1.5 give 1.5 pixels per unit.
    c.pixelsPerUnit = item.rootCanvas->ScaleFactor() * drawableScale_ * glm::length(glm::vec3(c.local[0]));
    if (const auto* image = dynamic_cast<const engine::Image*>(item.graphic)) {
      DrawImage(*image, c);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
      DrawText(*text, c);
    }
  }
  // Draws the last batch, which no later state change would push out. The scissor test is then
  // turned off because it would also limit the next frame's glClear.
  Flush();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // Follows the last Flush, when no pending vertices refer to a cached text texture any more.
  texts_.EndFrame();
}

}  // namespace frontend

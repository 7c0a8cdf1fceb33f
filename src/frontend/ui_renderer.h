#pragma once
// Draws the UI tree over the world in UISystem::DrawOrder(): images as sprite or colour quads
// (simple, nine-sliced and filled), texts as SDL2_ttf-rendered runs in their rich-text colours and
// sizes with a soft drop shadow, and <sprite=N> icons from the text sprite sheet. RectMask2D
// areas become scissor rectangles. Geometry goes through each object's canvas matrix, so scaled
// and moved UI (tweens) draws as laid out.
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/rect.h"
#include "frontend/gl.h"
#include "frontend/shader_program.h"
#include "frontend/text_texture_cache.h"

namespace engine {
class Canvas;
class Engine;
class Image;
class Text;
}  // namespace engine

namespace frontend {

class FontSet;
class SpriteAtlas;

struct UIVertex {
  glm::vec2 position;  // screen points, origin bottom left
  glm::vec2 uv;
  glm::vec4 color;     // premultiplied
};

class UIRenderer {
 public:
  UIRenderer(SpriteAtlas& atlas, FontSet& fonts);
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  bool Init();
  // Sprite names of the text sprite sheet: <sprite=N> draws names[N].
  void SetTextSprites(std::vector<std::string> names) { textSprites_ = std::move(names); }
  // The engine's Screen gives the point size; the drawable is in pixels (they differ on HiDPI).
  void Render(engine::Engine& engine, int drawableWidth, int drawableHeight);
  int LastDrawCalls() const { return drawCalls_; }

 private:
  struct Context {
    glm::mat4 local;        // local space to canvas units
    const engine::Canvas* root = nullptr;
    float pixelsPerUnit = 1;  // drawable pixels per local unit
  };
  glm::vec2 ToScreen(const Context& c, glm::vec2 local) const;
  void Quad(const Context& c, const engine::Rect& r, const glm::vec4& uv, const glm::vec4& color);
  void Polygon(const Context& c, const std::vector<glm::vec2>& pts, const engine::Rect& r, const glm::vec4& uv,
               const glm::vec4& color);
  void DrawImage(const engine::Image& image, const Context& c);
  void DrawText(const engine::Text& text, const Context& c);
  void Use(GLuint texture);
  void Scissor(bool on, const engine::Rect& screenRect);
  void Flush();

  SpriteAtlas& atlas_;
  FontSet& fonts_;
  TextTextureCache texts_;
  ShaderProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::size_t capacity_ = 0;
  std::vector<UIVertex> vertices_;
  GLuint texture_ = 0;
  bool scissorOn_ = false;
  engine::Rect scissor_;
  glm::vec2 screenSize_{1.f};
  float drawableScale_ = 1;
  int drawCalls_ = 0;
  std::vector<std::string> textSprites_;
  std::unordered_set<int> reportedSprites_;
};

}  // namespace frontend

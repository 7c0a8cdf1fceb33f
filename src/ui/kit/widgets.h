#pragma once
// The builders every screen makes its widgets with, in the theme's look. Each takes its settings as
// a struct for designated initialisers, so a call names what each number is:
//
//   widgets::Label(t, {.name = "Title", .text = "WAGON LIMIT", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
//                      .position = {0.f, -30.f}, .size = {700.f, 80.f}, .fontSize = 60.f,
//                      .color = theme::BROWN_TEXT});
//
// Anchors and pivots are fractions of the parent and of the object (a point anchor: the object keeps
// its size), positions and sizes canvas units of the 1080x1920 layout. A builder only creates
// objects and components; it reads no game state.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/text.h"
#include "ui/kit/theme.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Transform;
}  // namespace engine

namespace widgets {

// Where an object sits in its parent.
struct Box {
  std::string name;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
};
engine::GameObject& Place(engine::Transform& parent, const Box& box);
// Stretched over the whole parent.
engine::GameObject& Fill(engine::Transform& parent, const std::string& name);

enum class Edge { Bottom, Top };
// A full-width strip of the given height on the parent's top or bottom edge.
struct StripSettings {
  std::string name;
  Edge edge = Edge::Top;
  float height = 0.f;
};
engine::GameObject& Strip(engine::Transform& parent, const StripSettings& strip);

// A sliced sprite tinted with a colour; the default is the dark pill.
struct Skin {
  std::string sprite = "pill";
  glm::vec4 color = theme::PILL;
  float border = theme::PILL_BORDER;
  bool raycastTarget = true;
};
// The background of an object that exists already.
engine::Image& Panel(engine::GameObject& go, const Skin& skin);

// A new object with a sliced background.
struct PanelSettings {
  std::string name;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
  std::string sprite = "pill";
  glm::vec4 color = theme::PILL;
  float border = theme::PILL_BORDER;
  bool raycastTarget = true;
};
engine::Image& Panel(engine::Transform& parent, const PanelSettings& panel);

// A square sprite that keeps its aspect and lets taps through. The object is named after the
// sprite unless a name is given.
struct IconSettings {
  std::string name;
  std::string sprite;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  float size = 0.f;
};
engine::Image& Icon(engine::Transform& parent, const IconSettings& icon);

// A bold rich text that overflows sideways rather than wrap, and lets taps through.
struct LabelSettings {
  std::string name;
  std::string text;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
  float fontSize = 40.f;
  glm::vec4 color = theme::CREAM;
  engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
};
engine::Text& Label(engine::Transform& parent, const LabelSettings& label);

// A button with a sliced background (a pill by default). With a caption, a centred cream label
// named "<name>Text" of half the button's height.
struct ButtonSettings {
  std::string name;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
  std::string sprite = "pill";
  glm::vec4 color = theme::GREEN;
  float border = theme::PILL_BORDER;
  std::string caption;
};
engine::Button& Button(engine::Transform& parent, const ButtonSettings& button);

// A value on a dark pill with its icon overlapping the pill's left end; with `clickable` the pill
// is a button. The icon object is named after its sprite.
struct CounterSettings {
  std::string name;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
  bool clickable = false;
  std::string icon;
  float iconSize = 0.f;
  std::string valueName;
  std::string value;
  float valueX = 70.f;  // where the value starts, from the pill's left end
  glm::vec2 valueSize{0.f, 0.f};
  float fontSize = theme::COUNTER_FONT;
  glm::vec4 color = theme::WHITE;
};
struct CounterParts {
  engine::Button* button = nullptr;  // null unless clickable
  engine::Image* icon = nullptr;
  engine::Text* value = nullptr;
};
CounterParts Counter(engine::Transform& parent, const CounterSettings& counter);

// A horizontal bar 0..1 on a dark pill, whose fill grows from the left; it starts full.
struct BarSettings {
  std::string name;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
  glm::vec4 fillColor = theme::GREEN;
};
engine::Slider& Bar(engine::Transform& parent, const BarSettings& bar);

}  // namespace widgets

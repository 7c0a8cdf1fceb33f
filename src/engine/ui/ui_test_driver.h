#pragma once
// Drives the UI the way a player does, for tests and headless flows: find an element by name,
// click it through the EventSystem at its centre (so whatever covers it blocks the click, and the
// result says by what; a hit on the element, below it or on a parent it does not cover, such as
// the button under a label, reaches it), drag it, and read its text, colour, visibility and
// interactability.
//
// Queries: "Name" is an object with that name anywhere under a UI tree and must be unique;
// "Panel/Button" is an object named Button whose parent is Panel (any number of trailing path
// names; a full path from the root works too). Inactive objects are found as well. A query that
// finds nothing or more than one object yields null and says why in LastError().
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Engine;
class GameObject;
class Transform;

enum class ClickOutcome {
  Clicked,          // a click reached an interactable control's click handler
  NotFound,         // no such object, or more than one
  NotVisible,       // inactive, transparent, or outside its canvas
  Blocked,          // something else catches the pointer at its centre
  NotInteractable,  // its control was not interactable when clicked, so nothing happened
  NoClickHandler,   // the pointer reached it, but nothing there handles clicks
};

struct ClickResult {
  ClickOutcome outcome = ClickOutcome::NotFound;
  std::string message;
  GameObject* target = nullptr;
  GameObject* blockedBy = nullptr;
  bool Clicked() const { return outcome == ClickOutcome::Clicked; }
  explicit operator bool() const { return Clicked(); }
};

class UiTestDriver {
 public:
  explicit UiTestDriver(Engine& engine) : engine_(engine) {}

  GameObject* Find(std::string_view query, const Transform* root = nullptr) const;
  std::vector<GameObject*> FindAll(std::string_view query, const Transform* root = nullptr) const;
  const std::string& LastError() const { return lastError_; }

  ClickResult Click(std::string_view query);
  ClickResult Click(GameObject& target);
  // Presses at the centre, moves by `canvasDelta` (canvas units) in `steps` moves, releases.
  bool Drag(std::string_view query, glm::vec2 canvasDelta, int steps = 5);

  // Plain text (no markup) of the Text on the object or else the first one below it.
  std::string TextOf(std::string_view query) const;
  std::string RichTextOf(std::string_view query) const;
  // The colour of the object's Graphic (its own colour property).
  std::optional<glm::vec4> ColorOf(std::string_view query) const;
  bool IsVisible(std::string_view query) const;
  bool IsVisible(const GameObject& go) const;
  // Its Selectable (on it or its nearest parent) is interactable.
  bool IsInteractable(std::string_view query) const;

  // Screen point of the object's centre (false when it is under no canvas).
  bool ScreenCenter(const GameObject& go, glm::vec2& screenPoint) const;

 private:
  std::string WhyHidden(const GameObject& go) const;
  Engine& engine_;
  mutable std::string lastError_;
};

}  // namespace engine

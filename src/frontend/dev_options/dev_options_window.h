#pragma once
// The testers' developer options page: a Dear ImGui window over the game, opened and closed with
// F12. Its buttons queue DevCommands, which run between frames like the player's input, never
// in the middle of drawing. While the page is open it takes the mouse when the pointer is over it
// (page_mouse_rule.h): a click on the page never reaches the game's buttons under it.
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "frontend/dev_options/page_mouse_rule.h"

namespace engine {
class Engine;
}

namespace frontend {

class DevOptionsWindow {
 public:
  static constexpr SDL_Keycode TOGGLE_KEY = SDLK_F12;

  explicit DevOptionsWindow(engine::Engine& engine) : engine_(engine) {}
  ~DevOptionsWindow();
  DevOptionsWindow(const DevOptionsWindow&) = delete;
  DevOptionsWindow& operator=(const DevOptionsWindow&) = delete;

  // Needs the window's current GL context; false (logged) when ImGui cannot start.
  bool Init(SDL_Window* window, SDL_GLContext context);
  void Shutdown();

  bool Visible() const { return visible_; }
  void Toggle();
  // True when the event was the toggle key or belongs to the open page (the game must not see
  // it). `gamePressed`: the game holds a press, whose moves and release stay the game's.
  bool HandleEvent(const SDL_Event& e, bool gamePressed);
  // Draws the page over the current frame when it is open.
  void Render();
  // The commands clicked since the last call.
  void RunPendingCommands();

 private:
  struct Command {
    std::string label;
    std::function<bool()> run;
  };
  void Build();
  void Queue(std::string label, std::function<bool()> run);
  // Whether the event's point is on the page as last drawn, or ImGui wants the mouse.
  bool Over(const SDL_Event& e) const;

  engine::Engine& engine_;
  bool initialised_ = false;
  bool visible_ = false;
  char amount_[32] = "1000";
  int equipmentId_ = 0;
  int equipmentCount_ = 10;
  std::vector<Command> pending_;
  std::string lastResult_;
  PageRect rect_;
  PageMouseRule mouse_;
};

}  // namespace frontend

#pragma once
// An extra game mode's controller (Boss Hunt, Rescue Citizens) as the battle controller drives it.
//
// Contract:
// - Init runs once, when the battle controller is created (or when the controller is handed to
//   an already created one).
// - InitBattle(level) starts the mode's own level sequence; the normal battle has already been
//   stopped and reset. The mode hands back by resetting itself and calling
//   GameController::InitBattle().
// - While the mode runs, every AgentDeadEvent goes to OnAgentDead instead of the normal count.
class AgentDeadEvent;

class IGameController {
 public:
  virtual ~IGameController() = default;
  virtual void Init() = 0;
  virtual void InitBattle(int level) = 0;
  virtual void OnAgentDead(AgentDeadEvent& e) = 0;
};

#pragma once
// What follows the win screen, one step after another: the leaderboard, the rating request, then
// the next level. Each step runs the next one when it is done.
//
// The leaderboard and the rating request are not in the game yet: their steps go straight on.
#include <functional>
#include <memory>

class ChainActionBase {
 public:
  virtual ~ChainActionBase() = default;
  std::shared_ptr<ChainActionBase> nextAction;

  virtual void Execute() { ExecuteNext(); }

 protected:
  void ExecuteNext() {
    if (nextAction) nextAction->Execute();
  }
};

class ShowLeaderboardAction : public ChainActionBase {
 public:
  void Execute() override;
};

class ShowRateGameAction : public ChainActionBase {
 public:
  void Execute() override;
};

class NextLevelAction : public ChainActionBase {
 public:
  explicit NextLevelAction(std::function<void()> action) : nextLevelAction(std::move(action)) {}
  std::function<void()> nextLevelAction;
  void Execute() override;
};

// Leaderboard -> rating -> next level; returns the first step.
std::shared_ptr<ChainActionBase> BuildWinChain(std::function<void()> nextLevel);

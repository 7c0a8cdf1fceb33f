/*
 * Links the steps after a win through nextAction, so that running the first one passes control
 * down to the next-level callback.
 */
#include "ui/screens/results/win_chain_actions.h"

void ShowLeaderboardAction::Execute() { ExecuteNext(); }

void ShowRateGameAction::Execute() { ExecuteNext(); }

void NextLevelAction::Execute() {
  if (nextLevelAction) nextLevelAction();
  ExecuteNext();
}

std::shared_ptr<ChainActionBase> BuildWinChain(std::function<void()> nextLevel) {
  auto leaderboard = std::make_shared<ShowLeaderboardAction>();
  auto rate = std::make_shared<ShowRateGameAction>();
  leaderboard->nextAction = rate;
  rate->nextAction = std::make_shared<NextLevelAction>(std::move(nextLevel));
  // The first step keeps the others alive through nextAction.
  return leaderboard;
}

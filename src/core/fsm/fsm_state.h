#pragma once
// A state of a machine: actions run on entering, on leaving, every frame and every physics step,
// each list in order. With a custom update time the frame and physics actions run only once the
// time gathered since their last run exceeds it (the behaviour keeps that time).
// A missing (null) action is skipped with an error naming the state and its list.
#include <memory>
#include <string>
#include <vector>

#include "core/fsm/fsm_action.h"

namespace Kestrel::FSM {

class FsmBehaviour;

class FsmState {
 public:
  using ActionList = std::vector<std::shared_ptr<FsmAction>>;

  explicit FsmState(std::string name) : name_(std::move(name)) {}
  FsmState(const FsmState&) = delete;
  FsmState& operator=(const FsmState&) = delete;

  const std::string& Name() const { return name_; }
  bool UseCustomUpdateTime() const { return useCustomUpdateTime_; }
  void SetUseCustomUpdateTime(bool use) { useCustomUpdateTime_ = use; }
  float CustomUpdateTime() const { return customUpdateTime_; }
  void SetCustomUpdateTime(float seconds) { customUpdateTime_ = seconds; }

  ActionList& EnterActions() { return enterActions_; }
  ActionList& ExitActions() { return exitActions_; }
  ActionList& FixUpdateActions() { return fixUpdateActions_; }
  ActionList& UpdateActions() { return updateActions_; }
  const ActionList& EnterActions() const { return enterActions_; }
  const ActionList& ExitActions() const { return exitActions_; }
  const ActionList& FixUpdateActions() const { return fixUpdateActions_; }
  const ActionList& UpdateActions() const { return updateActions_; }

  void Enter(FsmBehaviour& fsmBehaviour) const;
  void Exit(FsmBehaviour& fsmBehaviour) const;
  void OnUpdate(FsmBehaviour& fsmBehaviour, float dt) const;
  void OnFixUpdate(FsmBehaviour& fsmBehaviour, float dt) const;

 private:
  void Run(const ActionList& actions, const char* listName, FsmBehaviour& fsmBehaviour, float dt) const;

  std::string name_;
  bool useCustomUpdateTime_ = false;
  float customUpdateTime_ = 0;
  ActionList enterActions_;
  ActionList exitActions_;
  ActionList fixUpdateActions_;
  ActionList updateActions_;
};

}  // namespace Kestrel::FSM

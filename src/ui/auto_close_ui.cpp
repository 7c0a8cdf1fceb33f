#include "ui/auto_close_ui.h"

#include "core/process/count_down_process_pause.h"
#include "core/process/process_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "ui/kit/show_hide.h"
#include "ui/ui_game_hooks.h"

using Kestrel::Core::Runtime::CountDownProcessPause;
using Kestrel::Core::Runtime::ProcessState;

Kestrel::UI::IShowHide* AutoCloseUI::BaseUIComponent() const {
  if (engine::Component* c = baseUIComponent_.Get()) return dynamic_cast<Kestrel::UI::IShowHide*>(c);
  return GetGameObject().GetComponent<Kestrel::UI::IShowHide>();
}

void AutoCloseUI::SetBaseUIComponent(engine::Component* panel) {
  if (panel && !dynamic_cast<Kestrel::UI::IShowHide*>(panel)) {
    engine::Log::Error("AutoCloseUI: " + panel->GetGameObject().Name() + " is not a panel");
    return;
  }
  baseUIComponent_.Reset(panel);
}

bool AutoCloseUI::IsRunning() const {
  return process_ && (process_->State() == ProcessState::STARTED || process_->State() == ProcessState::TERMINATED);
}

void AutoCloseUI::StartAutoClose(float delayAutoClose, std::function<void(int)> onTimeUpdate,
                                 std::function<void()> onTerminate) {
  Kestrel::Core::Runtime::ProcessManager* runner = UIGameHooks::Current().ProcessRunner();
  if (!runner) {
    engine::Log::Error("AutoCloseUI: there is no process runner to count down on");
    return;
  }
  if (IsRunning()) {
    // The old run ends now, without closing the panel the new run is about to time.
    process_->Cancel();
    process_.reset();
    if (auto previous = std::move(onTerminate_)) previous();
  }
  if (delayAutoClose == USE_DEFAULT_DELAY) delayAutoClose = delayAutoClose_;
  onTimeUpdate_ = std::move(onTimeUpdate);
  onTerminate_ = std::move(onTerminate);

  // A fresh process per run: the previous one may still sit in the runner's list until its
  // next pass, and a process must not be in that list twice.
  auto run = std::make_shared<CountDownProcessPause>(static_cast<int>(delayAutoClose), 0);
  const CountDownProcessPause* key = run.get();
  engine::Handle<AutoCloseUI> self(this);
  run->AddTimeUpdateCallback([self, key](int secondsLeft) {
    if (AutoCloseUI* s = self.Get()) s->OnTimeUpdate(key, secondsLeft);
  });
  run->AddTerminateCallback([self, key] {
    if (AutoCloseUI* s = self.Get()) s->OnCountDownEnded(key);
  });
  process_ = run;
  runner->LaunchProcess(std::move(run));
}

void AutoCloseUI::OnTimeUpdate(const CountDownProcessPause* run, int secondsLeft) {
  // The runner updates an ended countdown once more, reporting a value below the end.
  if (run != process_.get() || secondsLeft < 0) return;
  if (onTimeUpdate_) onTimeUpdate_(secondsLeft);
  if (run != process_.get()) return;  // the callback started another run
  const Kestrel::UI::IShowHide* panel = BaseUIComponent();
  if ((!panel || !panel->IsVisible()) && process_->State() == ProcessState::STARTED) process_->Terminate();
}

void AutoCloseUI::OnCountDownEnded(const CountDownProcessPause* run) {
  if (run != process_.get()) return;
  process_.reset();
  onTimeUpdate_ = nullptr;
  if (auto terminate = std::move(onTerminate_)) terminate();
  if (process_) return;  // the callback started a new run, which now times the panel
  if (Kestrel::UI::IShowHide* panel = BaseUIComponent()) panel->Hide();
}

void AutoCloseUI::DisposeProcessAutoClose() {
  if (process_ && process_->State() == ProcessState::STARTED) process_->Terminate();
}

void AutoCloseUI::OnDestroy() {
  if (process_) process_->Cancel();
  process_.reset();
}

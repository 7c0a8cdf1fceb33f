/*
 * Drives a notification dot that is set directly or follows other points. ChangeThisStatusNoti
 * sets the dot and, in the network, broadcasts the status under this point's type. Points that
 * list that type record it per sender and light up while any recorded sender is active. They do
 * not broadcast in turn, so a change travels one step.
 */
#include "ui/noti/noti_neural_point.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "engine/game_object.h"

using Kestrel::Core::Runtime::EventManager;

NotiNeuralPoint::NotiNeuralPoint(Settings settings)
    : idThisPoint_(settings.idThisPoint),
      notiListenersOfThisNoti_(std::move(settings.notiListenersOfThisNoti)),
      thisNotiType_(std::move(settings.thisNotiType)),
      thisNoti_(settings.thisNoti),
      isInNetwork_(settings.isInNetwork) {}

void NotiNeuralPoint::Awake() {
  ShowDot(false);
  if (isInNetwork_) EventManager::Instance().AddListener(this, &NotiNeuralPoint::OnNotiStatusChange);
  totalNotis_.insert(notiListenersOfThisNoti_.begin(), notiListenersOfThisNoti_.end());
  weakupComplely_ = true;
  // A status asked for before Awake is applied now; earlier, Awake's own ShowDot(false) would have
  // wiped it out.
  if (weakupActionPending_) {
    const bool status = *weakupActionPending_;
    weakupActionPending_.reset();
    Apply(status);
  }
}

void NotiNeuralPoint::OnDestroy() {
  if (isInNetwork_) EventManager::Instance().RemoveListener(this, &NotiNeuralPoint::OnNotiStatusChange);
}

void NotiNeuralPoint::ShowDot(bool show) {
  if (engine::GameObject* dot = thisNoti_.Get()) dot->SetActive(show);
}

void NotiNeuralPoint::ChangeThisStatusNoti(bool status) {
  if (!weakupComplely_) {
    // Only the latest early request is kept: true followed by false leaves the dot off.
    weakupActionPending_ = status;
    return;
  }
  Apply(status);
}

void NotiNeuralPoint::Apply(bool status) {
  showNoti_ = status;
  ShowDot(status);
  if (!isInNetwork_) return;
  notiStatusChangeEvent_.idPoint = idThisPoint_;
  notiStatusChangeEvent_.startPoint = thisNotiType_;
  notiStatusChangeEvent_.statusNoti = status;
  notiStatusChangeEvent_.Trigger();
}

void NotiNeuralPoint::OnNotiStatusChange(NotiStatusChangeEvent& e) {
  if (!totalNotis_.contains(e.startPoint)) return;
  std::vector<IdPointStatus>& entries = currentNotis_[e.startPoint];
  // One entry per sender, updated in place, so repeated events do not pile up.
  auto it = std::find_if(entries.begin(), entries.end(), [&e](const IdPointStatus& s) { return s.idPoint == e.idPoint; });
  if (it != entries.end()) {
    it->isActive = e.statusNoti;
  } else {
    entries.push_back({e.idPoint, e.statusNoti});
  }
  // If points 1 and 2 are both active and 1 turns off, the dot stays lit until 2 does too.
  showNoti_ = std::any_of(currentNotis_.begin(), currentNotis_.end(), [](const auto& kv) {
    return std::any_of(kv.second.begin(), kv.second.end(), [](const IdPointStatus& s) { return s.isActive; });
  });
  ShowDot(showNoti_);
}

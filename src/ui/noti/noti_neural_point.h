#pragma once
// One red dot. A leaf dot is switched by its screen (ChangeThisStatusNoti) and, in the network,
// tells the others with a NotiStatusChangeEvent carrying its id and type. An aggregating dot
// listens for the types in its list and shows while any dot it has heard of is active; it keeps
// what it heard for its lifetime.
//
// A dot starts hidden. A change asked before the dot has woken (its object still inactive) waits
// for the wake; only the last such request counts. Settings are fixed when the dot is created.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/noti/noti_status_change_event.h"

namespace engine {
class GameObject;
}

struct IdPointStatus {
  int idPoint = 0;
  bool isActive = false;
};

struct NotiNeuralPointSettings {
  int idThisPoint = 0;
  std::string thisNotiType;
  std::vector<std::string> notiListenersOfThisNoti;  // the types it aggregates
  bool isInNetwork = true;
  engine::GameObject* thisNoti = nullptr;  // the dot image shown and hidden
};

class NotiNeuralPoint : public engine::Component {
 public:
  using Settings = NotiNeuralPointSettings;

  explicit NotiNeuralPoint(Settings settings = {});

  void ChangeThisStatusNoti(bool status);
  void OnNotiStatusChange(NotiStatusChangeEvent& e);

  bool ShowNoti() const { return showNoti_; }
  int IdThisPoint() const { return idThisPoint_; }
  const std::string& ThisNotiType() const { return thisNotiType_; }
  bool IsInNetwork() const { return isInNetwork_; }
  bool IsAwake() const { return weakupComplely_; }
  const std::set<std::string>& TotalNotis() const { return totalNotis_; }
  const std::map<std::string, std::vector<IdPointStatus>>& CurrentNotis() const { return currentNotis_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply(bool status);
  void ShowDot(bool show);

  bool showNoti_ = false;
  int idThisPoint_;
  std::vector<std::string> notiListenersOfThisNoti_;
  std::set<std::string> totalNotis_;
  std::map<std::string, std::vector<IdPointStatus>> currentNotis_;
  std::string thisNotiType_;
  engine::Handle<engine::GameObject> thisNoti_;
  bool isInNetwork_;
  NotiStatusChangeEvent notiStatusChangeEvent_;
  bool weakupComplely_ = false;
  std::optional<bool> weakupActionPending_;
};

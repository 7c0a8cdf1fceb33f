#pragma once
// The gameplay scene's owner of the gameplay managers: created with the scene, gone with it.
//
// InitServices creates the managers in one fixed order (InitOrder), and a manager's Init may use
// the managers created before it, never those after it. On its first frame it tells the
// GameManager that gameplay has begun (from then on pause and quit save the profiles).
//
// The shop's purchase check (CheckCanPurchase) joins with the ShopProfile it reads.
#include <functional>
#include <span>
#include <string_view>

#include "core/events/singleton.h"

class ServiceManager : public Kestrel::Core::Runtime::SerializedSingleton<ServiceManager> {
 public:
  struct InitStep {
    std::string_view name;
    std::function<void(ServiceManager&)> run;
  };

  // The creation order, which the gameplay managers' tasks fill in.
  static std::span<const InitStep> InitOrder();

  void Init() override;
  void InitServices();
  void Start() override;
};

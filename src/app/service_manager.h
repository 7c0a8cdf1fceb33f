#pragma once
// The gameplay scene's owner of the gameplay managers: created with the scene, gone with it.
//
// InitServices creates the managers in one fixed order (InitOrder), and a manager's Init may use
// the managers created before it, never those after it. On its first frame it tells the
// GameManager that gameplay has begun (from then on pause and quit save the profiles).
//
// The managers live in libraries above this one, so the assembly root hands the steps in, once
// per engine (SetInitSteps), from its table of the creation order; an engine without steps
// creates nothing.
//
// The shop's purchase check (CheckCanPurchase) joins with the ShopProfile it reads.
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/events/singleton.h"

namespace engine {
class Engine;
}

class ServiceManager : public Kestrel::Core::Runtime::SerializedSingleton<ServiceManager> {
 public:
  struct InitStep {
    std::string_view name;
    std::function<void(ServiceManager&)> run;
  };

  // The steps of this engine's gameplay scenes, replacing any given before.
  static void SetInitSteps(engine::Engine& eng, std::vector<InitStep> steps);
  // The creation order of the current engine.
  static std::span<const InitStep> InitOrder();

  void Init() override;
  void InitServices();
  void Start() override;
};

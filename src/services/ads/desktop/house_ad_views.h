#pragma once
// What the player sees of the house-ad network: a canvas above every screen of the game (kept
// across scene loads) with a full-screen panel that blocks input behind it, a banner strip and a
// medium rectangle, all showing the game's own cards (a tip with one of our icons). The views hold
// no rules: the network tells them what to show and hears the buttons through Actions.
//
// Names a tester's script or a test can press: HouseAdClose (the X), HouseAdSkip,
// HouseAdSkipConfirmClose ("Close"), HouseAdSkipConfirmResume ("Keep watching"); texts:
// HouseAdCountdown, HouseAdTitle, HouseAdBody; panels: HouseAdFullScreen, HouseAdSkipConfirm,
// HouseAdBanner, HouseAdMRec.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "services/ads/i_mediation_network.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Kestrel::Ads {

struct HouseAdCard {
  std::string sprite;
  std::string title;
  std::string body;
};

// The cards the house network rotates through.
const std::vector<HouseAdCard>& HouseAdCards();

enum class HouseFullScreenKind { Interstitial, Rewarded, AppOpen };

// One frame's state of the full-screen panel.
struct HouseFullScreenState {
  std::string countdown;  // "Close in 4", "Reward in 12 s", "Reward granted"
  float progress = 0;     // the rewarded bar, 0 to 1
  bool closeVisible = false;
  bool skipVisible = false;
  bool confirmVisible = false;
};

class HouseAdViews {
 public:
  static constexpr int CANVAS_SORTING_ORDER = 100;
  static constexpr float BANNER_WIDTH = 1080.f;
  static constexpr float BANNER_HEIGHT = 180.f;
  static constexpr float MREC_WIDTH = 600.f;
  static constexpr float MREC_HEIGHT = 500.f;
  static constexpr std::string_view SKIP_QUESTION = "Close and lose the reward?";

  struct Actions {
    std::function<void()> close;
    std::function<void()> skip;
    std::function<void()> confirmClose;
    std::function<void()> confirmResume;
  };

  HouseAdViews(engine::Engine& eng, Actions actions);
  ~HouseAdViews();
  HouseAdViews(const HouseAdViews&) = delete;
  HouseAdViews& operator=(const HouseAdViews&) = delete;

  void ShowFullScreen(HouseFullScreenKind kind, const HouseAdCard& card);
  void UpdateFullScreen(const HouseFullScreenState& state);
  void HideFullScreen();
  bool FullScreenShown() const;

  void SetBanner(bool visible, AdViewPosition position, std::array<float, 4> color, const HouseAdCard& card);
  void SetMRec(bool visible, AdViewPosition position, const HouseAdCard& card);

 private:
  engine::GameObject& Canvas();
  void BuildFullScreen();

  engine::Engine& eng_;
  Actions actions_;
  engine::Handle<engine::GameObject> canvas_;
  engine::Handle<engine::GameObject> fullScreen_;
  engine::Handle<engine::GameObject> banner_;
  engine::Handle<engine::GameObject> mRec_;
  // Parts of the full-screen panel.
  engine::Handle<engine::Text> label_, title_, body_, countdown_;
  engine::Handle<engine::Image> icon_, barFill_;
  engine::Handle<engine::GameObject> bar_, close_, skip_, confirm_;
};

}  // namespace Kestrel::Ads

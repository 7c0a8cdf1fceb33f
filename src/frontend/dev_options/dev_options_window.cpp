/*
 * Runs a Dear ImGui page inside the game's own window and GL context. Events come in through
 * HandleEvent, which decides whether the page keeps them, and Render builds and draws the page
 * over the finished frame. A clicked button only puts a closure into pending_; RunPendingCommands
 * runs it later and leaves the outcome in lastResult_, which the next Render prints. Each Build
 * also stores where the page stands in rect_, which Over tests later mouse events against. Nothing
 * is drawn until Init has succeeded.
 */
#include "frontend/dev_options/dev_options_window.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <optional>
#include <utility>

#include "app/game_manager.h"
#include "battle/controller/game_controller.h"
#include "engine/big_integer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "ui/dev/dev_commands.h"

namespace frontend {

namespace {
// ImGui's shaders start with this version line, so it has to suit the OpenGL 3.3 core context the
// page draws in.
constexpr const char* GLSL_VERSION = "#version 330 core";

const char* StateName(GameState s) {
  switch (s) {
    case GameState::PreBattle: return "before the battle";
    case GameState::Battle: return "in battle";
    case GameState::GameOver: return "result screen";
  }
  return "?";
}
}  // namespace

DevOptionsWindow::~DevOptionsWindow() { Shutdown(); }

// Starts the context, then the SDL backend, then the OpenGL backend. A failing step undoes the
// earlier ones in reverse and leaves initialised_ false, so Render and Shutdown then do nothing.
bool DevOptionsWindow::Init(SDL_Window* window, SDL_GLContext context) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Nothing of the page is remembered on disk (no imgui.ini beside wherever the game started).
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, context)) {
    engine_.GetLog().Write(engine::LogLevel::Error, DevCommands::LOG, "the developer options page cannot use the window");
    ImGui::DestroyContext();
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init(GLSL_VERSION)) {
    engine_.GetLog().Write(engine::LogLevel::Error, DevCommands::LOG, "the developer options page cannot draw with OpenGL");
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  initialised_ = true;
  return true;
}

// Needs the GL context still current, because the OpenGL backend frees its objects here. Both
// backends go before the ImGui context that holds their state. The flag makes a second call, such
// as the destructor's after an explicit one, harmless.
void DevOptionsWindow::Shutdown() {
  if (!initialised_) return;
  initialised_ = false;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOptionsWindow::HandleEvent(const SDL_Event& e, bool gamePressed) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == TOGGLE_KEY) {
    // Holding the key down sends repeats; they are kept from the game but do not flip the page
    // again.
    if (!e.key.repeat) Toggle();
    return true;
  }
  if (!initialised_ || !visible_) return false;
  // ImGui is told even about events the game will own, so its idea of the pointer, buttons and
  // keys stays current.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
      return mouse_.Takes(e, Over(e), gamePressed);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      // Keys stay with the page only while ImGui wants them, for example while the Amount field is
      // being edited.
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void DevOptionsWindow::Toggle() {
  visible_ = !visible_;
  if (!visible_) {
    // Closing drops the held press and the old rectangle. Otherwise a page reopened but not yet
    // drawn would catch clicks at its former place.
    mouse_.Reset();
    rect_ = {};
  }
}

bool DevOptionsWindow::Over(const SDL_Event& e) const {
  // ImGui's own flag comes first; the rectangle then catches a pointer that arrived since the last
  // frame. A page at x 10 and 340 wide covers x from 10 to 349, and 350 is already outside.
  if (ImGui::GetIO().WantCaptureMouse) return true;
  int x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      x = e.button.x;
      y = e.button.y;
      break;
    case SDL_MOUSEMOTION:
      x = e.motion.x;
      y = e.motion.y;
      break;
    default:
      // The wheel has no position: the pointer is where the mouse last moved.
      SDL_GetMouseState(&x, &y);
      break;
  }
  return rect_.Contains(static_cast<float>(x), static_cast<float>(y));
}

void DevOptionsWindow::Render() {
  if (!initialised_ || !visible_) return;
  // The order is fixed: both backends begin their frame before ImGui::NewFrame, widgets exist only
  // between that and ImGui::Render, and the draw data is ready only after it.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  Build();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The closure runs after Build has returned, so it must hold copies of Build's locals, not
// references to them.
void DevOptionsWindow::Queue(std::string label, std::function<bool()> run) {
  pending_.push_back({std::move(label), std::move(run)});
}

void DevOptionsWindow::RunPendingCommands() {
  // The list is moved out first, so a command that queued another would not disturb this loop; the
  // new one would wait for the next call. When several run, lastResult_ keeps only the last
  // outcome.
  std::vector<Command> commands = std::move(pending_);
  pending_.clear();
  for (Command& c : commands) {
    const bool ok = c.run();
    lastResult_ = c.label + (ok ? ": done" : ": refused (see the log)");
  }
}

void DevOptionsWindow::Build() {
  // Position and size are only starting values, so a page the tester moves stays there during the
  // run. Height 0 lets ImGui fit the content.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(340, 0), ImGuiCond_FirstUseEver);
  // Begin clears this copy when the title bar's close button is clicked; the code below then does
  // the same clean-up as Toggle.
  bool open = visible_;
  const bool expanded = ImGui::Begin("Developer options (F12)", &open);
  // Where the page is, collapsed to its title bar or not, for the next frame's clicks.
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  rect_ = open ? PageRect{pos.x, pos.y, size.x, size.y} : PageRect{};
  if (!open) mouse_.Reset();
  visible_ = open;
  if (!expanded) {
    // ImGui requires End for each Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    return;
  }

  // Either pointer can be null before the game is up, and the page must still draw then.
  GameManager* gm = GameManager::ExistingInstance();
  PlayerProfile* profile = gm ? gm->GetProfile<PlayerProfile>().get() : nullptr;
  if (ImGui::CollapsingHeader("Currencies", ImGuiTreeNodeFlags_DefaultOpen)) {
    if (profile) {
      ImGui::Text("Gold %s  Diamonds %s  Tickets %s", profile->currentGold.ToString().c_str(),
                  profile->currentDiamond.ToString().c_str(), profile->trainTicket.ToString().c_str());
    } else {
      ImGui::TextUnformatted("No player profile yet");
    }
    ImGui::InputText("Amount", amount_, sizeof amount_, ImGuiInputTextFlags_CharsDecimal);
    // Parsed afresh each frame. The decimal filter also lets signs and a point through, so parsing
    // can still fail, and that is reported only on a click.
    const std::optional<engine::BigInteger> amount = engine::BigInteger::TryParse(amount_);
    auto add = [&](const char* label, bool (*command)(const engine::BigInteger&)) {
      if (!ImGui::Button(label)) return;
      if (!amount) {
        lastResult_ = std::string(label) + ": the amount is not a whole number";
        return;
      }
      // Copied into the closure, so editing the field after the click does not change the queued
      // amount.
      const engine::BigInteger value = *amount;
      Queue(label, [command, value] { return command(value); });
    };
    add("Add gold", &DevCommands::AddGold);
    ImGui::SameLine();
    add("Add diamonds", &DevCommands::AddDiamonds);
    ImGui::SameLine();
    add("Add train tickets", &DevCommands::AddTrainTickets);
  }

  if (ImGui::CollapsingHeader("Equipment", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::InputInt("Id", &equipmentId_);
    ImGui::InputInt("Count", &equipmentCount_);
    // One Id serves weapons, pets and train heads, and one Count serves shards and ads. The
    // closures capture these copies, the numbers shown at the click.
    const int id = equipmentId_;
    const int count = equipmentCount_;
    if (ImGui::Button("Weapon shards")) {
      Queue("Grant weapon shards", [id, count] { return DevCommands::GrantWeaponShards(id, count); });
    }
    ImGui::SameLine();
    if (ImGui::Button("Pet shards")) {
      Queue("Grant pet shards", [id, count] { return DevCommands::GrantPetShards(id, count); });
    }
    if (ImGui::Button("Unlock train head")) {
      Queue("Unlock train head", [id] { return DevCommands::UnlockTrainHead(id); });
    }
    ImGui::SameLine();
    if (ImGui::Button("Watched ads")) Queue("Add watched ads", [count] { return DevCommands::AddWatchedAds(count); });
  }

  if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) {
    if (GameController* c = GameController::ExistingInstance()) {
      ImGui::Text("Level %s, %s, %d kills", c->LevelLabel().c_str(), StateName(c->state), c->killZombieCount);
    } else {
      ImGui::TextUnformatted("No battle yet");
    }
    if (ImGui::Button("Win")) Queue("Win level", [] { return DevCommands::WinLevel(); });
    ImGui::SameLine();
    if (ImGui::Button("Lose")) Queue("Lose level", [] { return DevCommands::LoseLevel(); });
    ImGui::SameLine();
    if (ImGui::Button("Skip")) Queue("Skip level", [] { return DevCommands::SkipLevel(); });
  }

  if (ImGui::CollapsingHeader("Ads", ImGuiTreeNodeFlags_DefaultOpen)) {
    // Read back each frame, so the box shows the real setting and not a remembered click; a change
    // shows once its queued command has run.
    bool simulate = DevCommands::SimulatingAds(engine_);
    if (ImGui::Checkbox("Grant rewarded videos at once", &simulate)) {
      engine::Engine* eng = &engine_;
      Queue(simulate ? "Simulate ads" : "Stop simulating ads", [eng, simulate] {
        DevCommands::SetSimulateAds(*eng, simulate);
        return true;
      });
    }
  }

  if (!lastResult_.empty()) {
    ImGui::Separator();
    ImGui::TextUnformatted(lastResult_.c_str());
  }
  ImGui::End();
}

}  // namespace frontend

/*
 * Opens an SDL window with an OpenGL 3.3 context, runs the engine in it until something ends the
 * run, and reports the result. RunWindowed makes a Session, whose Run calls Open, loops, and
 * leaves the clean-up to the destructor through Close. Each pass waits for the pacer, handles
 * events, runs the testers' commands and steps the engine, which calls back into Draw through a
 * render hook before the buffers are swapped. Failures travel in WindowRunResult as a status and
 * an error text.
 */
#include "frontend/window_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/model_asset.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"
#include "frontend/dev_options/dev_options_window.h"
#include "frontend/font_set.h"
#include "frontend/frame_capture.h"
#include "frontend/gl.h"
#include "frontend/mouse_input.h"
#include "frontend/screenshot.h"
#include "frontend/sprite_atlas.h"
#include "frontend/ui_renderer.h"
#include "frontend/world_renderer.h"

namespace frontend {

namespace {
constexpr std::string_view CATEGORY = "window";
// Icons are drawn at up to ~200 canvas units on a 1080-wide layout: twice the SVG size keeps them
// crisp on large windows, mipmaps keep them clean on small ones.
constexpr float ART_SCALE = 2.f;

// A variable set to an empty string counts as not set.
bool NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Reads the names that <sprite=N> refers to by position. One bad entry rejects the whole list,
// because skipping it would shift each later name to the wrong number. Every failure is logged and
// gives an empty list.
std::vector<std::string> LoadTextSprites(const std::filesystem::path& file, engine::Log& log) {
  std::ifstream in(file);
  if (!in) {
    log.Write(engine::LogLevel::Error, "art", file.string() + ": cannot be read");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions switched off, broken JSON comes back as a discarded value, which the test
  // below treats like a missing list.
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  std::vector<std::string> names;
  const auto list = doc.is_object() ? doc.find("sprites") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
    log.Write(engine::LogLevel::Error, "art", file.string() + ": $.sprites: expected a list of sprite names");
    return {};
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!(*list)[i].is_string()) {
      log.Write(engine::LogLevel::Error, "art", file.string() + ": $.sprites[" + std::to_string(i) + "]: expected a sprite name");
      return {};
    }
    names.push_back((*list)[i].get<std::string>());
  }
  return names;
}

// Everything that lives with the GL context, torn down before it in reverse order.
struct Graphics {
  FontSet fonts;
  SpriteAtlas atlas;
  WorldRenderer world;
  // Holds references to the atlas and the fonts, so it is made after them and, being declared
  // last, destroyed before them.
  std::unique_ptr<UIRenderer> ui;
};

class Session {
 public:
  // Keeps references to all three arguments, so they must outlive the session.
  Session(engine::Engine& engine, const WindowOptions& options, const WindowHooks& hooks)
      : engine_(engine), options_(options), lifecycle_(hooks) {}
  ~Session() { Close(); }

  WindowRunResult Run();

 private:
  bool Open(WindowRunResult& r);
  void Close();
  void HandleEvent(const SDL_Event& e);
  void Draw();
  void SyncScreen();

  engine::Engine& engine_;
  const WindowOptions& options_;
  WindowLifecycle lifecycle_;
  bool sdl_ = false, ttf_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Graphics> gfx_;
  // Zero means no hook is registered.
  engine::Engine::HookId renderHook_ = 0;
  bool measurerSet_ = false;
  bool running_ = true;
  MouseInput mouse_;
  // Null when the page could not start, so each use checks it first.
  std::unique_ptr<DevOptionsWindow> dev_;
  int captureFailures_ = 0;
  // Size in real pixels, which on a HiDPI display is larger than the window size that mouse events
  // use.
  int drawableW_ = 0, drawableH_ = 0;
};

// Each step needs the ones before it. On failure it fills r.error and returns at once, leaving
// what was already made to Close, which checks each piece separately.
bool Session::Open(WindowRunResult& r) {
  engine::Log& log = engine_.GetLog();
  if (!DisplayAvailable()) {
    r.error = NO_DISPLAY_MESSAGE;
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    r.error = std::string(NO_DISPLAY_MESSAGE) + " (" + SDL_GetError() + ")";
    return false;
  }
  sdl_ = true;
  // SDL falls back to its invisible drivers when the display cannot be reached; a game nobody can
  // see is not a window run, unless someone asked for that driver by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy and driver "dummy" the run goes on; with the variable unset or
  // naming another driver it stops here.
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    r.error = std::string(NO_DISPLAY_MESSAGE) + " (the display named by DISPLAY/WAYLAND_DISPLAY cannot be reached)";
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    r.error = std::string("cannot open the game window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window_, WindowOptions::MIN_WIDTH, WindowOptions::MIN_HEIGHT);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    r.error = std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // A refused swap interval is worth a log line only when vsync was asked for; the run goes on
  // either way.
  if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync) {
    log.Write(engine::LogLevel::Info, CATEGORY, std::string("vsync is not available: ") + SDL_GetError());
  }
  log.Write(engine::LogLevel::Info, CATEGORY,
            std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video driver " + driver);

  if (TTF_Init() != 0) {
    r.error = std::string("cannot start the font renderer (") + TTF_GetError() + ")";
    return false;
  }
  ttf_ = true;
  gfx_ = std::make_unique<Graphics>();
  if (!gfx_->fonts.Load()) {
    r.error = "no usable font (see the log above)";
    return false;
  }
  engine::ModelLibrary models;
  const auto modelDir = options_.assetsDir / "models";
  // A positive result means model errors, and the window does not start with a partly loaded set.
  if (models.LoadFolder(modelDir, log) > 0) {
    r.error = "the models in " + modelDir.string() + " have errors (see the log above)";
    return false;
  }
  const auto artDir = options_.assetsDir / "art";
  if (!gfx_->atlas.Load(artDir, ART_SCALE)) {
    r.error = "the art in " + artDir.string() + " cannot be loaded (see the log above)";
    return false;
  }
  if (!gfx_->world.Init(models)) {
    r.error = "the world renderer cannot start (see the log above)";
    return false;
  }
  gfx_->ui = std::make_unique<UIRenderer>(gfx_->atlas, gfx_->fonts);
  if (!gfx_->ui->Init()) {
    r.error = "the UI renderer cannot start (see the log above)";
    return false;
  }
  // Unlike the steps above, a bad sprite list does not stop the start: it is logged and the list
  // stays empty.
  gfx_->ui->SetTextSprites(LoadTextSprites(artDir / "text_sprites.json", log));
  // The testers' page is a convenience: the game runs without it.
  dev_ = std::make_unique<DevOptionsWindow>(engine_);
  if (!dev_->Init(window_, context_)) dev_.reset();
  engine::UISystem::Of(engine_).SetTextMeasurer(std::make_unique<FontMeasurer>(gfx_->fonts));
  measurerSet_ = true;
  // Done before the hook is added, because Draw skips the frame while the drawable size is still
  // zero.
  SyncScreen();
  renderHook_ = engine_.AddFrameHook(engine::FramePhase::Render, [this] { Draw(); });
  log.Write(engine::LogLevel::Info, CATEGORY,
            std::to_string(models.Models().size()) + " models, " + std::to_string(gfx_->atlas.Count()) + " sprites");
  return true;
}

// Undoes Open backwards, and may run after a partial Open or twice, since each flag or pointer is
// cleared once handled. The hook goes first because it captures this session. The page and the
// graphics need the GL context, and the fonts must close before TTF_Quit.
void Session::Close() {
  if (renderHook_) engine_.RemoveFrameHook(renderHook_);
  renderHook_ = 0;
  // The measurer uses our fonts: hand the UI back its headless metrics before they close.
  if (measurerSet_) engine::UISystem::Of(engine_).SetTextMeasurer(nullptr);
  measurerSet_ = false;
  dev_.reset();
  gfx_.reset();
  if (ttf_) TTF_Quit();
  ttf_ = false;
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdl_) SDL_Quit();
  sdl_ = false;
}

// The engine's Screen gets window units, the same ones mouse events arrive in, while the renderers
// get pixels. A zero window size leaves the last Screen size in place.
void Session::SyncScreen() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) engine::Screen::Of(engine_).SetSize(w, h);
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
}

// Runs inside the engine's step as the render hook, and once more from Run for a late screenshot.
// The UI comes after the world so that it lies on top.
void Session::Draw() {
  if (!gfx_ || drawableW_ <= 0 || drawableH_ <= 0) return;
  gfx_->world.Render(engine_, drawableW_, drawableH_);
  gfx_->ui->Render(engine_, drawableW_, drawableH_);
  // The game's picture, without the testers' page over it.
  if (options_.capture && options_.capture->HasPending()) {
    // Failures add up over the whole run and turn into a failed status only at its end.
    captureFailures_ += options_.capture->WritePending(drawableW_, drawableH_);
  }
  if (dev_) dev_->Render();
}

void Session::HandleEvent(const SDL_Event& e) {
  // The page chooses first, and is told whether the game holds a press, so a drag begun in the
  // game is not cut off when it crosses the page.
  if (dev_ && dev_->HandleEvent(e, mouse_.Down())) return;
  if (mouse_.Handle(e, engine_)) return;
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          SyncScreen();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The release may never arrive once the window is gone from the screen, so the press
          // ends here without a click.
          mouse_.Cancel(engine_);
          if (lifecycle_.Minimised()) engine_.GetLog().Write(engine::LogLevel::Info, CATEGORY, "minimised: paused");
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          // These three events can come in any number and also while the window is still
          // iconified, so the real window flag is passed along to decide.
          if (lifecycle_.Restored((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0)) {
            engine_.GetLog().Write(engine::LogLevel::Info, CATEGORY, "restored: resumed");
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          mouse_.Cancel(engine_);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

WindowRunResult Session::Run() {
  WindowRunResult r;
  if (!Open(r)) {
    r.status = 1;
    return r;
  }
  engine::Log& log = engine_.GetLog();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 previous = SDL_GetPerformanceCounter();
  double elapsed = 0;
  // Starts true when no screenshot was asked for, which switches off both places that write one.
  bool shot = options_.screenshot.empty();
  FramePacer pacer(options_.maxFps);
  while (running_) {
    pacer.Wait();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // A quit event ends the run before another step, so no further frame is simulated.
    if (!running_) break;
    // Placed between events and the step, so commands change the game while no frame is in
    // progress. They run even while paused.
    if (dev_) dev_->RunPendingCommands();
    if (lifecycle_.Paused()) {
      // Nothing advances while minimised; the wait keeps the process idle.
      SDL_WaitEventTimeout(nullptr, 100);
      // Restarts the clock, so the time spent minimised reaches neither the next dt nor elapsed.
      previous = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - previous) / freq;
    previous = now;
    elapsed += dt;
    engine_.Step(static_cast<float>(dt));
    ++r.frames;
    if (options_.quitRequested && options_.quitRequested()) running_ = false;
    if (options_.seconds > 0 && elapsed >= options_.seconds) {
      // The frame just stepped is still in the back buffer. It has to be read before the swap,
      // after which the buffer's content is undefined.
      if (!shot) {
        shot = true;
        if (!WriteFramebufferPng(options_.screenshot, drawableW_, drawableH_)) {
          r.status = 1;
          r.error = "the screenshot " + options_.screenshot.string() + " cannot be written";
        }
      }
      running_ = false;
    }
    SDL_GL_SwapWindow(window_);
  }
  if (!shot) {
    // Closed before --seconds ran out (or none given): draw the world once more as it is now.
    Draw();
    if (!WriteFramebufferPng(options_.screenshot, drawableW_, drawableH_)) {
      r.status = 1;
      r.error = "the screenshot " + options_.screenshot.string() + " cannot be written";
    }
  }
  // An earlier error keeps its place; failed captures set the status only when nothing else did.
  if (captureFailures_ > 0 && r.status == 0) {
    r.status = 1;
    r.error = std::to_string(captureFailures_) + " screenshot(s) cannot be written (see the log above)";
  }
  r.seconds = elapsed;
  // Paused time is not in elapsed, so 120 frames over 2 s of play give 60 even if the window was
  // minimised in between. A run without elapsed time gives 0 instead of dividing by zero.
  r.framesPerSecond = elapsed > 0 ? static_cast<double>(r.frames) / elapsed : 0;
  const auto& stats = gfx_->world.LastStats();
  char line[256];
  std::snprintf(line, sizeof line,
                "rendered %lld frames in %.2f s: %.1f frames/s at %dx%d (%d model instances, %d world draw calls, "
                "%ld triangles, %d UI draw calls)",
                static_cast<long long>(r.frames), elapsed, r.framesPerSecond, drawableW_, drawableH_, stats.instances,
                stats.drawCalls, stats.triangles, gfx_->ui->LastDrawCalls());
  log.Write(engine::LogLevel::Info, CATEGORY, line);
  // Called while the window and the graphics still exist, as Close runs later. A failed Open
  // returns earlier, so the quit hook is not called then.
  lifecycle_.Quit();
  return r;
}
}  // namespace

// A limit of 50 gives a period of 0.02 s; zero or less gives period 0, which means no limit.
FramePacer::FramePacer(int maxFps) : period_(maxFps > 0 ? 1.0 / maxFps : 0) {}

// Returns how long to wait before the next frame and books the one after. Taking the time as an
// argument keeps the arithmetic apart from the real clock.
double FramePacer::Delay(double now) {
  if (period_ <= 0) return 0;
  // With period 0.02 and a frame due at 1.04, a call at 1.05 is late by less than a period: no
  // wait, and the next is due at 1.06, which catches up. A call at 1.10 would be too late, so the
  // schedule restarts there instead of rushing out the missed frames.
  if (next_ < 0 || now - next_ > period_) next_ = now;
  const double wait = next_ - now;
  next_ += period_;
  return wait > 0 ? wait : 0;
}

void FramePacer::Wait() {
  if (period_ <= 0) return;
  // The steady clock does not jump when the system time is changed, so a wait cannot suddenly
  // become very long.
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (const double wait = Delay(now); wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Tells only that a display is named, not that it answers; Open finds that out from the driver SDL
// picks.
bool DisplayAvailable() { return NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY"); }

WindowRunResult RunWindowed(engine::Engine& engine, const WindowOptions& options, const WindowHooks& hooks) {
  Session session(engine, options, hooks);
  // The result is complete before the session's destructor closes the window and SDL.
  return session.Run();
}

}  // namespace frontend

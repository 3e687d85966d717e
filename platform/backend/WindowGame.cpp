/*
 * Plays one scene in an SDL window, from checking the request to the exit code. Run starts video,
 * loads the scene into a World and then loops: input from the window, the script and the
 * autopilot, one world tick, sound, drawing, present. The recorder is told before and after each
 * tick and closed at the end. Setup runs in a strict order, since the renderer needs the window's
 * GL context and the scene needs its component classes and the screen size. A setup step that
 * fails prints its reason and ends Run.
 */
#include "platform/backend/WindowGame.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/Autopilot.h"
#include "app/Cli.h"
#include "app/DataDir.h"
#include "app/RecordingFrontEnd.h"
#include "app/ScenarioRunner.h"
#include "platform/backend/AudioMixer.h"
#include "platform/backend/EventPump.h"
#include "platform/backend/GameWindow.h"
#include "platform/backend/SceneCollector.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/Screenshot.h"
#include "platform/backend/ScriptReplay.h"
#include "platform/backend/UiPainter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsCommit.h"

namespace engine::backend {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Hands `code` back, so a caller can report and leave in a single return statement.
int Fail(const std::string& message, int code) {
  std::cerr << "marchline: " << message << "\n";
  return code;
}

/// Everything that draws one frame, made once the GL context is current.
struct Presenter {
  SceneCollector collector;
  SceneRenderer renderer;
  UiPainter painter;
  DrawList list;

  // The interface is painted after the scene and so lies over it. The size is read anew each
  // frame, which lets a resized window draw correctly at once.
  void Frame(World& world, GameWindow& window, const Button* pressed) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    collector.Collect(world, w, h, list);
    renderer.Draw(list, w, h);
    window.BeginInterface();
    painter.Paint(world, w, h, pressed);
    window.EndInterface();
  }
};
// An empty variable counts as unset, so DISPLAY="" is the same as no DISPLAY.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

/// Starts SDL's video on a real display. SDL would fall back on its offscreen driver; that
/// counts as no display unless SDL_VIDEODRIVER asked for it.
bool OpenVideo(std::string& why) {
  if (!Set("SDL_VIDEODRIVER")) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return false;
    }
    // Probing for Wayland on an X display only prints noise.
    if (!Set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    why = SDL_GetError();
    return false;
  }
  // SDL returns null when no video driver is running, and a std::string must not be built from
  // null.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!Set("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    // Run makes its SDL_Quit guard only after this function succeeds, so SDL has to be shut down
    // here. `driver` is a copy and outlives the shutdown.
    SDL_Quit();
    why = "only SDL's " + driver + " video driver is available";
    return false;
  }
  return true;
}

/// Feeds the autopilot's events to the game as `marchline run` does. They are made on the
/// 1080 x 1920 reference screen: the press point is scaled to the window, but a drag keeps
/// its length in pixels, since the joystick reads pixels (a scaled drag would walk slower).
class PilotFeed {
 public:
  // In a 540 x 960 window a press at (540, 1600) lands on (270, 800). A move to (640, 1600) then
  // gives (370, 800): the full 100 pixels from the press, not 50.
  void Apply(World& world, marchline::ScriptEvent e, int width, int height) {
    using Kind = marchline::ScriptEvent::Kind;
    if (e.kind == Kind::PointerDown) {
      pressRef_ = {e.x, e.y};
      press_ = {e.x * static_cast<float>(width) / 1080.0f,
                e.y * static_cast<float>(height) / 1920.0f};
    }
    // The press itself also passes through here, with offset zero, and so takes its scaled point.
    // Clicks and keys go on unchanged.
    if (e.kind != Kind::Click && e.kind != Kind::Key) {
      e.x = press_.x + (e.x - pressRef_.x);
      e.y = press_.y + (e.y - pressRef_.y);
    }
    marchline::ScenarioRunner::Apply(world, e);
  }

 private:
  // The last press in reference and in window coordinates, kept between calls because its moves
  // arrive as later events.
  Vector2 pressRef_, press_;
};
}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  char x = 0, rest = 0;
  // `rest` catches trailing text: "540x960" fills three fields and passes, "540x960p" fills four
  // and "540" only one, so both are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3) return false;
  return (x == 'x' || x == 'X') && width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

std::string WindowGame::SceneFile() const { return marchline::GameSceneFile(request_.scene); }

int WindowGame::Run() {
  WindowSettings settings;
  settings.fullscreen = request_.fullscreen;
  if (!request_.size.empty() && !ParseWindowSize(request_.size, settings.width, settings.height))
    return Fail("--size " + request_.size + ": expected WxH, e.g. 540x960",
                marchline::kExitBadInput);
  // The screenshot is taken on the last frame of a counted run; an endless run has no such frame.
  if (!request_.screenshot.empty() && request_.frames <= 0)
    return Fail("--screenshot needs --frames N", marchline::kExitBadInput);
  std::string why;
  if (!OpenVideo(why)) {
    if (request_.headlessFallback)
      return Fail("no display (" + why + "); playing headless with the autopilot",
                  marchline::kNoDisplay);
    return Fail(
        "no display (" + why + "); `marchline run --autoplay` plays headless with the autopilot",
        marchline::kExitBadInput);
  }
  // Declared before the window, the world and the mixer, so it is destroyed after them and SDL
  // shuts down last on every return below.
  struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
  } quit;
  std::string error;
  ScriptReplay replay;
  if (!replay.Load(request_.script, error)) return Fail(error, marchline::kExitBadInput);
  std::string scene = SceneFile();
  if (!std::filesystem::exists(scene))
    return Fail("no scene " + scene + "; give one with --scene F", marchline::kExitBadInput);

  marchline::RegisterAllComponents();
  // Seeded before the scene loads, so random numbers drawn during the load follow the seed too.
  Random::InitState(request_.seed);
  Application::SetHeadless(false);
  PlayerPrefs::Open(request_.dataDir.empty() ? marchline::DefaultDataDir() : request_.dataDir);
  marchline::FrontEndRecorder recorder;
  if (!recorder.OpenHashes(request_.hashes, error)) return Fail(error, marchline::kExitBadInput);
  if (!request_.record.empty()) recorder.UseFixedClock();

  auto window = GameWindow::Open(settings, error);
  if (!window) return Fail(error, marchline::kExitBadInput);
  int w = 0, h = 0;
  // The drawable size can differ from the requested one, for example in fullscreen. It is set
  // before the load, so components that read Screen while waking see the real size.
  window->DrawableSize(w, h);
  Screen::SetSize(w, h);

  World world;
  world.System<PlayerPrefsCommit>();
  if (!recorder.Begin(request_.record, scene, request_.seed, "", std::nullopt, error))
    return Fail(error, marchline::kExitBadInput);
  LoadResult loaded = SceneLoader::LoadFile(world, scene);
  if (!loaded.ok()) return Fail(loaded.error, marchline::kExitBadInput);
  // The scene number is ignored: whichever one the game asks for, this same file is loaded again.
  // The lambda keeps its own copy of the path, and a failed reload is logged without ending the
  // loop.
  world.SetSceneLoader([scene](World& wd, int) {
    LoadResult r = SceneLoader::LoadFile(wd, scene);
    if (!r.ok()) Log::Error("scene reload failed: {}", r.error);
  });

  Presenter presenter;
  if (!presenter.renderer.Init(error)) return Fail(error, marchline::kExitGameFailed);
  presenter.painter.LoadFont(kFont);
  AudioMixer mixer;
  mixer.Open();
  EventPump events;
  std::optional<marchline::Autopilot> pilot;
  PilotFeed pilotFeed;
  if (request_.autoplay) pilot.emplace(std::cout, kFrameSeconds);

  // With a frame count each tick lasts exactly 1/60 s however fast the machine is, so 600 frames
  // are 10 s of game time. Otherwise a tick lasts as long as really passed.
  const bool fixed = request_.frames > 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  // Counts finished frames only: closing the window during the pump of frame 11 leaves 10.
  long long played = 0;
  for (long long frame = 1; !fixed || frame <= request_.frames; ++frame) {
    if (!events.Pump(world, *window)) break;
    // Read after the pump, which may have handled a resize, and before the script and autopilot,
    // which place their input by this size. Both feed the world ahead of the tick, so it sees
    // their input in the same frame.
    window->DrawableSize(w, h);
    Screen::SetSize(w, h);
    replay.Apply(world, events.router(), frame, w, h);
    if (pilot && !pilot->finished())
      for (const auto& e : pilot->Decide(world, frame)) pilotFeed.Apply(world, e, w, h);
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = fixed ? kFrameSeconds : static_cast<double>(now - last) / ticksPerSecond;
    last = now;
    recorder.BeforeTick(world, static_cast<float>(dt));
    try {
      world.Tick(static_cast<float>(dt));
    } catch (const std::exception& e) {
      recorder.Finish(error);  // the frames before this one replay
      return Fail("the game failed at frame " + std::to_string(frame) + ": " + e.what(),
                  marchline::kExitGameFailed);
    }
    recorder.AfterFrame(world, frame);
    played = frame;
    mixer.Update(world);
    presenter.Frame(world, *window, events.router().pressed());
    // Must come before Present: after a buffer swap the back buffer's contents are undefined.
    if (fixed && frame == request_.frames && !request_.screenshot.empty() &&
        !WriteScreenshot(request_.screenshot, w, h, error))
      return Fail(error, marchline::kExitBadInput);
    window->Present();
    if (!fixed) {
      // Vsync usually waits already; where the driver has none, keep to 60 frames a second.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      // `now` was taken before the tick, so `spent` covers the tick, sound, drawing and Present.
      // With 10.2 ms spent, 6.47 ms remain and the cast cuts the delay to 6 ms.
      if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    }
  }
  if (pilot) pilot->PrintSummary(played);
  if (!recorder.Finish(error)) return Fail(error, marchline::kExitBadInput);
  return marchline::kExitOk;
}

}  // namespace engine::backend

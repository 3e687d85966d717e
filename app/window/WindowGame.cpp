/*
 * Runs a windowed game from checking the request to the exit code. Run opens the display, script,
 * recorder and window in turn, and then starts a session whose hooks feed the recorder. Each pass
 * of its loop steps the game, draws it with the options screen, applies changed settings, writes
 * the requested captures and presents the frame. The stored preferences supply the window's
 * opening settings, take up changes made during play and are saved again when the loop ends.
 */
#include "app/window/WindowGame.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Autopilot.h"
#include "app/Cli.h"
#include "app/DataDir.h"
#include "app/RecordingFrontEnd.h"
#include "app/Session.h"
#include "app/window/OptionsScreen.h"
#include "app/window/PlayLoop.h"
#include "app/window/WindowPrefs.h"
#include "platform/backend/AudioMixer.h"
#include "platform/backend/Display.h"
#include "platform/backend/EventPump.h"
#include "platform/backend/FramePresenter.h"
#include "platform/backend/GameWindow.h"
#include "platform/backend/ScreenView.h"
#include "platform/backend/Screenshot.h"
#include "platform/backend/UiFrame.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PointerDispatcher.h"

namespace marchline {

using namespace engine;
using namespace engine::backend;

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int Fail(const std::string& message, int code) {
  std::cerr << "marchline: " << message << "\n";
  return code;
}

/// Where the game's screen lies in `window`, in window points.
ScreenView PointView(const GameWindow& window) {
  int w = 0, h = 0;
  window.Size(w, h);
  return ScreenView::Fit(w, h);
}

}  // namespace

namespace {
bool WriteLayout(const std::string& file, const UiFrame& frame, std::string& error) {
  std::ofstream out(file);
  out << LayoutJson(frame) << "\n";
  // Flushing before the test catches a file that did not open as well as a write that failed,
  // since both leave the stream in a failed state.
  if (out.flush()) return true;
  error = "cannot write the layout " + file;
  return false;
}
}  // namespace

// The fourth conversion exists to catch trailing text: "540x960" converts three items and passes
// on to the range check, "540x960p" converts four and is refused, and "540" converts only one. On
// failure the outputs may already be overwritten, so a caller must not go on with them.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3) return false;
  return (x == 'x' || x == 'X') && width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

std::string WindowGame::SceneFile() const { return GameSceneFile(request_.scene); }

WindowPrefs WindowGame::LoadPrefs(WindowSettings& settings) const {
  std::string warning;
  WindowPrefs prefs = WindowPrefs::Load(DataDir(), warning);
  if (!warning.empty()) Log::Warn("{}", warning);
  // --size and --fullscreen choose for this start; else the window is as it was left.
  settings.width = prefs.width;
  settings.height = prefs.height;
  // A given size means a windowed start even when full screen was stored, but an explicit full
  // screen request wins over both.
  settings.fullscreen = request_.fullscreen || (request_.size.empty() && prefs.fullscreen);
  settings.vsync = prefs.vsync;
  return prefs;
}

std::string WindowGame::DataDir() const {
  return request_.dataDir.empty() ? DefaultDataDir() : request_.dataDir;
}

void WindowGame::StorePrefs(const WindowPrefs& prefs) const {
  std::string error;
  if (!prefs.Save(DataDir(), error)) Log::Warn("window settings not stored: {}", error);
}

int WindowGame::Run() {
  WindowSettings settings;
  WindowPrefs prefs = LoadPrefs(settings);
  // This must follow LoadPrefs, which fills in the stored size that the requested one replaces
  // here.
  if (!request_.size.empty() && !ParseWindowSize(request_.size, settings.width, settings.height))
    return Fail("--size " + request_.size + ": expected WxH, e.g. 540x960", kExitBadInput);
  // Captures are taken on the last of a fixed number of frames, so without a frame count there
  // would be no frame to take them on.
  if (!request_.screenshot.empty() && request_.frames <= 0)
    return Fail("--screenshot needs --frames N", kExitBadInput);
  if (!request_.layout.empty() && request_.frames <= 0)
    return Fail("--layout needs --frames N", kExitBadInput);
  std::string why;
  auto display = Display::Open(why);
  if (!display) {
    // Nothing is played headless here: the distinct exit code only reports the case to the caller.
    if (request_.headlessFallback)
      return Fail("no display (" + why + "); playing headless with the autopilot", kNoDisplay);
    return Fail(
        "no display (" + why + "); `marchline run --autoplay` plays headless with the autopilot",
        kExitBadInput);
  }
  std::string error;
  Script script;
  if (!request_.script.empty()) {
    auto loaded = Script::Load(request_.script, error);
    if (!loaded) return Fail(error, kExitBadInput);
    script = std::move(*loaded);
    for (const ScriptEvent& e : script.events)
      if (e.kind == ScriptEvent::Kind::Dump) {
        // One warning covers the whole script, however many dumps it holds, hence the break.
        Log::Warn("script: dumps are written by `marchline run`; skipped in the window");
        break;
      }
  }
  std::string scene = SceneFile();
  if (!std::filesystem::exists(scene))
    return Fail("no scene " + scene + "; give one with --scene F", kExitBadInput);
  FrontEndRecorder recorder;
  if (!recorder.OpenHashes(request_.hashes, error)) return Fail(error, kExitBadInput);
  auto window = GameWindow::Open(settings, error);
  if (!window) return Fail(error, kExitBadInput);
  // The preference follows the mode the window really has, which can differ from the one asked
  // for.
  prefs.fullscreen = window->fullscreen();

  SessionOptions so;
  so.scene = scene;
  so.seed = request_.seed;
  so.headless = false;
  so.dataDir = request_.dataDir;
  // The game's screen is the same at every window size; only the drawing is scaled.
  so.screenWidth = kLogicalWidth;
  so.screenHeight = kLogicalHeight;
  // With --frames every clock moves by the fixed frame time, as in `marchline run`; else the
  // system clock, read again by a replay only if a recording fixes it from now on.
  const bool fixed = request_.frames > 0;
  const std::optional<double> clockStep =
      fixed ? std::optional<double>(kFrameSeconds) : std::nullopt;
  so.clockStep = clockStep;
  std::string recordError;
  // The hooks hold references to recorder, scene, clockStep and recordError. These are declared
  // before the session and so are destroyed after it; keep that order when moving code.
  so.beforeLoad = [&](World&) {
    if (!request_.record.empty() && !fixed) recorder.UseFixedClock();
    recorder.Begin(request_.record, scene, request_.seed, "", clockStep, recordError);
  };
  so.beforeTick = [&](World& world, long long, float& dt) {
    // Begin leaves its failure in recordError because the load hook returns nothing. Returning
    // false here keeps a recorder that failed to begin from being given ticks.
    if (!recordError.empty()) return false;
    recorder.BeforeTick(world, dt);
    return true;
  };
  so.afterFrame = [&](World& world, long long frame) { recorder.AfterFrame(world, frame); };
  Session session(std::move(so));
  if (!session.Start(error)) return Fail(error, kExitBadInput);
  // Start can succeed although the recording did not begin, so the hook's error needs its own
  // check.
  if (!recordError.empty()) return Fail(recordError, kExitBadInput);
  World& world = session.world();

  FramePresenter presenter;
  if (!presenter.Init(kFont, error)) return Fail(error, kExitGameFailed);
  AudioMixer mixer;
  mixer.Open();
  mixer.SetVolume(prefs.volume);
  EventPump events;
  OptionsScreen options(prefs);
  PlayLoop loop(session, events, mixer, options);
  if (request_.autoplay) session.Autoplay(std::cout, kFrameSeconds);
  session.Play(std::move(script));

  // The windowed size is what is remembered; a full screen's is the display's.
  auto rememberSize = [&] {
    if (!window->fullscreen()) window->Size(prefs.width, prefs.height);
  };
  auto setFullscreen = [&](bool on) {
    // The size has to be taken before the switch: afterwards the window is full screen and
    // rememberSize would skip it.
    if (on) rememberSize();
    window->SetFullscreen(on);
    prefs.fullscreen = window->fullscreen();
  };
  FramePacer pacer;
  bool wasPaused = false;
  // Without a frame count, the loop runs until the window is closed or a step fails.
  while (!fixed || loop.frame() < request_.frames) {
    // After a pause the game goes on from where it stopped, not by the time it stood still.
    double lap = pacer.Lap();
    // wasPaused still describes the previous pass here, so the first step after a pause gets 1/60
    // s, whether the pause lasted a second or an hour.
    double dt = fixed || wasPaused ? kFrameSeconds : lap;
    WindowNews news;
    PlayLoop::Turn turn = loop.Step(PointView(*window), dt, error, news);
    if (turn == PlayLoop::Turn::Closed) break;
    if (turn == PlayLoop::Turn::Failed) {
      // A string of its own keeps a failure in Finish from overwriting the game's error, which is
      // the one reported below.
      std::string unused;
      recorder.Finish(unused);  // the frames before this one replay
      rememberSize();
      StorePrefs(prefs);
      return Fail(error, kExitGameFailed);
    }
    wasPaused = turn == PlayLoop::Turn::Paused;
    if (news.toggleFullscreen) {
      setFullscreen(!window->fullscreen());
      StorePrefs(prefs);
    }
    if (wasPaused && events.away() && !options.open()) {
      // Nothing moves while the window is away: draw now and then, sleep until it is back.
      EventPump::Wait(100);
    }
    // The drawing callback fills this in, so changed settings are applied once the frame is drawn.
    OptionsScreen::Changes changes;
    presenter.Frame(
        world, *window, PointerDispatcher::Of(world).pressed(),
        [&](const ScreenView& points) { changes = options.Frame(points, events.away()); });
    if (changes.window) {
      mixer.SetVolume(prefs.volume);
      // Here prefs holds the wanted mode and the window the current one. setFullscreen then writes
      // back the mode obtained, so a refused switch is not stored as done.
      if (prefs.fullscreen != window->fullscreen()) setFullscreen(prefs.fullscreen);
      if (!window->SetVsync(prefs.vsync)) Log::Warn("the driver would not change vertical sync");
      StorePrefs(prefs);
    }
    // With --frames 60 this is the pass that brings the count to 60, after which the loop
    // condition ends the run. Requiring a played turn keeps a paused pass from being captured.
    const bool last = fixed && turn == PlayLoop::Turn::Played && loop.frame() == request_.frames;
    int w = 0, h = 0;
    // The screenshot is measured in drawable pixels, not in the points PointView uses; the two
    // differ on high-density displays.
    window->DrawableSize(w, h);
    if (last && !request_.screenshot.empty() && !WriteScreenshot(request_.screenshot, w, h, error))
      return Fail(error, kExitBadInput);
    if (last && !request_.layout.empty() &&
        !WriteLayout(request_.layout, presenter.interfaceFrame(), error))
      return Fail(error, kExitBadInput);
    window->Present();
    // Vsync usually waits already; where the driver has none, keep to 60 frames a second.
    if (!fixed) pacer.WaitRest(kFrameSeconds);
  }
  rememberSize();
  StorePrefs(prefs);
  // An error set during play stops the ticks through the hook and is reported here.
  if (!recordError.empty()) return Fail(recordError, kExitBadInput);
  // Printed before Finish, so the summary appears even when the recording cannot be completed.
  if (session.pilot()) session.pilot()->PrintSummary(loop.frame());
  if (!recorder.Finish(error)) return Fail(error, kExitBadInput);
  return kExitOk;
}

}  // namespace marchline

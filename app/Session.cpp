/*
 * Starts a game session and runs its frames. Start reads the scene on the calling thread while
 * other threads register components, open the settings and prepare physics; then it makes the
 * world and loads the scene into it. After that, Frame feeds events to the world, ticks it and
 * moves the fixed clock. Script and autopilot events go through the pointer dispatcher, whereas
 * ApplyEvent writes straight to the input feed. A scene for the next reload is kept read ahead in
 * nextScene_, which the reload hook uses up and refills. Start must have succeeded before Frame is
 * called, since Frame uses the world without a check.
 */
#include "app/Session.h"

#include <time.h>

#include <future>

#include "app/DataDir.h"
#include "game/GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/sdk/Ads.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/serialization/ObjectPath.h"
#include "platform/serialization/PreparedScene.h"
#include "platform/serialization/SceneLoader.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PlayerPrefsCommit.h"
#include "platform/ui/Clickable.h"

namespace marchline {

using namespace engine;

namespace {
// Set during static initialisation, so the start-up time also covers what runs before Start is
// called.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point ProcessStart() { return kProcessStart; }

// The clock belongs to the calling thread, so a difference means something only between two calls
// on the same thread.
std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

namespace {
// Presses the first Clickable among the object's components and stops there, even if that one
// refuses the press. A missing object or one with nothing to press is logged, and the run goes on.
void Click(World& world, const std::string& path) {
  GameObject* go = ObjectPath::Resolve(path, nullptr, world.roots(), nullptr);
  if (!go) {
    Log::Warn("script: click on {}: no such object", path);
    return;
  }
  for (const auto& c : go->components()) {
    if (auto* clickable = dynamic_cast<Clickable*>(c.get())) {
      if (!clickable->Press())
        Log::Info("script: click on {} ignored (not active or not interactable)", path);
      return;
    }
  }
  Log::Warn("script: click on {}: it has nothing to press", path);
}

/// Game screen pixels per pixel of the 1080 x 1920 reference screen.
Vector2 ScreenScale() {
  // On a 540 x 960 screen both factors are 0.5, so the reference point (400, 600) becomes (200,
  // 300).
  return {static_cast<float>(Screen::width()) / 1080.0f,
          static_cast<float>(Screen::height()) / 1920.0f};
}

LocalClock::TimePoint RunClockAfter(double seconds) {
  return LocalClock::TimePoint(kRunEpoch) +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(
             std::chrono::duration<double>(seconds));
}
}  // namespace

void RegisterAllComponents() {
  RegisterEngineComponents();
  game::RegisterGameComponents();
}

// Keys have no position and fall through to ApplyEvent. Clicks go to the dispatcher by object
// path, without scaling.
void Session::Route(const ScriptEvent& e, Vector2 scale) {
  PointerDispatcher& pointer = PointerDispatcher::Of(*world_);
  Vector2 at{e.x * scale.x, e.y * scale.y};
  switch (e.kind) {
    case ScriptEvent::Kind::PointerDown:
      pointer.Down(at);
      break;
    case ScriptEvent::Kind::PointerMove:
      pointer.Move(at);
      break;
    case ScriptEvent::Kind::PointerUp:
      e.hasPosition ? pointer.Up(at) : pointer.Up();
      break;
    case ScriptEvent::Kind::Click:
      pointer.Click(e.text);
      break;
    default:
      ApplyEvent(*world_, e);
      break;
  }
}

// Scales the press point and adds later offsets from it unscaled. On a 540 x 960 screen a press at
// (400, 600) lands at (200, 300); a move to (500, 600) then lands at (300, 300), still 100 pixels
// away. Moves and ups rely on the press stored by the last down.
void Session::RoutePilot(ScriptEvent e) {
  using ScriptKind = ScriptEvent::Kind;
  if (e.kind == ScriptKind::PointerDown) {
    pilotPressRef_ = {e.x, e.y};
    pilotPress_ = {e.x * ScreenScale().x, e.y * ScreenScale().y};
  }
  if (e.kind == ScriptKind::PointerDown || e.kind == ScriptKind::PointerMove ||
      e.kind == ScriptKind::PointerUp) {
    e.x = pilotPress_.x + (e.x - pilotPressRef_.x);
    e.y = pilotPress_.y + (e.y - pilotPressRef_.y);
  }
  // The position is already in screen pixels, so a scale of 1 keeps Route from scaling it again.
  Route(e, {1, 1});
}

// Positions are taken as screen pixels, with no scaling. A dump is no input and does nothing here.
void Session::ApplyEvent(World& world, const ScriptEvent& e) {
  InputFeed& in = world.input();
  switch (e.kind) {
    case ScriptEvent::Kind::PointerDown:
      in.PointerDown({e.x, e.y});
      break;
    case ScriptEvent::Kind::PointerMove:
      in.PointerMove({e.x, e.y});
      break;
    case ScriptEvent::Kind::PointerUp:
      e.hasPosition ? in.PointerUp({e.x, e.y}) : in.PointerUp();
      break;
    case ScriptEvent::Kind::Key:
      in.KeyDown(e.key);
      break;
    case ScriptEvent::Kind::Click:
      Click(world, e.text);
      break;
    case ScriptEvent::Kind::Dump:
      break;
  }
}

Session::Session(SessionOptions options) : options_(std::move(options)) {}

Session::~Session() = default;

bool Session::Start(std::string& error) {
  // Start-up's critical path is the scene's read on this thread (the file parsed with the
  // worker pool, its objects made and wired; nothing wakes). Meanwhile, on threads of their
  // own: the component classes' registration, which the read waits for before it makes any
  // object; the stored settings' opening (a first start creates the settings file, which
  // waits on the disk), which nothing needs before the objects wake; the physics world's
  // pools, taken when the load's first collider wakes. Each is waited for on every return.
  auto registered = std::async(std::launch::async, [] { RegisterAllComponents(); });
  // The future is kept though its value is not read: a discarded one would wait for the task on
  // this very line, and this one waits when Start returns.
  auto physics = std::async(std::launch::async, [] { PhysicsSystem::PrepareFirstWorld(); });
  std::future<std::string> settings;
  if (options_.settingsInMemory) {
    PlayerPrefs::Reset();
  } else {
    settings = std::async(std::launch::async, [this] {
      const std::string dir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
      // Two processes on one save would each overwrite the other's progress.
      if (std::string refused = FolderLock::Acquire(dir); !refused.empty()) return refused;
      PlayerPrefs::Open(dir);
      return std::string();
    });
  }
  Random::InitState(options_.seed);
  Application::SetHeadless(options_.headless);
  // The clock starts at kRunEpoch, the time of frame 0, and stays reachable through clock_ so that
  // Frame can move it.
  if (options_.clockStep) {
    clock_ = std::make_shared<FixedClock>(RunClockAfter(0), std::chrono::seconds(0));
    Application::SetClock(clock_);
  }
  Screen::SetSize(options_.screenWidth, options_.screenHeight);
  // The callback holds object creation back until the component classes are registered on the
  // other thread.
  PreparedScene prepared(options_.scene, StopFaults::Refused, [&] { registered.wait(); });
  registered.get();  // a registration that threw throws here
  // With settings in memory no task was started and the future is empty, so get() must not be
  // called. Otherwise get() waits for the opening, which must be over before the world is made and
  // objects wake.
  if (settings.valid()) {
    if (std::string refused = settings.get(); !refused.empty()) {
      error = refused;
      return false;
    }
  }
  world_ = std::make_unique<World>();
  World& world = *world_;
  world.System<PlayerPrefsCommit>();
  PointerDispatcher::Of(world);
  if (!options_.ads.empty()) {
    if (auto bad = sdk::Ads::Of(world).SetMode(options_.ads)) {
      error = *bad;
      return false;
    }
  }
  if (options_.beforeLoad) options_.beforeLoad(world);
  LoadResult loaded = SceneLoader::LoadFile(world, options_.scene, StopFaults::Refused, &prepared);
  if (!loaded.ok()) {
    error = loaded.error;
    return false;
  }
  // Hands over the scene read ahead, drops it and begins reading the next. nextScene_ is still
  // null if a reload comes during the first tick, since Frame starts the first read after that
  // tick. The hook captures `this`, so it must not run once the session is gone.
  world.SetSceneLoader([this, scene = options_.scene](World& w, int) {
    LoadResult r = SceneLoader::LoadFile(w, scene, StopFaults::Refused, nextScene_.get());
    nextScene_.reset();
    if (!r.ok()) {
      Log::Error("scene reload failed: {}", r.error);
      reloadFailed_ = true;
    }
    PrepareNextScene();
  });
  return true;
}

void Session::PrepareNextScene() {
  nextScene_ = std::make_unique<PreparedScene>(options_.scene, StopFaults::Refused);
}

// Replaces any earlier script and starts at its first event. The events must be sorted by frame,
// as Parse leaves them.
void Session::Play(Script script) {
  script_ = std::move(script);
  next_ = 0;
}

void Session::Autoplay(std::ostream& out, double dt, int zoneGoal) {
  pilot_.emplace(out, dt, zoneGoal);
}

Session::FrameResult Session::Frame(long long frame, double dt, std::string& error) {
  World& world = *world_;
  if (pilot_ && !pilot_->finished())
    for (const ScriptEvent& e : pilot_->Decide(world, frame)) RoutePilot(e);
  // `<=` also takes events of earlier frames, so an event at frame 0 is applied at frame 1. Dumps
  // are stepped over without being routed, which keeps scriptLeft right.
  for (; next_ < script_.events.size() && script_.events[next_].frame <= frame; ++next_)
    if (script_.events[next_].kind != ScriptEvent::Kind::Dump)
      Route(script_.events[next_], ScreenScale());
  auto tickDt = static_cast<float>(dt);
  // This frame's events have been applied by now, but a stop here leaves the clock unmoved and
  // calls neither frameCost nor afterFrame.
  if (options_.beforeTick && !options_.beforeTick(world, frame, tickDt))
    return FrameResult::Stopped;
  // Covers the tick, the cost hook and the start of the read-ahead. What the autopilot, beforeTick
  // or afterFrame throws goes to the caller instead.
  try {
    if (options_.frameCost) {
      SessionOptions::FrameCost cost;
      // The wall readings enclose the CPU readings, so the wall time covers the whole span in
      // which CPU time is counted.
      auto started = std::chrono::steady_clock::now();
      auto cpu = ThreadCpuTime();
      world.Tick(tickDt);
      cost.cpu = ThreadCpuTime() - cpu;
      auto ended = std::chrono::steady_clock::now();
      cost.wall = ended - started;
      if (frame == 1) cost.sinceStart = ended - ProcessStart();
      options_.frameCost(frame, cost);
    } else {
      world.Tick(tickDt);
    }
    // The next reload's scene is read while the game plays (from after the first frame, which
    // start-up waits for).
    if (!nextScene_) PrepareNextScene();
  } catch (const std::exception& e) {
    error = "the game failed at frame " + std::to_string(frame) + ": " + e.what();
    return FrameResult::Failed;
  }
  // Computed from the frame number instead of added up, so rounding does not build up: frame 90 at
  // 1/60 s reads 1.5 s after kRunEpoch. The step is clockStep, even where beforeTick changed the
  // frame's own time.
  if (clock_) clock_->Set(RunClockAfter(static_cast<double>(frame) * *options_.clockStep));
  if (options_.afterFrame) options_.afterFrame(world, frame);
  return FrameResult::Ticked;
}

}  // namespace marchline

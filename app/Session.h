#pragma once
// Session: one game session as every front end runs it (`marchline run`, `marchline play`,
// recordings and replays). Start does the start-up in one order: component registration,
// the random seed, the device (headless or not, its wall clock, the screen), the stored
// settings, the world with its settings commit, the ads SDK's mode, the beforeLoad hook, the
// scene and the reload hook. Frame(f, dt) runs frame f: the autopilot's events, the script's
// events of f, the beforeTick hook, the tick (a game failure is caught and reported), the
// fixed wall clock's move, the afterFrame hook.
//
// The same scene, seed, settings and events give the same frames in every front end: the
// script's and the autopilot's events go where a player's would, through the world's
// PointerDispatcher (so a press on a button presses it, a press under an advert is the
// advert's), and with a fixed clock the device's date and time move by the frame time, as
// game time does. Their positions are on the 1080 x 1920 reference screen and are scaled to
// the game's screen; of the autopilot's drags only the press point is scaled and their
// length is kept in pixels, since the joystick reads pixels.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "app/Script.h"
#include "platform/core/World.h"

namespace engine {
class FixedClock;
class PreparedScene;
}  // namespace engine

namespace marchline {

/// Runs with a fixed wall clock start at this moment (2026-03-01 12:00 UTC, offset 0), so
/// stored dates repeat.
inline constexpr std::chrono::seconds kRunEpoch{1772366400};

struct SessionOptions {
  std::string scene;
  uint64_t seed = 0;
  bool headless = true;
  std::string dataDir;            // empty: DefaultDataDir()
  bool settingsInMemory = false;  // stored settings in memory only, no data dir (replays)
  std::string ads;                // the simulated ads SDK's mode; empty: its defaults
  int screenWidth = 1080, screenHeight = 1920;  // pixels
  /// Set: the wall clock is fixed at kRunEpoch and reads kRunEpoch + f * clockStep seconds
  /// after frame f. Unset: the system clock (which a hook may replace).
  std::optional<double> clockStep = 1.0 / 60;
  /// Once the world and the stored settings exist, before the scene loads.
  std::function<void(engine::World&)> beforeLoad;
  /// Just before frame f is ticked, after the frame's events. It may change the frame's time
  /// `dt`; false ends the session before frame f.
  std::function<bool(engine::World&, long long frame, float& dt)> beforeTick;
  /// After frame f, once its clock has moved.
  std::function<void(engine::World&, long long frame)> afterFrame;
  /// What one frame's tick took (RunReports.h --frame-times).
  struct FrameCost {
    std::chrono::nanoseconds cpu{0};   // CPU time of the ticking thread (waits not counted)
    std::chrono::nanoseconds wall{0};  // wall clock (waits and preemption counted)
    /// Frame 1 only: from the process's start to the end of this tick (zero after).
    std::chrono::nanoseconds sinceStart{0};
  };
  /// After each tick that ran, before afterFrame; the tick is timed only when it is set.
  std::function<void(long long frame, const FrameCost& cost)> frameCost;
};

/// The moment this process's static objects were made (just before main): start-up is
/// measured from here.
std::chrono::steady_clock::time_point ProcessStart();
/// CPU time of the calling thread so far.
std::chrono::nanoseconds ThreadCpuTime();

class Session {
 public:
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// The start-up; false with `error` (for the front end to print) when another process
  /// plays on the data folder (FolderLock), the ads mode is unknown or the scene does not load.
  bool Start(std::string& error);
  /// The script whose events are applied at their frames.
  void Play(Script script);
  /// The autopilot plays (its events come before the script's each frame).
  void Autoplay(std::ostream& out, double dt, int zoneGoal = -1);

  enum class FrameResult { Ticked, Stopped, Failed };
  /// Runs frame `frame` (1, 2, ...) with a frame time of `dt` seconds. Stopped: the
  /// beforeTick hook ended the session before it; Failed: the game threw, `error` says so.
  FrameResult Frame(long long frame, double dt, std::string& error);

  engine::World& world() { return *world_; }
  const Script& script() const { return script_; }
  /// The autopilot, when it plays.
  Autopilot* pilot() { return pilot_ ? &*pilot_ : nullptr; }
  /// Script events left after the frames run so far.
  bool scriptLeft() const { return next_ < script_.events.size(); }
  /// A scene reload failed (it was logged; the session played on).
  bool reloadFailed() const { return reloadFailed_; }

  /// A pointer, key or click event straight to the game, as it latched (replays of recorded
  /// input): the pointer and keys into the world's input feed, a click presses that object's
  /// Button (when active and interactable).
  static void ApplyEvent(engine::World& world, const ScriptEvent& e);

 private:
  /// A script's event, through the pointer dispatcher, at `scale` (screen / reference).
  void Route(const ScriptEvent& e, engine::Vector2 scale);
  /// The autopilot's event, through the pointer dispatcher as a script's (its drags' press
  /// point scaled, their lengths kept).
  void RoutePilot(ScriptEvent e);

  /// Starts reading the next reload's scene on a loader thread.
  void PrepareNextScene();

  SessionOptions options_;
  std::shared_ptr<engine::FixedClock> clock_;
  std::unique_ptr<engine::World> world_;
  Script script_;
  size_t next_ = 0;
  std::optional<Autopilot> pilot_;
  engine::Vector2 pilotPressRef_, pilotPress_;  // the autopilot's last press, both screens
  bool reloadFailed_ = false;
  /// The scene read ahead for the next reload (the world's scene loader takes it).
  std::unique_ptr<engine::PreparedScene> nextScene_;
};

/// Registers the engine's and the game's component classes (idempotent).
void RegisterAllComponents();

}  // namespace marchline

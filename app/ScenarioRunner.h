#pragma once
// ScenarioRunner: `marchline run`. A headless Session (Session.h) ticked with a fixed frame
// time: the script's events at their frames (Script.h), state dumps written. The same
// scene, script, seed and starting settings give byte-identical dumps: the random generator
// is seeded, and the wall clock is a fixed one that moves by the frame time.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/Cli.h"
#include "app/Session.h"

namespace engine {
class World;
}

namespace marchline {

struct RunOptions {
  std::string scene;
  long long frames = -1;  // -1: up to the script's last event (at least one frame)
  double dt = 1.0 / 60;   // seconds per frame
  uint64_t seed = 0;
  std::string dataDir;  // empty: DefaultDataDir()
  std::string script;   // empty: no events
  std::string dump;     // empty: no final dump
  std::string ads;      // --ads mode of the simulated ads SDK; empty: "fill"
  /// The autopilot plays (app/Autopilot.h): its events come before the script's each frame,
  /// and without --frames the run lasts until the chain is finished or kAutoplayBudget.
  bool autoplay = false;
  int autoplayZones = -1;               // > 0: finish after that many zones won
  std::ostream* autoplayOut = nullptr;  // its lines; nullptr: standard output
  /// Called after each frame, once its settings are committed (RunReports.h, tests).
  std::function<void(engine::World&, long long frame)> afterFrame;
  /// Called after each frame's tick with what it cost (RunReports.h --frame-times).
  std::function<void(long long frame, const SessionOptions::FrameCost& cost)> frameCost;
  /// Stored settings live in memory only and no data dir is opened (replays).
  bool settingsInMemory = false;
  /// Called once the world and the stored settings exist, before the scene loads
  /// (recordings note the start; replays put the recorded start in place).
  std::function<void(engine::World&)> beforeLoad;
  /// Called just before frame f is ticked, after the autopilot's and the script's events of
  /// f (recordings, replays). It may change the frame's time `dt`; false ends the run before
  /// frame f.
  std::function<bool(engine::World&, long long frame, float& dt)> beforeTick;
};

struct ScriptEvent;

/// Frames of an autoplay run without --frames: 30 minutes at 1/60 s.
constexpr long long kAutoplayBudget = 30 * 60 * 60;

class ScenarioRunner {
 public:
  explicit ScenarioRunner(RunOptions options) : options_(std::move(options)) {}
  /// Returns the exit code: 0 ok, 1 the game failed, 2 bad arguments or files.
  int Run();

 private:
  bool Dump(engine::World& world, const std::string& path);

  RunOptions options_;
};

}  // namespace marchline

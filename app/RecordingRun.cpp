// `marchline run` with --record, --replay and --hashes (Replay.h).
#include <iostream>
#include <memory>

#include "app/RecordingHashes.h"
#include "app/RecordingSession.h"
#include "app/Replay.h"

namespace marchline {

namespace {
int BadInput(const std::string& message) {
  std::cerr << "marchline run: " << message << "\n";
  return kExitBadInput;
}

/// The state of a recorded run, shared by the runner's hooks.
struct Recorded {
  RecordingSession session;
  FrameHashes hashes;
  bool recording = false;
  std::string error;  // the recording could not be started
};
}  // namespace

int RunWithRecording(RunOptions run, const RunRecordOptions& o) {
  if (!o.replay.empty()) {
    if (!o.record.empty()) return BadInput("--record and --replay do not go together");
    return RunReplay(std::move(run), o.replay, o.hashes);
  }
  if (run.scene.empty()) return BadInput("--scene F is required (or --replay FILE)");
  if (o.record.empty() && o.hashes.empty()) return ScenarioRunner(std::move(run)).Run();
  auto r = std::make_shared<Recorded>();
  std::string error;
  if (!r->hashes.Open(o.hashes, error)) return BadInput(error);
  if (!o.record.empty()) {
    run.beforeLoad = [r, path = o.record, scene = run.scene, seed = run.seed, ads = run.ads,
                      dt = run.dt](engine::World&) {
      r->recording = r->session.Begin(path, scene, seed, ads, dt, r->error);
    };
  }
  run.beforeTick = [r](engine::World& world, long long, float& dt) {
    if (!r->error.empty()) return false;
    if (r->recording) r->session.BeforeTick(world, dt);
    return true;
  };
  auto reports = std::move(run.afterFrame);
  run.afterFrame = [r, reports](engine::World& world, long long f) {
    uint64_t hash = r->hashes.Frame(world);
    if (r->recording) r->session.AfterFrame(world, hash);
    if (reports) reports(world, f);
  };
  int code = ScenarioRunner(std::move(run)).Run();
  if (!r->error.empty()) return BadInput(r->error);
  if (!r->session.Finish(error) || !r->hashes.Close(error)) return BadInput(error);
  return code;
}

}  // namespace marchline

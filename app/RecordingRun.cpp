// `marchline run` with --record, --replay and --hashes (Replay.h).
#include <iostream>
#include <memory>

#include "app/RecordingFrontEnd.h"
#include "app/Replay.h"

namespace marchline {

namespace {
int BadInput(const std::string& message) {
  std::cerr << "marchline run: " << message << "\n";
  return kExitBadInput;
}

/// A recorded run, shared by the runner's hooks.
struct Recorded {
  FrontEndRecorder recorder;
  std::string error;  // the recording could not be started
};
}  // namespace

int RunWithRecording(RunOptions run, const RunRecordOptions& o) {
  if (!o.replay.empty()) {
    if (!o.record.empty()) return BadInput("--record and --replay do not go together");
    return RunReplay(std::move(run), o.replay, o.hashes);
  }
  if (run.scene.empty())
    return BadInput(
        "--scene F is required (or --replay FILE, or --autoplay for the game's own scene)");
  if (o.record.empty() && o.hashes.empty()) return ScenarioRunner(std::move(run)).Run();
  // The hooks below each hold a copy of this pointer, so the recorder and its error text outlive
  // the moved options and can still be read after the run.
  auto r = std::make_shared<Recorded>();
  std::string error;
  if (!r->recorder.OpenHashes(o.hashes, error)) return BadInput(error);
  run.beforeLoad = [r, path = o.record, scene = run.scene, seed = run.seed, ads = run.ads,
                    dt = run.dt](engine::World&) {
    // This hook returns nothing, so a failed start is left in r->error: beforeTick then stops the
    // run before its first tick, and the message is printed once Run returns.
    r->recorder.Begin(path, scene, seed, ads, dt, r->error);
  };
  run.beforeTick = [r](engine::World& world, long long, float& dt) {
    if (!r->error.empty()) return false;
    r->recorder.BeforeTick(world, dt);
    return true;
  };
  // The caller's own hook is moved out before the field is replaced, then called after the
  // recorder has taken the frame.
  auto reports = std::move(run.afterFrame);
  run.afterFrame = [r, reports](engine::World& world, long long f) {
    r->recorder.AfterFrame(world, f);
    if (reports) reports(world, f);
  };
  int code = ScenarioRunner(std::move(run)).Run();
  // A recording that never started outranks the runner's exit code, and so does a file that could
  // not be finished.
  if (!r->error.empty()) return BadInput(r->error);
  if (!r->recorder.Finish(error)) return BadInput(error);
  return code;
}

}  // namespace marchline

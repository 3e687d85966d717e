/*
 * Replays a recording through the scenario runner and compares the state hash after every frame.
 * The options are first checked against the recording and filled from its header; then the hooks
 * do the work: beforeLoad restores the starting state, beforeTick applies a frame's events and its
 * frame time, and afterFrame moves the clock and compares hashes. The hooks share the recording,
 * the clock and the progress through shared pointers, and the first differing frame ends the run.
 */
#include "app/Replay.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Recording.h"
#include "app/RecordingHashes.h"
#include "app/Script.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/FixedClock.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Social.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"

namespace marchline {

using namespace engine;
using Kind = RecordedEvent::Kind;

namespace {
int Refuse(const std::string& message) {
  std::cerr << "marchline run: " << message << "\n";
  return kExitBadInput;
}

/// The recorded event as the script event the runner applies, for pointer, key and click.
ScriptEvent AsScript(const RecordedEvent& e) {
  ScriptEvent s;
  s.x = e.x;
  s.y = e.y;
  // Set for every kind; clicks and keys are told apart by their path and key instead.
  s.hasPosition = true;
  s.key = e.key;
  s.text = e.path;
  switch (e.kind) {
    case Kind::PointerDown:
      s.kind = ScriptEvent::Kind::PointerDown;
      break;
    case Kind::PointerMove:
      s.kind = ScriptEvent::Kind::PointerMove;
      break;
    case Kind::PointerUp:
      s.kind = ScriptEvent::Kind::PointerUp;
      break;
    case Kind::Click:
      s.kind = ScriptEvent::Kind::Click;
      break;
    // Only Key is meant to arrive here, as ApplyEvent handles Screen, Focus and AdvertClosed
    // before converting.
    default:
      s.kind = ScriptEvent::Kind::Key;
      break;
  }
  return s;
}

void ApplyEvent(World& world, const RecordedEvent& e) {
  switch (e.kind) {
    case Kind::Screen:
      Screen::SetSize(static_cast<int>(e.x), static_cast<int>(e.y));
      return;
    case Kind::Focus:
      sdk::Social::Of(world).NotifyGameShown(e.x != 0);
      return;
    case Kind::AdvertClosed:
      sdk::Ads::Of(world).CloseShowing();
      return;
    default:
      Session::ApplyEvent(world, AsScript(e));
  }
}

// Runs before the scene loads, so that loading already sees the recorded screen size, clock and
// settings. The reset comes before the copy, so no setting from outside the recording remains.
void StartFrom(const RecordingHeader& h, std::shared_ptr<FixedClock> clock) {
  Screen::SetSize(h.screenWidth, h.screenHeight);
  Application::SetClock(std::move(clock));
  PlayerPrefs::Reset();
  for (const auto& [key, value] : h.prefs) PlayerPrefs::store().Set(key, value);
  PlayerPrefs::store().Commit();
}

/// Where the replay stands: the first frame whose hash differed from the recording's.
struct Progress {
  // 0 means no difference so far, which is unambiguous because frames count from 1.
  long long diverged = 0;
  uint64_t hash = 0;
  double elapsed = 0;  // sum of the frame times so far
};
}  // namespace

int RunReplay(RunOptions run, const std::string& file, const std::string& hashesPath) {
  std::string error;
  auto loaded = Recording::Load(file, error);
  if (!loaded) return Refuse(error);
  auto rec = std::make_shared<const Recording>(std::move(*loaded));
  const RecordingHeader& h = rec->header;
  if (!run.script.empty() || run.autoplay)
    return Refuse("--replay plays the recording's input; it takes no --script or --autoplay");
  std::string scene = run.scene.empty() ? h.scene : run.scene;
  if (!std::filesystem::exists(scene))
    return Refuse(file + " was recorded on " + h.scene +
                  ", which is missing; give it with --scene F");
  // The contents are compared, not the path, so a scene that was moved or renamed can be given
  // with --scene as long as its bytes are the same.
  if (Recording::SceneHash(scene) != h.sceneHash)
    return Refuse(file + " was recorded on another scene: " + scene +
                  " does not have the recorded contents");
  const auto recorded = static_cast<long long>(rec->frames.size());
  // This bound keeps the frame lookups in the hooks in range. For a recording of 300 frames,
  // --frames 100 replays the first 100, a negative count replays all 300, and 400 is refused.
  if (run.frames > recorded)
    return Refuse(file + " holds " + std::to_string(recorded) + " frames, fewer than --frames");
  auto hashes = std::make_shared<FrameHashes>();
  if (!hashes->Open(hashesPath, error)) return Refuse(error);

  run.scene = scene;
  run.frames = run.frames >= 0 ? run.frames : recorded;
  run.seed = h.seed;
  run.ads = h.ads;
  if (h.dt) run.dt = *h.dt;
  run.settingsInMemory = true;
  // Frame 0 with nothing elapsed gives the recorded start time.
  auto clock = std::make_shared<FixedClock>(ClockAfter(h, 0, 0), std::chrono::seconds(h.utcOffset));
  auto progress = std::make_shared<Progress>();
  run.beforeLoad = [rec, clock](World&) { StartFrom(rec->header, clock); };
  run.beforeTick = [rec, progress](World& world, long long f, float& dt) {
    // Stops before the tick that follows a difference, since later frames would build on a state
    // that already differs.
    if (progress->diverged) return false;
    // Frame numbers start at 1 and the vector at 0, so frame 1 is frames[0].
    const RecordedFrame& frame = rec->frames[static_cast<size_t>(f - 1)];
    for (const RecordedEvent& e : frame.events) ApplyEvent(world, e);
    // The recorded float replaces the runner's frame time, so the tick gets the very value it was
    // recorded with.
    dt = frame.dt;
    return true;
  };
  auto reports = std::move(run.afterFrame);
  run.afterFrame = [rec, clock, progress, hashes, reports](World& world, long long f) {
    const RecordedFrame& frame = rec->frames[static_cast<size_t>(f - 1)];
    // Sums the floats as doubles, as the recorder does, so that a clock driven by the sum reads
    // the same times again.
    progress->elapsed += static_cast<double>(frame.dt);
    clock->Set(ClockAfter(rec->header, f, progress->elapsed));
    uint64_t hash = hashes->Frame(world);
    if (hash != frame.hash && !progress->diverged) {
      progress->diverged = f;
      progress->hash = hash;
    }
    if (reports) reports(world, f);
  };
  int code = ScenarioRunner(std::move(run)).Run();
  // A failure code from the run itself takes precedence over both an unwritten hashes file and a
  // difference in state.
  if (!hashes->Close(error) && code == kExitOk) return Refuse(error);
  if (code != kExitOk || !progress->diverged) return code;
  // A difference in the last frame is caught here too, as the progress is read after the run and
  // needs no further tick.
  const long long f = progress->diverged;
  std::cerr << "marchline run: the replay of " << file << " diverged at frame " << f
            << ": state hash " << HashText(progress->hash) << ", recorded "
            << HashText(rec->frames[static_cast<size_t>(f - 1)].hash) << "\n";
  return kExitGameFailed;
}

}  // namespace marchline

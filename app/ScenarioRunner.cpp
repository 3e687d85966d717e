/*
 * Turns the run options into a Session, ticks it frame by frame and maps what happens to an exit
 * code. The script is loaded before the session starts, so a bad one ends the run before any
 * settings are opened. Session applies the script's input events, while the dump events are
 * handled here, after the frame they name.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <iostream>

#include "app/Script.h"
#include "app/Session.h"
#include "platform/core/Log.h"
#include "platform/serialization/StateDump.h"

namespace marchline {

using namespace engine;

bool ScenarioRunner::Dump(World& world, const std::string& path) {
  // An output that cannot be written is a bad argument (exit 2), not a game failure.
  if (StateDump::WriteFile(world, path)) return true;
  std::cerr << "marchline run: cannot write the dump " << path << "\n";
  return false;
}

int ScenarioRunner::Run() {
  Script script;
  if (!options_.script.empty()) {
    std::string error;
    auto loaded = Script::Load(options_.script, error);
    if (!loaded) {
      std::cerr << "marchline run: " << error << "\n";
      return kExitBadInput;
    }
    script = std::move(*loaded);
  }
  SessionOptions so;
  so.scene = options_.scene;
  so.seed = options_.seed;
  so.dataDir = options_.dataDir;
  so.settingsInMemory = options_.settingsInMemory;
  so.ads = options_.ads;
  so.clockStep = options_.dt;
  so.beforeLoad = options_.beforeLoad;
  so.beforeTick = options_.beforeTick;
  so.afterFrame = options_.afterFrame;
  so.frameCost = options_.frameCost;
  Session session(std::move(so));
  std::string error;
  if (!session.Start(error)) {
    std::cerr << "marchline run: " << error << "\n";
    return kExitBadInput;
  }
  World& world = session.world();
  // An explicit count wins, then the autopilot's budget, then the script's last frame: a last
  // event at frame 400 gives 400 frames, an empty script gives 1.
  long long frames = options_.frames >= 0 ? options_.frames
                     : options_.autoplay  ? kAutoplayBudget
                                          : std::max(1LL, script.lastFrame());
  auto dumpsOf = [&](long long frame) {
    bool ok = true;
    // Dump stands before `&& ok`, so one failed file does not keep the frame's other dumps from
    // being written.
    for (const auto& e : script.events)
      if (e.kind == ScriptEvent::Kind::Dump && e.frame == frame) ok = Dump(world, e.text) && ok;
    return ok;
  };
  if (options_.autoplay)
    session.Autoplay(options_.autoplayOut ? *options_.autoplayOut : std::cout, options_.dt,
                     options_.autoplayZones);
  session.Play(script);
  if (!dumpsOf(0)) return kExitBadInput;
  for (long long f = 1; f <= frames; ++f) {
    Session::FrameResult result = session.Frame(f, options_.dt, error);
    if (result == Session::FrameResult::Stopped) {
      // Frame f was not ticked, so the summary and the warning below count one less.
      frames = f - 1;
      break;
    }
    if (result == Session::FrameResult::Failed) {
      std::cerr << "marchline run: " << error << "\n";
      return kExitGameFailed;
    }
    if (!dumpsOf(f)) return kExitBadInput;
    // Lowering the limit to f ends the loop after this frame, and `frames` then holds the number
    // really run.
    if (session.pilot() && session.pilot()->finished()) frames = f;
  }
  if (session.pilot()) session.pilot()->PrintSummary(frames);
  // Happens when the run ends early, such as with 100 frames asked for and an event at frame 400.
  if (session.scriptLeft()) Log::Warn("script: events after frame {} were not run", frames);
  if (!options_.dump.empty() && !Dump(world, options_.dump)) return kExitBadInput;
  // A failed reload does not stop the loop, so it shows only in the exit code here.
  return session.reloadFailed() ? kExitGameFailed : kExitOk;
}

}  // namespace marchline

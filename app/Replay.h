#pragma once
// Replay: `marchline run --replay FILE`. Plays a recording (Recording.h) headless through the
// scenario runner and checks the state hash after every frame against the recorded one.
// The run starts as the recording did: its scene (--scene F may name the same file in
// another place; its contents must match), seed, ads mode, screen size and wall clock, and
// its stored settings, kept in memory (a replay changes no data dir). Each frame is ticked
// with its recorded frame time, after its recorded events are applied through the runner's
// script code (clicks press the named Button) or the SDKs (focus, advert closed).
// Exit codes: 0 every frame matched; 1 the game failed, or the state differed after a frame
// (the first such frame is named and the run stops there); 2 the recording or the scene
// does not load, is corrupt, truncated, of another version or for another scene.
#include <string>

#include "app/ScenarioRunner.h"

namespace marchline {

/// Replays `recording` with the output options of `run` (dump, hashes, reports). `run`'s
/// scene, when set, replaces the recorded path.
int RunReplay(RunOptions run, const std::string& recording, const std::string& hashes);

/// The recording options of `marchline run`.
struct RunRecordOptions {
  std::string record;  // --record FILE: write a recording of this run
  std::string replay;  // --replay FILE: replay this recording (no --script, no --autoplay)
  std::string hashes;  // --hashes OUT: the state hash after every frame (RecordingHashes.h)
};

/// `marchline run` with these options; a plain ScenarioRunner run when none is set. A run
/// needs a scene unless it replays. Exit codes as ScenarioRunner::Run's (RecordingRun.cpp).
int RunWithRecording(RunOptions run, const RunRecordOptions& record);

}  // namespace marchline

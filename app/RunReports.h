#pragma once
// RunReports: lines `marchline run` writes while it runs, for whoever watches it (the kill
// test, the soak script). Each line is one write(2) to an unbuffered descriptor, so a process
// killed at any moment has sent every line it finished and nothing of the next.
// - Commit log: after each frame whose settings were committed at the frame's end,
//   "committed frame N level L" ("Level" as stored); none after a frame whose commit failed
//   (its changes wait for a later one). A killer knows from the last line the last complete
//   commit.
// - Stats: every `statsEvery` seconds of game time, "stats frame N time T objects O
//   routines R timed C colliders P bodies B rss KB" (live scene objects, running routines,
//   pending timed calls, colliders and rigid bodies in the physics world, resident memory).
// - Frame times: after each frame, "C wall W": what its tick cost in microseconds, C the CPU
//   time of the main thread (the first number on the line), W the wall clock (it counts waits,
//   such as a navigation hand-over waiting for its worker, and the machine's preemption). The
//   tick only, not the front end's script or autopilot. The first line goes on with
//   "startup U": microseconds from the process's start to the end of the first tick (the
//   settings, the scene's load and its first frame).
#include <string>

#include "app/ScenarioRunner.h"

namespace marchline {

struct RunReportOptions {
  std::string commitLog;   // file or pipe (e.g. /dev/fd/3); empty: none
  std::string stats;       // file or pipe; empty: none
  std::string frameTimes;  // file or pipe; empty: none
  double statsEvery = 60;  // seconds of game time between stats lines; > 0
};

/// Hooks the reports into `run` (RunOptions::afterFrame). False, with `error`, when a file
/// cannot be opened.
bool AttachRunReports(RunOptions& run, const RunReportOptions& reports, std::string& error);

/// Resident memory of this process in KiB (0 where /proc is missing).
long ResidentKiB();

/// The stats line of `world` after `frame` (no newline).
std::string StatsLine(engine::World& world, long long frame);

}  // namespace marchline

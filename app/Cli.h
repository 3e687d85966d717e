#pragma once
// The command line (CLI11):
//   marchline                       the window game (app/WindowFrontEnd.h)
//   marchline play [--scene F] [--data-dir D] [--fullscreen] [--size WxH] [--seed N]
//                  [--frames N [--screenshot FILE.png]] [--script S] [--record FILE] [--hashes OUT]
//                  [--threads N]
//   marchline run --scene F [--frames N] [--dt S] [--seed N] [--data-dir D] [--script S]
//                 [--dump OUT] [--autoplay [--zones N]] [--ads
//                 fill|none|interstitial-only|rewarded-only]
//                 [--threads N] [--commit-log F] [--stats F [--stats-every S]] [--frame-times F]
//                                                                    (RunReports.h)
//                 [--record FILE | --replay FILE] [--hashes OUT]     (Recording.h, Replay.h)
//   marchline run --replay FILE [--scene F] [--frames N] [--dump OUT] [--hashes OUT]
//   marchline run --autoplay [...]  without --scene: the game's own scene (app/GameData.h)
//   marchline validate F
//   marchline --help | --version
// Exit codes: 0 ok, 1 the game failed, 2 bad arguments or a file that does not load.

namespace marchline {

enum ExitCode { kExitOk = 0, kExitGameFailed = 1, kExitBadInput = 2 };

/// What the program does for the whole process besides its command: the executable's main
/// turns these on; tests that call RunCli in their own process leave them off.
struct ProcessServices {
  /// A session's log file and crash reports in the state folder (app/SessionLog.h,
  /// app/CrashReport.h), for play, run and bare `marchline` (not --help, --version, validate).
  bool sessionLog = false;
};

int RunCli(int argc, char** argv, ProcessServices services = {});

}  // namespace marchline

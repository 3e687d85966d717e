#pragma once
// WindowFrontEnd: how `marchline` and `marchline play` reach the window. The window lives in
// platform/backend (linked into the `marchline` executable only); it registers itself here at
// start-up, so headless builds and tests link without SDL or GL.
#include <cstdint>
#include <string>

namespace marchline {

struct WindowRequest {
  std::string scene;    // empty: the game's own first scene
  std::string dataDir;  // empty: DefaultDataDir()
  std::string size;     // "WxH" points; empty: as the window was left (window.json), else 540x960
  bool fullscreen = false;  // else as the window was left, unless `size` is given
  uint64_t seed = 0;
  long long frames = -1;   // > 0: play this many frames at a fixed 1/60 s, then exit
  std::string screenshot;  // with frames: write the last frame here as PNG
  std::string layout;      // with frames: the last frame's drawn texts and images (UiFrame.h)
  std::string script;      // input events as for `marchline run --script` (app/Script.h),
                           // on the game's fixed 1080 x 1920 screen, as headless
  std::string record;      // record the session here (app/RecordingSession.h)
  std::string hashes;      // the state hash after every frame (app/RecordingHashes.h)
  bool autoplay = false;   // the autopilot plays in the window (app/Autopilot.h)
  /// Bare `marchline`: without a display, play headless with the autopilot instead.
  bool headlessFallback = false;
};

/// A player's answer when it found no display and `headlessFallback` was set (it has said
/// so on standard error, in one line that the front end finishes).
constexpr int kNoDisplay = -1;

/// The scene to play: `requested`, else the game's first scene in the game's data
/// (app/GameData.h), or empty when there is none.
std::string GameSceneFile(const std::string& requested);

/// Returns the exit code (app/Cli.h).
using WindowPlayer = int (*)(const WindowRequest&);

/// Called once by the window backend's start-up registration.
void SetWindowPlayer(WindowPlayer player);

/// Plays in the window. Without a window in this build or without a display it says so in
/// one line and returns 2, unless `headlessFallback` is set: then it plays the scene headless
/// with the autopilot (`marchline run --autoplay`: until the chain is finished, at most
/// kAutoplayBudget frames) and returns that run's exit code.
int RunWindowFrontEnd(const WindowRequest& request);

}  // namespace marchline

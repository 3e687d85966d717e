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
  std::string size;     // "WxH" pixels; empty: 540x960 portrait
  bool fullscreen = false;
  uint64_t seed = 0;
  long long frames = -1;   // > 0: play this many frames at a fixed 1/60 s, then exit
  std::string screenshot;  // with frames: write the last frame here as PNG
  std::string script;      // input events as for `marchline run --script` (app/Script.h),
                           // on the 1080 x 1920 reference screen scaled to the window
};

/// Returns the exit code (app/Cli.h).
using WindowPlayer = int (*)(const WindowRequest&);

/// Called once by the window backend's start-up registration.
void SetWindowPlayer(WindowPlayer player);

/// Plays in the window; without a window in this build says so (one line) and returns 2.
int RunWindowFrontEnd(const WindowRequest& request);

}  // namespace marchline

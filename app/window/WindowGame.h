#pragma once
// WindowGame: `marchline` / `marchline play` in a window. Loads the scene, then each frame:
// window events -> input, World::Tick, sounds, scene drawing, interface, present. The game's
// 60 fps target is kept (vsync, and a wait when the driver has none). With --frames the game
// ticks a fixed 1/60 s per frame so a seed gives the same pictures, and the last frame can be
// written as a screenshot. With --record the session is recorded for `marchline run --replay`
// (app/RecordingFrontEnd.h), with --hashes its state hash after every frame is written.
// The game pauses while the window is away or its options are open (PlayLoop.h,
// OptionsScreen.h); the window's own settings and its size are kept in WindowPrefs.
#include <string>

#include "app/WindowFrontEnd.h"
#include "app/window/WindowPrefs.h"

namespace engine::backend {
struct WindowSettings;
}

namespace marchline {

class WindowGame {
 public:
  explicit WindowGame(WindowRequest request) : request_(std::move(request)) {}
  /// The exit code: 0 ok, 1 the game failed, 2 bad arguments, no display, a scene that does
  /// not load or a screenshot that cannot be written.
  int Run();

 private:
  std::string SceneFile() const;
  /// The data folder (--data-dir or the default), where the window's settings are kept too.
  std::string DataDir() const;
  /// The window's stored settings, and `settings` for opening it from them and the request.
  WindowPrefs LoadPrefs(engine::backend::WindowSettings& settings) const;
  /// Stores `prefs`; a failure is logged and play goes on.
  void StorePrefs(const WindowPrefs& prefs) const;

  WindowRequest request_;
};

/// "540x960" -> width and height; false on anything else (or sizes below 64).
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace marchline

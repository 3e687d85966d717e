#pragma once
// WindowPrefs: the window's own settings (master volume, full screen, vertical sync and the
// window's size), kept in `window.json` in the data folder beside the game's settings.sqlite.
// They are not the game's stored settings on purpose: headless runs never read them and the
// state hash, which covers the game's stored settings, does not depend on them. (Screen shake
// and damage numbers, which the game's effects read, are the game's: "ScreenShake" and
// "DamageNumbers" in its settings store, see OptionsScreen.h.)
#include <string>

namespace marchline {

struct WindowPrefs {
  static constexpr const char* kFileName = "window.json";
  static constexpr int kMinSide = 64, kMaxSide = 16384;  // window sides kept, in points

  float volume = 1;  // master volume, 0 (silent) to 1
  bool fullscreen = false;
  bool vsync = true;
  int width = 540, height = 960;  // the window's last size in points when not full screen

  /// The settings stored in `dataDir`: the defaults above when there is no file yet. A file
  /// that cannot be read gives the defaults with `warning` set (saying which file and why);
  /// a value out of range or of the wrong type keeps its default alone.
  static WindowPrefs Load(const std::string& dataDir, std::string& warning);
  /// Stores them in `dataDir` (made if missing), replacing the file whole (written beside it
  /// and renamed, so a crash leaves the old one or the new one); false with `error` set.
  bool Save(const std::string& dataDir, std::string& error) const;

  bool operator==(const WindowPrefs&) const = default;
};

}  // namespace marchline

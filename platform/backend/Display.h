#pragma once
// Display: SDL's video (and game controllers) on a real display, for as long as the object
// lives. Made before the GameWindow, dropped after it.
#include <cstdint>
#include <memory>
#include <string>

namespace engine::backend {

class Display {
 public:
  /// Starts SDL's video on a real display; empty with `why` set when there is none. SDL would
  /// fall back on its offscreen driver: that counts as no display unless SDL_VIDEODRIVER
  /// asked for it.
  static std::unique_ptr<Display> Open(std::string& why);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

 private:
  Display() = default;
};

/// Measures the time between frames on SDL's high-resolution counter and keeps a frame rate
/// where the driver does not wait for vsync.
class FramePacer {
 public:
  FramePacer();
  /// Seconds since the last call (since construction for the first).
  double Lap();
  /// Waits out what is left of `frameSeconds` since the last Lap.
  void WaitRest(double frameSeconds) const;

 private:
  uint64_t last_ = 0;
  double ticksPerSecond_ = 1;
};

}  // namespace engine::backend

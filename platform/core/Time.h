#pragma once
// Game time as the frame loop sees it. Read through the static Time facade, which reads the
// current World's clock.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  float deltaTime = 0;           // scaled, capped by maximumDeltaTime
  float unscaledDeltaTime = 0;   // the real frame time
  float timeScale = 1;           // 0 pauses scaled time, physics steps and scaled waits
  float fixedDeltaTime = 0.02f;  // physics step, seconds
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;           // scaled seconds since start
  double unscaledTime = 0;   // real seconds since start
  double fixedTime = 0;      // scaled seconds of completed physics steps
  uint64_t frameCount = 0;   // frames ticked so far
  int targetFrameRate = -1;  // -1: as fast as the front end likes
  bool inFixedStep = false;  // deltaTime reads fixedDeltaTime inside physics steps
};
TimeState& CurrentTime();
}  // namespace detail

class Time {
 public:
  /// Seconds of scaled time of this frame (fixedDeltaTime inside FixedUpdate).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  /// 0 pauses the game: scaled time, physics steps, scaled waits and scaled tweens stop.
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static uint64_t frameCount();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static int targetFrameRate();
  /// The front end's pacing goal in frames per second; -1 for none.
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine

/*
 * Forwards every read and write to the current World's TimeState, so switching worlds switches
 * clocks.
 */
#include "platform/core/Time.h"

#include <cassert>

#include "platform/core/World.h"

namespace engine {
namespace detail {
TimeState& CurrentTime() { return World::Current().timeState(); }
}  // namespace detail

using detail::CurrentTime;

float Time::deltaTime() {
  const auto& t = CurrentTime();
  // Lets the same movement code work in frame updates and physics steps.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return CurrentTime().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return CurrentTime().fixedDeltaTime; }
float Time::timeScale() { return CurrentTime().timeScale; }
void Time::SetTimeScale(float scale) {
  assert(scale >= 0 && "time scale cannot be negative");
  // With asserts compiled out, a negative scale becomes 0, which pauses.
  CurrentTime().timeScale = scale < 0 ? 0 : scale;
}
// The clock is kept as a double and narrowed only here; the scheduler compares the doubles
// directly.
float Time::time() { return static_cast<float>(CurrentTime().time); }
float Time::unscaledTime() { return static_cast<float>(CurrentTime().unscaledTime); }
uint64_t Time::frameCount() { return CurrentTime().frameCount; }
float Time::maximumDeltaTime() { return CurrentTime().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { CurrentTime().maximumDeltaTime = seconds; }
int Time::targetFrameRate() { return CurrentTime().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { CurrentTime().targetFrameRate = fps; }

}  // namespace engine

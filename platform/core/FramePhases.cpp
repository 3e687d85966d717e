/*
 * Splits a thread's wall time by phase with one running stopwatch: each switch charges the time
 * since the previous switch to the phase being left, then restarts the count for the phase
 * entered.
 */
#include "platform/core/FramePhases.h"

namespace engine::FramePhases {

const char* Name(Phase p) {
  switch (p) {
    case Phase::Other:
      return "other";
    case Phase::Crowd:
      return "crowd";
    case Phase::PhysicsSync:
      return "sync";
    case Phase::TriggerSensing:
      return "triggers";
    case Phase::Contacts:
      return "contacts";
    case Phase::GameComponents:
      return "game";
    case Phase::Count:
      break;
  }
  return "?";
}

namespace detail {
State& Current() {
  thread_local State state;
  return state;
}

void Switch(State& s, Phase to) {
  auto now = std::chrono::steady_clock::now();
  s.ms[static_cast<int>(s.current)] +=
      std::chrono::duration<double, std::milli>(now - s.since).count();
  s.since = now;
  s.current = to;
}
}  // namespace detail

void Start() {
  detail::State& s = detail::Current();
  s = {};
  s.on = true;
  s.since = std::chrono::steady_clock::now();
}

Totals Stop() {
  detail::State& s = detail::Current();
  if (!s.on) return s.ms;
  // Charges the stretch since the last switch to the phase still current; without it that time
  // would be missing from the totals.
  detail::Switch(s, Phase::Other);
  s.on = false;
  return s.ms;
}

}  // namespace engine::FramePhases

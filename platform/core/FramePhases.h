#pragma once
// FramePhases: where the main thread's frame time goes, by phase, for the benches. Off unless
// a bench switches it on; then each phase scope adds the main thread's wall time spent inside
// it (waiting for workers included), less the time of scopes nested in it, so the phases sum
// to the time measured and nothing counts twice.
//
//   { engine::FramePhases::Scope s(engine::FramePhases::Phase::Crowd); crowd.Update(dt); }
//
//   engine::FramePhases::Start();           // a bench, before the frames it measures
//   world.Tick(dt);  ...
//   engine::FramePhases::Totals t = engine::FramePhases::Stop();   // ms by phase
#include <array>
#include <chrono>
#include <cstdint>

namespace engine::FramePhases {

enum class Phase : uint8_t {
  Other,           // everything no scope below claims
  Crowd,           // the navigation agents' move (crowd update, agents in and out)
  PhysicsSync,     // moved colliders into the physics library, its step, bodies written back
  TriggerSensing,  // the trigger pairs of a step
  Contacts,        // contact tracking: what began and ended, the callbacks
  GameComponents,  // Start, FixedUpdate, Update, LateUpdate, routines, timed calls, tweens
  Count
};
constexpr int kPhases = static_cast<int>(Phase::Count);

/// Phase names as the benches print them.
const char* Name(Phase p);

/// Milliseconds by phase, indexed by Phase; Other holds what no scope claimed.
using Totals = std::array<double, kPhases>;

/// Starts taking times on this thread (from zero); everything until Stop counts as Other
/// unless a scope claims it.
void Start();
/// Stops and returns the times taken since Start.
Totals Stop();

namespace detail {
struct State {
  bool on = false;
  Phase current = Phase::Other;
  std::chrono::steady_clock::time_point since;
  Totals ms{};
};
State& Current();
void Switch(State& s, Phase to);
}  // namespace detail

/// Claims the time until its end for `phase` (on the thread that made it). Costs a flag test
/// while times are not taken.
class Scope {
 public:
  explicit Scope(Phase phase) {
    detail::State& s = detail::Current();
    if (!s.on) return;
    state_ = &s;
    outer_ = s.current;
    detail::Switch(s, phase);
  }
  ~Scope() {
    if (state_ && state_->on) detail::Switch(*state_, outer_);
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  detail::State* state_ = nullptr;
  Phase outer_ = Phase::Other;
};

}  // namespace engine::FramePhases

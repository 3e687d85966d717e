/*
 * Keeps a short history of positions for each trail, newest first, keyed by the trail's address.
 * Track ages and extends one history and marks it seen; Sweep erases the unmarked ones and resets
 * the marks.
 */
#include "platform/backend/TrailTracker.h"

#include "platform/render/TrailRenderer.h"

namespace engine::backend {

namespace {
// Closer points add nothing visible and would only grow the ribbon.
constexpr float kMinStep = 0.05f;
}  // namespace

const std::deque<TrailTracker::Point>& TrailTracker::Track(const TrailRenderer& trail,
                                                           Vector3 position, float now) {
  State& s = trails_[&trail];
  s.seen = true;
  if (s.clears != trail.clearCount()) {
    s.points.clear();
    s.clears = trail.clearCount();
  }
  while (!s.points.empty() && now - s.points.back().time > trail.time) s.points.pop_back();
  // Expiry ran first, so an emitting trail at rest gets a fresh point once its last one has aged
  // out.
  bool moved = s.points.empty() || (s.points.front().position - position).magnitude() > kMinStep;
  if (trail.emitting && moved) s.points.push_front({position, now});
  return s.points;
}

void TrailTracker::Sweep() {
  for (auto it = trails_.begin(); it != trails_.end();) {
    if (!it->second.seen) {
      it = trails_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace engine::backend

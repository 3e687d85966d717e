#pragma once
// TrailTracker: the points each TrailRenderer has left behind. The data model keeps only a
// trail's settings, so the window remembers where the object was over the trail's `time`.
#include <deque>
#include <unordered_map>

#include "platform/core/Vector.h"

namespace engine {
class TrailRenderer;
}

namespace engine::backend {

class TrailTracker {
 public:
  struct Point {
    Vector3 position;
    float time;  // Time::time() when it was left
  };

  /// Called once per drawn frame for every active trail, before Sweep.
  const std::deque<Point>& Track(const TrailRenderer& trail, Vector3 position, float now);
  /// Forgets trails that were not tracked since the last sweep (destroyed or switched off).
  void Sweep();
  size_t size() const { return trails_.size(); }

 private:
  struct State {
    std::deque<Point> points;
    int clears = 0;
    bool seen = false;
  };
  std::unordered_map<const TrailRenderer*, State> trails_;
};

}  // namespace engine::backend

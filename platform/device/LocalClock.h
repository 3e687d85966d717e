#pragma once
// LocalClock: the device's wall clock, the moment now and the local time offset that applies
// at a moment. The system clock by default; tests and the scenario runner put in a FixedClock
// so runs repeat exactly.
#include <chrono>

namespace engine {

class LocalClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~LocalClock() = default;
  /// The moment now (UTC based, like std::chrono::system_clock).
  virtual TimePoint Now() const;
  /// Local time minus UTC at moment `t` (daylight saving included).
  virtual std::chrono::seconds UtcOffset(TimePoint t) const;
};

}  // namespace engine

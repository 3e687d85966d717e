#pragma once
// FixedClock: a wall clock that shows a set moment and offset and moves only when told.
#include "platform/device/LocalClock.h"

namespace engine {

class FixedClock final : public LocalClock {
 public:
  FixedClock(TimePoint now, std::chrono::seconds utcOffset) : now_(now), offset_(utcOffset) {}
  TimePoint Now() const override { return now_; }
  std::chrono::seconds UtcOffset(TimePoint) const override { return offset_; }
  void Set(TimePoint now) { now_ = now; }
  void Advance(std::chrono::nanoseconds d) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
  }

 private:
  TimePoint now_;
  std::chrono::seconds offset_;
};

}  // namespace engine

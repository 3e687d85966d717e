/*
 * Reads the system clock and asks the C library for the local offset that applies at the given
 * moment.
 */
#include "platform/device/LocalClock.h"

#include <ctime>

namespace engine {

LocalClock::TimePoint LocalClock::Now() const { return std::chrono::system_clock::now(); }

std::chrono::seconds LocalClock::UtcOffset(TimePoint t) const {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace engine

#include "economy/StoredAmount.h"

#include <algorithm>
#include <limits>

#include "platform/storage/PlayerPrefs.h"

int StoredAmount::Add(int current, int delta) {
  if (!read_) {
    read_ = true;
    // A negative stored amount (edited, or from a build that let it sink) counts as none.
    current = std::max(0, engine::PlayerPrefs::GetInt(key_, 0));
  }
  // The amount stops at the ends of the int range instead of wrapping.
  const long long sum = static_cast<long long>(current) + delta;
  const int amount = static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  engine::PlayerPrefs::SetInt(key_, amount);
  return amount;
}

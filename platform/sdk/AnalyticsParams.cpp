/*
 * Searches a plain vector from the front, which keeps the keys in order.
 */
#include "platform/sdk/AnalyticsParams.h"

namespace engine::sdk {

void AnalyticsParams::Set(std::string_view key, AnalyticsValue value) {
  for (auto& [k, v] : entries_)
    if (k == key) {
      v = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into the vector; adding a key may invalidate it.
const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace engine::sdk

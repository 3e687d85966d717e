#pragma once
// How long a reliability test runs: a short default for ctest, a longer run when scripts/soak
// sets the variable (e.g. MARCHLINE_AD_SESSIONS=100000).
#include <cstdlib>
#include <string>

namespace reliability {

/// The whole number in the environment variable `name`, or `fallback` when unset or bad.
inline long long Scale(const char* name, long long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  return end && *end == '\0' && v > 0 ? v : fallback;
}

}  // namespace reliability

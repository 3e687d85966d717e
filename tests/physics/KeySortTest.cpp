// The contacts' sort: the order a stable sort gives, for small and large lists, keys that differ
// in few or in all bytes, many equal keys, on 1, 2 and 8 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Workers.h"
#include "platform/physics/bullet/KeySort.h"

namespace {

struct SortRecord {
  uint64_t key;
  uint32_t order;  // place before the sort: equal keys must keep it
  bool operator==(const SortRecord&) const = default;
};

struct SortCase {
  const char* name;
  size_t count;
  uint64_t (*key)(std::mt19937_64&);
};

uint64_t SortPairKey(std::mt19937_64& rng) {  // two collider ids below 3,000, smaller one first
  uint64_t a = rng() % 3000, b = rng() % 3000;
  return (std::min(a, b) << 32) | std::max(a, b);
}
uint64_t FewKeys(std::mt19937_64& rng) { return (rng() % 5) << 40; }
uint64_t AnyKey(std::mt19937_64& rng) { return rng(); }
uint64_t LowByteOnly(std::mt19937_64& rng) { return 0xabcd000000000000ull | (rng() & 0xff); }

TEST(KeySort, GivesTheStableOrderForAnyListAndThreadCount) {
  const SortCase cases[] = {
      {"a few pairs", 40, SortPairKey},
      {"pairs below the spreading", engine::detail::kKeySortSpreadFrom - 1, SortPairKey},
      {"many pairs", 60000, SortPairKey},
      {"five keys, all equal below", 30000, FewKeys},
      {"keys differing in every byte", 30000, AnyKey},
      {"only the lowest byte differs", 20000, LowByteOnly},
  };
  const int before = engine::Workers::Threads();
  for (const SortCase& c : cases) {
    std::mt19937_64 rng(7);
    std::vector<SortRecord> input;
    for (uint32_t i = 0; i < c.count; ++i) input.push_back({c.key(rng), i});
    std::vector<SortRecord> expected = input;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const SortRecord& x, const SortRecord& y) { return x.key < y.key; });
    engine::detail::KeySortScratch<SortRecord> scratch;
    for (int threads : {1, 2, 8}) {
      engine::Workers::SetThreads(threads);
      std::vector<SortRecord> v = input;
      engine::detail::SortByKey(v, scratch);
      EXPECT_TRUE(v == expected) << c.name << ", " << threads << " threads";
    }
  }
  engine::Workers::SetThreads(before);
}

}  // namespace

#pragma once
// SortByKey: a stable sort of records by their 64-bit `key`, in time linear in the records (a
// radix sort on the bytes in which the keys differ). From kSpreadFrom records on the work is
// spread over engine::Workers: the highest byte that differs parts the records into 256
// buckets (runs of records counted and placed by the workers, in run order), then each bucket
// is sorted on the lower bytes by a worker. Both steps are stable, so the order is the one a
// stable sort on one thread gives, for any number of threads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Workers.h"

namespace engine::detail {

/// Records sorted on the calling thread alone below this many.
inline constexpr size_t kKeySortSpreadFrom = size_t{1} << 13;
/// Records a worker counts and places at a time.
inline constexpr size_t kKeySortRun = 8192;

/// Scratch kept between sorts (no allocation once grown).
template <class T>
struct KeySortScratch {
  std::vector<T> records;
  std::vector<uint32_t> counts;  // per run, 256 bucket counts
};

namespace key_sort {
/// One counting pass per byte set in `differ` below bit `below`, between `v` and `other`;
/// the result ends in `v`.
template <class T>
void ByBytes(T* v, T* other, size_t n, uint64_t differ, int below) {
  T* src = v;
  T* dst = other;
  for (int shift = 0; shift < below; shift += 8) {
    if (((differ >> shift) & 0xff) == 0) continue;
    uint32_t count[256] = {};
    for (size_t i = 0; i < n; ++i) ++count[(src[i].key >> shift) & 0xff];
    uint32_t sum = 0;
    for (uint32_t& c : count) sum += std::exchange(c, sum);
    for (size_t i = 0; i < n; ++i) dst[count[(src[i].key >> shift) & 0xff]++] = src[i];
    std::swap(src, dst);
  }
  if (src != v) std::copy(src, src + n, v);
}
}  // namespace key_sort

template <class T>
void SortByKey(std::vector<T>& v, KeySortScratch<T>& scratch) {
  if (v.size() < 64) {
    std::stable_sort(v.begin(), v.end(), [](const T& x, const T& y) { return x.key < y.key; });
    return;
  }
  // The bytes all keys share (the high bytes of small ids) take no pass.
  uint64_t differ = 0;
  for (const T& t : v) differ |= t.key ^ v.front().key;
  std::vector<T>& other = scratch.records;
  other.resize(v.size());
  if (v.size() < kKeySortSpreadFrom || differ == 0) {
    key_sort::ByBytes(v.data(), other.data(), v.size(), differ, 64);
    return;
  }
  int top = 56;
  while (((differ >> top) & 0xff) == 0) top -= 8;
  auto digit = [top](const T& t) { return static_cast<uint32_t>((t.key >> top) & 0xff); };
  const size_t runs = (v.size() + kKeySortRun - 1) / kKeySortRun;
  std::vector<uint32_t>& counts = scratch.counts;
  counts.assign(runs * 256, 0);
  auto eachInRun = [&](size_t r, auto&& fn) {
    for (size_t i = r * kKeySortRun, end = std::min(v.size(), i + kKeySortRun); i < end; ++i)
      fn(v[i]);
  };
  Workers::For(runs, [&](size_t r) {
    uint32_t* count = &counts[r * 256];
    eachInRun(r, [&](const T& t) { ++count[digit(t)]; });
  });
  // Each run's first place in each bucket: buckets in order, runs in order within them.
  uint32_t bucketStart[257];
  uint32_t sum = 0;
  for (uint32_t b = 0; b < 256; ++b) {
    bucketStart[b] = sum;
    for (size_t r = 0; r < runs; ++r) sum += std::exchange(counts[r * 256 + b], sum);
  }
  bucketStart[256] = sum;
  Workers::For(runs, [&](size_t r) {
    uint32_t* place = &counts[r * 256];
    eachInRun(r, [&](const T& t) { other[place[digit(t)]++] = t; });
  });
  // Each bucket sorted on the lower bytes, then back into v.
  Workers::For(256, [&](size_t b) {
    const uint32_t first = bucketStart[b], n = bucketStart[b + 1] - first;
    if (n == 0) return;
    key_sort::ByBytes(other.data() + first, v.data() + first, n, differ, top);
    std::copy(other.begin() + first, other.begin() + first + n, v.begin() + first);
  });
}

}  // namespace engine::detail

#pragma once
// CastComponent<T>(c): dynamic_cast<T*>(c), remembered per class of `c` (by its
// ComponentType::index). A failed dynamic_cast compares class names up the whole hierarchy, and
// a search through an object's components fails on most of them, every frame. Safe from any
// thread: a scene read ahead on a loader thread casts while the main thread plays, and each
// answer is the same whoever works it out first.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine::detail {

/// Classes past this index are cast without the memo (there are a few hundred).
inline constexpr int kCastMemoClasses = 1024;

template <class T, class C>
T* CastComponent(C* c) {
  // One word a class: 0 not asked yet, 1 not a T, else offset * 4 + 2 (the offset from the
  // component to its T part, which may be negative).
  static std::atomic<std::int64_t> known[kCastMemoClasses];
  if (!c) return nullptr;  // a slot emptied while its component is being destroyed
  int index = c->typeIndex();
  if (index < 0 || index >= kCastMemoClasses) return dynamic_cast<T*>(c);
  std::atomic<std::int64_t>& k = known[index];
  auto* bytes = reinterpret_cast<char*>(c);
  std::int64_t word = k.load(std::memory_order_relaxed);
  if (word == 1) return nullptr;
  if (word != 0) return reinterpret_cast<T*>(bytes + (word - 2) / 4);
  T* p = dynamic_cast<T*>(c);
  k.store(p ? (reinterpret_cast<const char*>(p) - bytes) * 4 + 2 : 1, std::memory_order_relaxed);
  return p;
}

}  // namespace engine::detail

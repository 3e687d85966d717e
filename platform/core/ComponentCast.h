#pragma once
// CastComponent<T>(c): dynamic_cast<T*>(c), remembered per class of `c` (by its
// ComponentType::index). A failed dynamic_cast compares class names up the whole hierarchy, and
// a search through an object's components fails on most of them, every frame. Main thread only,
// like the scene itself.
#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T, class C>
T* CastComponent(C* c) {
  struct Known {
    signed char state = 0;      // 0 not asked yet, 1 a T, -1 not a T
    std::ptrdiff_t offset = 0;  // from the component to its T part
  };
  static std::vector<Known> known;
  if (!c) return nullptr;  // a slot emptied while its component is being destroyed
  int index = c->typeIndex();
  if (index < 0) return dynamic_cast<T*>(c);
  auto slot = static_cast<size_t>(index);
  if (slot >= known.size()) known.resize(slot + 1);
  Known& k = known[slot];
  auto* bytes = reinterpret_cast<char*>(c);
  if (k.state > 0) return reinterpret_cast<T*>(bytes + k.offset);
  if (k.state < 0) return nullptr;
  T* p = dynamic_cast<T*>(c);
  k.state = p ? 1 : -1;
  if (p) k.offset = reinterpret_cast<const char*>(p) - bytes;
  return p;
}

}  // namespace engine::detail

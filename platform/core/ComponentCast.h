#pragma once
// CastComponent<T>(c): dynamic_cast<T*>(c), remembered per dynamic class of `c`. A failed
// dynamic_cast compares class names up the whole hierarchy, and a search through an object's
// components fails on most of them, every frame. Main thread only, like the scene itself.
#include <cstddef>
#include <typeinfo>
#include <vector>

namespace engine::detail {

template <class T, class C>
T* CastComponent(C* c) {
  struct Known {
    const std::type_info* type;
    bool isT;
    std::ptrdiff_t offset;  // from the component to its T part
  };
  static std::vector<Known> known;
  if (!c) return nullptr;  // a slot emptied while its component is being destroyed
  const std::type_info* type = &typeid(*c);
  auto* bytes = reinterpret_cast<char*>(c);
  for (const Known& k : known)
    if (k.type == type) return k.isT ? reinterpret_cast<T*>(bytes + k.offset) : nullptr;
  T* p = dynamic_cast<T*>(c);
  const auto* at = reinterpret_cast<const char*>(p);
  known.push_back({type, p != nullptr, p ? at - bytes : 0});
  return p;
}

}  // namespace engine::detail

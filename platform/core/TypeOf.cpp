#include "platform/core/TypeOf.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace engine::detail {

std::string ComponentTypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : t.name();
  constexpr std::string_view prefix = "engine::";
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

int NextComponentTypeIndex() {
  // Atomic: a loader thread may name a class first while the main thread names another.
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail

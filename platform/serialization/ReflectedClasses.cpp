/*
 * Holds one lazily created entry per component type, keyed by the descriptor's address rather than
 * its name.
 */
#include "platform/serialization/ReflectedClasses.h"

#include <map>
#include <memory>

namespace engine {
namespace {
std::map<const ComponentType*, std::unique_ptr<ReflectedClass>>& ClassTable() {
  static std::map<const ComponentType*, std::unique_ptr<ReflectedClass>> table;
  return table;
}
}  // namespace

ReflectedClass& ReflectedClasses::Get(const ComponentType& type) {
  // operator[] inserts a null pointer for a new type, so the next line fills it exactly once.
  auto& slot = ClassTable()[&type];
  if (!slot) slot = std::make_unique<ReflectedClass>();
  return *slot;
}

const ReflectedClass* ReflectedClasses::Find(const ComponentType& type) {
  auto it = ClassTable().find(&type);
  return it == ClassTable().end() ? nullptr : it->second.get();
}

}  // namespace engine

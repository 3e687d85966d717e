#include "platform/serialization/ReflectedClasses.h"

#include <map>
#include <memory>

namespace engine {
namespace {
std::map<const ComponentType*, std::unique_ptr<ReflectedClass>>& Table() {
  static std::map<const ComponentType*, std::unique_ptr<ReflectedClass>> table;
  return table;
}
}  // namespace

ReflectedClass& ReflectedClasses::Get(const ComponentType& type) {
  auto& slot = Table()[&type];
  if (!slot) slot = std::make_unique<ReflectedClass>();
  return *slot;
}

const ReflectedClass* ReflectedClasses::Find(const ComponentType& type) {
  auto it = Table().find(&type);
  return it == Table().end() ? nullptr : it->second.get();
}

}  // namespace engine

#include "platform/core/ComponentType.h"

namespace engine {
namespace {
std::map<std::string, ComponentType*, std::less<>>& Table() {
  static std::map<std::string, ComponentType*, std::less<>> table;
  return table;
}
}  // namespace

ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second;
}

void ComponentRegistry::Add(ComponentType* type) { Table()[type->name] = type; }

const std::map<std::string, ComponentType*, std::less<>>& ComponentRegistry::All() {
  return Table();
}

}  // namespace engine

/*
 * Holds the table of component classes by name. It is built on first use, so even a static
 * initialiser can register a class.
 */
#include "platform/core/ComponentType.h"

namespace engine {
namespace {
std::map<std::string, ComponentType*, std::less<>>& TypeTable() {
  static std::map<std::string, ComponentType*, std::less<>> table;
  return table;
}
}  // namespace

ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto it = TypeTable().find(name);
  return it == TypeTable().end() ? nullptr : it->second;
}

// A later type of the same name replaces the earlier one.
void ComponentRegistry::Add(ComponentType* type) { TypeTable()[type->name] = type; }

const std::map<std::string, ComponentType*, std::less<>>& ComponentRegistry::All() {
  return TypeTable();
}

}  // namespace engine

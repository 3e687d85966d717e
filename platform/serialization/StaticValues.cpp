/*
 * Keeps one table of value pointers and type descriptions by name, built at its first use so that
 * registration order does not matter.
 */
#include "platform/serialization/StaticValues.h"

namespace engine {
namespace {
std::map<std::string, StaticValues::Entry>& Table() {
  static std::map<std::string, StaticValues::Entry> table;
  return table;
}
}  // namespace

void StaticValues::Add(const std::string& name, const TypeDesc& type, void* value) {
  Table()[name] = Entry{&type, value};
}

const std::map<std::string, StaticValues::Entry>& StaticValues::All() { return Table(); }

}  // namespace engine

#include "platform/serialization/DumpSections.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, DumpSections::Writer>>& Table() {
  static std::vector<std::pair<std::string, DumpSections::Writer>> table;
  return table;
}
}  // namespace

void DumpSections::Add(const std::string& name, Writer writer) {
  for (auto& [n, w] : Table())
    if (n == name) {
      w = std::move(writer);
      return;
    }
  Table().emplace_back(name, std::move(writer));
}

const std::vector<std::pair<std::string, DumpSections::Writer>>& DumpSections::All() {
  return Table();
}

}  // namespace engine

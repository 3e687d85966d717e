#include "platform/serialization/DumpSections.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, DumpSections::Writer>>& SectionTable() {
  static std::vector<std::pair<std::string, DumpSections::Writer>> table;
  return table;
}
}  // namespace

void DumpSections::Add(const std::string& name, Writer writer) {
  for (auto& [n, w] : SectionTable())
    if (n == name) {
      w = std::move(writer);
      return;
    }
  SectionTable().emplace_back(name, std::move(writer));
}

const std::vector<std::pair<std::string, DumpSections::Writer>>& DumpSections::All() {
  return SectionTable();
}

}  // namespace engine

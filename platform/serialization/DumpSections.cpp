#include "platform/serialization/DumpSections.h"

#include <mutex>

namespace engine {
namespace {
// Start-up registers sections from two threads at once: the component classes' registration
// and the stored settings' opening.
std::mutex gAdding;

std::vector<std::pair<std::string, DumpSections::Writer>>& SectionTable() {
  static std::vector<std::pair<std::string, DumpSections::Writer>> table;
  return table;
}
}  // namespace

void DumpSections::Add(const std::string& name, Writer writer) {
  std::lock_guard hold(gAdding);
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

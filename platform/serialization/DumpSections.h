#pragma once
// Extra top-level sections of a state dump ("prefs", "analytics", "sounds", "ads"), each made
// by the module that owns the data. Registered once at start-up, from any thread; read once
// start-up is over.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class DumpSections {
 public:
  using Writer = std::function<nlohmann::json()>;
  /// Adds or replaces the section called `name`.
  static void Add(const std::string& name, Writer writer);
  static const std::vector<std::pair<std::string, Writer>>& All();
};

}  // namespace engine

#pragma once
// StateDump: the state of a World as JSON, in the form `marchline run --dump` writes:
//   {"frame", "time", "timeScale",
//    "objects": [{"path", "active", "tag", "layer", "position", "rotation",
//                 "components": [{"type", "enabled", "fields": {...}}]}],
//    "statics": {...}, "prefs": {...}, "analytics": [...], "sounds": [...], "ads": [...]}
// Objects in scene order (depth first), keys sorted: the same state gives the same bytes.
// "position" and "rotation" (Euler degrees) are world values. The sections after "statics"
// come from DumpSections; missing ones are written empty.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;
class World;

class StateDump {
 public:
  static nlohmann::json Make(World& world);
  static nlohmann::json Object(const GameObject& go);
  /// Writes Make(world) to `path` (indented, one final newline); false with a log line
  /// when the file cannot be written.
  static bool WriteFile(World& world, const std::string& path);
};

}  // namespace engine

#pragma once
// Script: the events of a scenario run (`marchline run --script S`), JSON:
//   {"events": [{"frame": 10, "key": "A"},
//               {"frame": 20, "pointer": "down", "x": 540, "y": 1600},
//               {"frame": 21, "pointer": "move", "x": 640, "y": 1600},
//               {"frame": 90, "pointer": "up"},
//               {"frame": 400, "click": "/UI/WinPopup/Continue"},
//               {"frame": 300, "dump": "state-300.json"}]}
// Pointer, key and click events of frame f are applied just before frame f is ticked (the
// game sees them while Time.frameCount is f); a dump of frame f is written after it (frame 0:
// before the first tick). Events of one frame keep the file's order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace marchline {

struct ScriptEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Click, Dump };
  Kind kind = Kind::Key;
  long long frame = 0;
  float x = 0, y = 0;  // pixels, origin bottom-left (pointer events)
  bool hasPosition = false;
  engine::KeyCode key = engine::KeyCode::A;
  std::string text;  // click: object path; dump: output file
};

struct Script {
  /// Sorted by frame, file order kept within a frame.
  std::vector<ScriptEvent> events;
  long long lastFrame() const { return events.empty() ? 0 : events.back().frame; }

  /// Parses a script; on a bad one returns nullopt with `error` naming the event and key.
  static std::optional<Script> Parse(std::string_view text, const std::string& file,
                                     std::string& error);
  static std::optional<Script> Load(const std::string& path, std::string& error);
  /// "A" -> KeyCode::A, ... (the names of engine::KeyCode).
  static std::optional<engine::KeyCode> KeyByName(std::string_view name);
  /// KeyCode::A -> "A" (the inverse of KeyByName).
  static std::string_view KeyName(engine::KeyCode key);
};

}  // namespace marchline

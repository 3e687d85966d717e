/*
 * Reads a JSON script into a list of events sorted by frame, and maps key names to key codes and
 * back. Load reads the file and hands its text to Parse, which checks and converts the events one
 * by one. The helpers report a bad event by throwing, with its file and index in the message.
 * Parse catches that and the JSON library's own exceptions, so a caller gets either a whole script
 * or nullopt with an error text.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace marchline {

using nlohmann::json;

namespace {
// Indexed by KeyCode's value in both directions, so the names must stand in the enum's order; a
// new key code needs its name at the same place.
constexpr std::array<std::string_view, static_cast<size_t>(engine::KeyCode::Count)> kKeyNames{
    "A",      "B",         "X",          "Z",       "Escape",    "Space",
    "Return", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "F11"};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The contains test must come first: operator[] on a const json object requires the key to exist.
float Coordinate(const json& e, const char* key, const std::string& where) {
  if (!e.contains(key) || !e[key].is_number())
    throw ScriptError(where + ": \"" + key + "\" must be a number of pixels");
  return e[key].get<float>();
}

void ReadPointer(const json& e, ScriptEvent& ev, const std::string& where) {
  const json& p = e["pointer"];
  std::string kind = p.is_string() ? p.get<std::string>() : "";
  if (kind == "down")
    ev.kind = ScriptEvent::Kind::PointerDown;
  else if (kind == "move")
    ev.kind = ScriptEvent::Kind::PointerMove;
  else if (kind == "up")
    ev.kind = ScriptEvent::Kind::PointerUp;
  else
    throw ScriptError(where + ": \"pointer\" must be \"down\", \"move\" or \"up\"");
  // Only an "up" may leave out its position. Once x or y is given, both are required: an "up" with
  // x alone fails on the missing y.
  ev.hasPosition = e.contains("x") || e.contains("y") || kind != "up";
  if (ev.hasPosition) {
    ev.x = Coordinate(e, "x", where);
    ev.y = Coordinate(e, "y", where);
  }
}

ScriptEvent ReadScriptEvent(const json& e, const std::string& where) {
  if (!e.is_object()) throw ScriptError(where + ": an event is an object");
  ScriptEvent ev;
  if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)
    throw ScriptError(where + ": \"frame\" must be a frame number (0 or more)");
  ev.frame = e["frame"].get<long long>();
  int kinds = 0;
  // Each test adds 0 or 1, so an event with both "key" and "click" counts 2 and one with only a
  // frame counts 0; both are refused.
  for (const char* k : {"pointer", "key", "click", "dump"}) kinds += e.contains(k);
  if (kinds != 1)
    throw ScriptError(where + ": an event has one of \"pointer\", \"key\", \"click\", \"dump\"");
  // Catches misspelt keys, which would otherwise be ignored. x and y pass for every kind of event
  // but are read only for pointers.
  for (const auto& [key, value] : e.items())
    if (key != "frame" && key != "pointer" && key != "key" && key != "click" && key != "dump" &&
        key != "x" && key != "y")
      throw ScriptError(where + ": unknown key \"" + key + "\"");
  if (e.contains("pointer")) {
    ReadPointer(e, ev, where);
  } else if (e.contains("key")) {
    auto key = e["key"].is_string() ? Script::KeyByName(e["key"].get<std::string>()) : std::nullopt;
    if (!key) throw ScriptError(where + ": unknown key name " + e["key"].dump());
    ev.kind = ScriptEvent::Kind::Key;
    ev.key = *key;
  } else {
    // Exactly one kind is present by now, so an event that is not a click here is a dump.
    bool click = e.contains("click");
    const json& v = click ? e["click"] : e["dump"];
    if (!v.is_string() || v.get<std::string>().empty())
      throw ScriptError(where + (click ? ": \"click\" must be an object path"
                                       : ": \"dump\" must be a file name"));
    ev.kind = click ? ScriptEvent::Kind::Click : ScriptEvent::Kind::Dump;
    ev.text = v.get<std::string>();
  }
  return ev;
}
}  // namespace

// The match is exact and case-sensitive: "a" finds nothing, "Z" at index 3 gives the code with
// value 3.
std::optional<engine::KeyCode> Script::KeyByName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<engine::KeyCode>(i);
  return std::nullopt;
}

// at() throws std::out_of_range for a value past the table, such as KeyCode::Count.
std::string_view Script::KeyName(engine::KeyCode key) {
  return kKeyNames.at(static_cast<size_t>(key));
}

std::optional<Script> Script::Parse(std::string_view text, const std::string& file,
                                    std::string& error) {
  try {
    json doc = json::parse(text.begin(), text.end());
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
      throw ScriptError(file + ": a script is {\"events\": [...]}");
    Script s;
    for (size_t i = 0; i < doc["events"].size(); ++i)
      s.events.push_back(
          ReadScriptEvent(doc["events"][i], file + ": events[" + std::to_string(i) + "]"));
    // Session walks the events with one forward index and lastFrame reads the last one, so both
    // need this order. Being stable, it turns frames 20, 10, 20 into 10, 20, 20 with the two at 20
    // as in the file.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return s;
  } catch (const json::exception& e) {
    error = file + ": not valid JSON: " + e.what();
  } catch (const ScriptError& e) {
    error = e.what();
  }
  return std::nullopt;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // The whole text is held in memory, and the path goes along so that Parse's errors name the
  // file.
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

}  // namespace marchline

/*
 * Searches a JSON dump from front to back and returns pointers into it, so a result is valid only
 * while the caller's dump lives unchanged.
 */
#include "support/DumpQuery.h"

#include <fstream>

namespace support {

using nlohmann::json;

const json* ObjectAt(const json& dump, const std::string& path) {
  if (!dump.contains("objects")) return nullptr;
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

const json* FieldsOf(const json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const json& c : object["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

const json* FieldsAt(const json& dump, const std::string& path, const std::string& type) {
  const json* object = ObjectAt(dump, path);
  return object ? FieldsOf(*object, type) : nullptr;
}

json ReadDump(const std::string& file) {
  std::ifstream in(file);
  // With exceptions turned off, bad text or a file that did not open gives a discarded value, in
  // which ObjectAt finds nothing.
  return json::parse(in, nullptr, false, false);
}

}  // namespace support

#pragma once
// Queries on state dumps (StateDump.h): the object at a path, a component's fields by type,
// a dump file read back.
#include <nlohmann/json.hpp>
#include <string>

namespace support {

/// The dumped object at `path` ("/UI/Button"), or null.
const nlohmann::json* ObjectAt(const nlohmann::json& dump, const std::string& path);
/// The fields of the first component of `type` on a dumped object, or null.
const nlohmann::json* FieldsOf(const nlohmann::json& object, const std::string& type);
/// The fields of the first component of `type` on the object at `path`, or null.
const nlohmann::json* FieldsAt(const nlohmann::json& dump, const std::string& path,
                               const std::string& type);
/// A dump file parsed; a null value when it cannot be read or parsed.
nlohmann::json ReadDump(const std::string& file);

}  // namespace support

#pragma once
// FieldWriter: reflected values as JSON for state dumps, in the form scene files use
// (references as paths, enums by name, assets by name). Floats are written in their
// shortest form ("0.1", not "0.10000000149011612"), so dumps stay readable and stable.
#include <nlohmann/json.hpp>

#include "platform/serialization/TypeDesc.h"

namespace engine {

class FieldWriter {
 public:
  static nlohmann::json Write(const TypeDesc& type, const void* value);
  /// Every field of `record` in `owner`, by name.
  static nlohmann::json WriteFields(const RecordDesc& record, const void* owner);
  /// A float as the shortest decimal that reads back as the same float (null if not finite).
  static nlohmann::json Number(float value);
};

}  // namespace engine

#pragma once
// AssetKind: how one asset value type is read from assets.json and shown in dumps. A module with
// asset types (render: materials and meshes, audio: sounds) specialises AssetCodec for its field
// type in its own header and defines Kind() in its .cpp:
//
//   template <> struct engine::AssetCodec<MaterialHandle> {
//     static const engine::AssetKind& Kind();   // prefix "material", section "materials"
//   };
//
// Any field of that type is then loaded from "material:Name" and dumped by name.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/serialization/TypeDesc.h"

namespace engine {

struct AssetKind {
  /// Reference prefix in scene files: "material" for "material:Name". "*" takes any prefix.
  std::string prefix;
  /// Section of assets.json (and of a file's own "assets") holding the records: "materials".
  std::string section;
  /// Sets the field at `value` from asset `name` with its record; false with `error` set.
  /// `section` is where the record was found (useful when prefix is "*").
  std::function<bool(void* value, const std::string& section, const std::string& name,
                     const nlohmann::json& record, std::string& error)>
      load;
  /// Sets the field from a bare text such as a mesh primitive name ("box"); null when only
  /// "prefix:Name" is accepted.
  std::function<bool(void* value, const std::string& text, std::string& error)> loadText;
  /// Empties the field (a JSON null).
  std::function<void(void* value)> clear;
  /// What a dump shows: "material:Name", a primitive name, or "" for none.
  std::function<std::string(const void* value)> name;
};

}  // namespace engine

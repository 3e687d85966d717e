/*
 * Turns a reflected value into JSON by its type description. Write chooses the form from the
 * field's kind, and lists and records lead back into it, records by way of WriteFields. Floats go
 * through Number, references through Path and persistent calls through Calls. No state is kept
 * between calls, and the values are only read.
 */
#include "platform/serialization/FieldWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/serialization/AssetKind.h"
#include "platform/serialization/ObjectPath.h"

namespace engine {

using nlohmann::json;

namespace {
json Floats(const float* f, size_t n) {
  json out = json::array();
  for (size_t i = 0; i < n; ++i) out.push_back(FieldWriter::Number(f[i]));
  return out;
}

// A component gives the path of the object that holds it, so its type is not in the result. A null
// pointer fails both casts and is written as null.
json Path(const Object* o) {
  if (auto* go = dynamic_cast<const GameObject*>(o)) return ObjectPath::Of(*go);
  if (auto* c = dynamic_cast<const Component*>(o)) return ObjectPath::Of(c->gameObject());
  return nullptr;
}

json EnumName(const TypeDesc& type, long long v) {
  for (const auto& [name, value] : type.enumNames)
    if (value == v) return name;
  return v;  // a value with no name still shows
}

// Bits without a name are left out, unlike an unnamed enum value. With names for 1, 2 and 4, the
// bits 5 list the first and the third.
json FlagNames(const TypeDesc& type, long long bits) {
  json out = json::array();
  for (const auto& [name, value] : type.enumNames)
    if (bits & value) out.push_back(name);
  return out;
}

json Arg(const CallArg& arg) {
  if (const auto* b = std::get_if<bool>(&arg)) return *b;
  if (const auto* i = std::get_if<int>(&arg)) return *i;
  if (const auto* f = std::get_if<float>(&arg)) return FieldWriter::Number(*f);
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  return nullptr;
}

json Calls(const std::vector<PersistentCall>& calls) {
  json out = json::array();
  for (const PersistentCall& c : calls) {
    json e = {{"target", Path(c.target.object())}, {"method", c.method}};
    // A call without an argument gets no "arg" key, which keeps it apart from a float argument
    // that is not finite and is written as null.
    if (!std::holds_alternative<std::monostate>(c.arg)) e["arg"] = Arg(c.arg);
    out.push_back(std::move(e));
  }
  return out;
}
}  // namespace

json FieldWriter::Number(float value) {
  if (!std::isfinite(value)) return nullptr;
  char buf[32];
  // The shortest text is read back as a double, because widening 0.1f directly would give
  // 0.10000000149011612. The longest shortest form of a float is far below 32 characters, which
  // leaves room for the terminator strtod needs.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

json FieldWriter::WriteFields(const RecordDesc& record, const void* owner) {
  json out = json::object();
  for (const FieldDesc& f : record.fields)
    out[f.name] = Write(*f.type, f.at(const_cast<void*>(owner)));
  return out;
}

json FieldWriter::Write(const TypeDesc& type, const void* value) {
  void* v = const_cast<void*>(value);  // the accessors take void*; nothing is changed here
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(value);
    case FieldKind::Int:
    case FieldKind::LayerMask:
      return type.getInt(value);
    case FieldKind::Float:
      return Number(static_cast<float>(type.getFloat(value)));
    case FieldKind::String:
      return *static_cast<const std::string*>(value);
    case FieldKind::Enum:
      return EnumName(type, type.getInt(value));
    case FieldKind::Flags:
      return FlagNames(type, type.getInt(value));
    case FieldKind::Vector2:
      // Floats walks on from the address of x, so the components must stay neighbouring floats in
      // the order they are to be written.
      return Floats(&static_cast<const Vector2*>(value)->x, 2);
    case FieldKind::Vector3:
      return Floats(&static_cast<const Vector3*>(value)->x, 3);
    case FieldKind::Vector4:
      return Floats(&static_cast<const Vector4*>(value)->x, 4);
    case FieldKind::Quaternion:
      return Floats(&static_cast<const Quaternion*>(value)->x, 4);
    case FieldKind::Color:
      return Floats(&static_cast<const Color*>(value)->r, 4);
    case FieldKind::List: {
      json out = json::array();
      for (size_t i = 0, n = type.size(value); i < n; ++i)
        out.push_back(Write(*type.element, type.at(v, i)));
      return out;
    }
    case FieldKind::Record:
      return WriteFields(*type.record, value);
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef:
      return Path(type.ref(v)->object());
    case FieldKind::Asset: {
      // A kind without a name function and an asset with an empty name both end as null.
      std::string name = type.asset->name ? type.asset->name(value) : std::string();
      return name.empty() ? json(nullptr) : json(name);
    }
    case FieldKind::Event:
      return Calls(*type.persistent(v));
  }
  return nullptr;
}

}  // namespace engine

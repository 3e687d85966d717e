/*
 * Walks a JSON value and its type description side by side and writes the result through untyped
 * pointers. Read picks a reader by kind; records and lists come back to Read for each member, so
 * they nest freely while the field path grows, as in "Door.points[2]". References, listener
 * targets and asset names go to the Context. Errors are thrown where they are found and nothing is
 * rolled back, so fields read earlier keep their new values.
 */
#include "platform/serialization/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Color.h"
#include "platform/core/Layers.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace engine {

using nlohmann::json;

std::string QuoteJson(const json& j) {
  std::string s = j.dump();
  // Exactly 40 bytes pass whole; a dump of 60 becomes its first 37 plus the dots, 40 again.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

namespace {
// Never returns, so the code after a failed check can rely on the JSON having the right type.
[[noreturn]] void Fail(const std::string& field, const std::string& expected, const json& got) {
  throw LoadError(field, "expected " + expected + ", got " + QuoteJson(got));
}

std::string NameList(const TypeDesc& type) {
  std::string out;
  for (const auto& [name, value] : type.enumNames) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// The result points into the type's own name table, so it lives as long as the type does; null
// means no such name.
const long long* FindEnumValue(const TypeDesc& type, const std::string& name) {
  for (const auto& [n, v] : type.enumNames)
    if (n == name) return &v;
  return nullptr;
}

std::string Indexed(const std::string& field, size_t i) {
  return field + "[" + std::to_string(i) + "]";
}
}  // namespace

void FieldReader::ReadFields(const json& fields, const RecordDesc& record, void* owner,
                             const std::string& prefix) {
  if (!fields.is_object()) Fail(prefix, "an object of fields", fields);
  for (const auto& [key, value] : fields.items()) {
    // Only keys present in the file are visited, so a field left out keeps the value it already
    // had in the owner.
    const FieldDesc* f = record.Find(key);
    if (!f) throw LoadError(prefix + "." + key, record.name + " has no field \"" + key + "\"");
    Read(value, *f->type, f->at(owner), prefix + "." + key);
  }
}

void FieldReader::Read(const json& j, const TypeDesc& type, void* value, const std::string& field) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) Fail(field, "true or false", j);
      *static_cast<bool*>(value) = j.get<bool>();
      return;
    case FieldKind::Int:
    case FieldKind::Float:
      return ReadNumber(j, type, value, field);
    case FieldKind::String:
      if (!j.is_string()) Fail(field, "a text", j);
      *static_cast<std::string*>(value) = j.get<std::string>();
      return;
    case FieldKind::Enum:
      return ReadEnum(j, type, value, field);
    case FieldKind::Flags:
      return ReadFlags(j, type, value, field);
    case FieldKind::LayerMask:
      return ReadLayerMask(j, type, value, field);
    case FieldKind::Vector2:
      // ReadFloats writes on from the address of x, so the vector types must keep their components
      // adjacent and in this order.
      return ReadFloats(j, &static_cast<Vector2*>(value)->x, 2, 2, field, "[x, y]");
    case FieldKind::Vector3:
      return ReadFloats(j, &static_cast<Vector3*>(value)->x, 3, 3, field, "[x, y, z]");
    case FieldKind::Vector4:
      return ReadFloats(j, &static_cast<Vector4*>(value)->x, 4, 4, field, "[x, y, z, w]");
    case FieldKind::Quaternion: {
      float q[4] = {0, 0, 0, 1};
      ReadFloats(j, q, 3, 4, field, "Euler degrees [x, y, z] or [x, y, z, w]");
      // ReadFloats has let through only three or four numbers, so a size other than 3 means four.
      // Those are normalised: [0, 0, 0, 2] becomes [0, 0, 0, 1].
      auto* out = static_cast<Quaternion*>(value);
      *out = j.size() == 3 ? Quaternion::Euler(q[0], q[1], q[2])
                           : Quaternion(q[0], q[1], q[2], q[3]).normalized();
      return;
    }
    case FieldKind::Color: {
      // Read into a local, so a bad element leaves the field untouched. With three numbers the
      // alpha is that of a default Color.
      Color c;
      ReadFloats(j, &c.r, 3, 4, field, "a colour [r, g, b] or [r, g, b, a]");
      *static_cast<Color*>(value) = c;
      return;
    }
    case FieldKind::List:
      return ReadList(j, type, value, field);
    case FieldKind::Record:
      return ReadFields(j, *type.record, value, field);
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef:
      return ReadRef(j, type, value, field);
    case FieldKind::Asset:
      if (j.is_null()) {
        // A kind without a clear function still accepts null, and the field then stays as it was.
        if (type.asset->clear) type.asset->clear(value);
        return;
      }
      if (!j.is_string()) Fail(field, "\"" + type.asset->prefix + ":Name\" or null", j);
      context_.LoadAsset(*type.asset, value, j.get<std::string>(), field);
      return;
    case FieldKind::Event:
      return ReadEvent(j, type, value, field);
  }
}

void FieldReader::ReadNumber(const json& j, const TypeDesc& type, void* value,
                             const std::string& field) {
  if (type.kind == FieldKind::Float) {
    if (!j.is_number()) Fail(field, "a number", j);
    type.setFloat(value, j.get<double>());
    return;
  }
  // 4.0 is taken as 4: hand-written files and generators often write whole numbers that way.
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 4.5 fails the first test. The limit lies just below 2^53, up to which a double holds each
    // whole number exactly, and it keeps the cast below in range.
    if (std::floor(d) != d || std::fabs(d) > 9.0e15) Fail(field, "a whole number", j);
    // Goes round again as an integer, so the range check below also covers values written as 4.0.
    return ReadNumber(json(static_cast<long long>(d)), type, value, field);
  }
  if (!j.is_number_integer()) Fail(field, "a whole number", j);
  // Compared as unsigned first, because a value above the signed 64-bit range would turn negative
  // when read as signed: 18446744073709551615 would become -1 and could pass the range check.
  bool tooBig = j.is_number_unsigned() &&
                j.get<unsigned long long>() > static_cast<unsigned long long>(type.intMax);
  long long v = tooBig ? type.intMax : j.get<long long>();
  if (tooBig || v < type.intMin || v > type.intMax)
    Fail(
        field,
        "a whole number from " + std::to_string(type.intMin) + " to " + std::to_string(type.intMax),
        j);
  type.setInt(value, v);
}

void FieldReader::ReadEnum(const json& j, const TypeDesc& type, void* value,
                           const std::string& field) {
  if (!j.is_string()) Fail(field, "one of " + NameList(type), j);
  const long long* v = FindEnumValue(type, j.get<std::string>());
  if (!v)
    throw LoadError(
        field, type.name + " has no member " + QuoteJson(j) + " (members: " + NameList(type) + ")");
  type.setInt(value, *v);
}

void FieldReader::ReadFlags(const json& j, const TypeDesc& type, void* value,
                            const std::string& field) {
  if (j.is_number_integer()) {
    // A number is stored as given, without being checked against the flag names.
    type.setInt(value, j.get<long long>());
    return;
  }
  if (!j.is_array()) Fail(field, "a list of " + NameList(type) + " or a number", j);
  // Flags worth 1 and 4 give 5. An empty list gives 0, and naming a flag twice changes nothing.
  long long bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    const long long* v = e.is_string() ? FindEnumValue(type, e.get<std::string>()) : nullptr;
    if (!v)
      throw LoadError(Indexed(field, i), type.name + " has no flag " + QuoteJson(e) +
                                             " (flags: " + NameList(type) + ")");
    bits |= *v;
  }
  type.setInt(value, bits);
}

int FieldReader::Context::LayerNamed(const std::string& name) { return Layers::NameToLayer(name); }

void FieldReader::ReadLayerMask(const json& j, const TypeDesc& type, void* value,
                                const std::string& field) {
  if (j.is_number_integer()) {
    // The cast keeps the low 32 bits, so 4294967295 and -1 both select all 32 layers.
    type.setInt(value, static_cast<int>(j.get<long long>()));
    return;
  }
  if (!j.is_array()) Fail(field, "a layer mask: a number or a list of layer names", j);
  unsigned bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    // An element that is not a text takes the same path as an unknown name and fails with its
    // index.
    int layer = j[i].is_string() ? context_.LayerNamed(j[i].get<std::string>()) : -1;
    if (layer < 0) throw LoadError(Indexed(field, i), "no layer called " + QuoteJson(j[i]));
    // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned so that layer 31 can be set too;
    // LayerNamed must return less than 32.
    bits |= 1u << layer;
  }
  type.setInt(value, static_cast<int>(bits));
}

void FieldReader::ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount,
                             const std::string& field, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) Fail(field, what, j);
  // Runs over the list's own length, so when fewer than maxCount numbers are given the rest of out
  // keeps what the caller put there.
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) Fail(Indexed(field, i), "a number", j[i]);
    // Narrowing an out-of-range double is undefined; a file may hold 1e300.
    constexpr double kMax = std::numeric_limits<float>::max();
    out[i] = static_cast<float>(std::clamp(j[i].get<double>(), -kMax, kMax));
  }
}

void FieldReader::ReadList(const json& j, const TypeDesc& type, void* value,
                           const std::string& field) {
  if (!j.is_array()) Fail(field, "a list", j);
  // A fixedSize of 0 marks a list that takes its length from the file; otherwise the lengths must
  // match exactly.
  if (type.fixedSize) {
    if (j.size() != type.fixedSize)
      throw LoadError(field, "expected a list of " + std::to_string(type.fixedSize) +
                                 " values, got " + std::to_string(j.size()));
  } else {
    type.resize(value, j.size());
  }
  // Sized before reading: deferred references point into the elements, which stay put.
  for (size_t i = 0; i < j.size(); ++i)
    Read(j[i], *type.element, type.at(value, i), Indexed(field, i));
}

void FieldReader::ReadRef(const json& j, const TypeDesc& type, void* value,
                          const std::string& field) {
  RefBase& ref = *type.ref(value);
  // Null is settled here, as it needs no object to be found; a path is left to the Context.
  if (j.is_null()) {
    ref.Reset();
    return;
  }
  if (!j.is_string()) Fail(field, "a path, \"prefab:Name\" or null", j);
  context_.DeferRef(ref, type, j.get<std::string>(), field);
}

void FieldReader::ReadEvent(const json& j, const TypeDesc& type, void* value,
                            const std::string& field) {
  auto& calls = *type.persistent(value);
  // Cleared before the null check, so null means no listeners and a list replaces the old ones
  // instead of adding to them.
  calls.clear();
  if (j.is_null()) return;
  if (!j.is_array()) Fail(field, "a list of listeners {\"target\", \"method\"}", j);
  // Sized once up front: DeferCall receives references to the elements, and growing the vector in
  // the loop could move them.
  calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    std::string where = Indexed(field, i);
    if (!e.is_object()) Fail(where, "a listener {\"target\", \"method\"}", e);
    // Checked before the required keys, so a misspelt "methd" is reported by name and not as a
    // missing method.
    for (const auto& [key, v] : e.items())
      if (key != "target" && key != "method" && key != "arg" && key != "component")
        throw LoadError(where, "a listener has no key \"" + key + "\"");
    const json* target = e.contains("target") ? &e["target"] : nullptr;
    const json* method = e.contains("method") ? &e["method"] : nullptr;
    // A missing key is shown as null in the message: expected a path, got null.
    if (!target || !target->is_string())
      Fail(where + ".target", "a path", target ? *target : json());
    if (!method || !method->is_string())
      Fail(where + ".method", "a method name", method ? *method : json());
    PersistentCall& call = calls[i];
    call.method = method->get<std::string>();
    if (e.contains("arg")) {
      const json& a = e["arg"];
      // The integer test must come before the general number test, which is also true for
      // integers; otherwise 3 would arrive as a float. Here 3.0 does stay a float, unlike in
      // ReadNumber. The clamp stays inside float's range of about 3.4e38, which keeps the cast
      // defined.
      if (a.is_boolean())
        call.arg = a.get<bool>();
      else if (a.is_number_integer())
        call.arg = a.get<int>();
      else if (a.is_number())
        call.arg = static_cast<float>(std::clamp(a.get<double>(), -3.0e38, 3.0e38));
      else if (a.is_string())
        call.arg = a.get<std::string>();
      else
        Fail(where + ".arg", "true, false, a number or a text", a);
    }
    // Stays empty when the file names no component type, and is passed on that way.
    std::string component;
    if (e.contains("component")) {
      if (!e["component"].is_string())
        Fail(where + ".component", "a component type name", e["component"]);
      component = e["component"].get<std::string>();
    }
    context_.DeferCall(call, target->get<std::string>(), component, where);
  }
}

}  // namespace engine

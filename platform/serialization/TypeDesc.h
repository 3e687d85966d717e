#pragma once
// TypeDesc: what the loader and the dumper know about one reflected value type, built once per
// C++ type by TypeDescOf<T>() (Reflection.h). Values are reached through `void*` and the
// accessors here, so the JSON side (SceneLoader, StateDump) needs no templates.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {

class Component;
class GameObject;
struct AssetKind;
struct RecordDesc;

/// Specialised next to an asset value type (see AssetKind.h); empty means "not an asset".
template <class T>
struct AssetCodec {};

enum class FieldKind {
  Bool,       // bool
  Int,        // any integral type but bool
  Float,      // float, double
  String,     // std::string
  Enum,       // an enum with names: one name
  Flags,      // an enum with flag names: a set of bits
  LayerMask,  // a layer mask (an `int value` member): an int or a list of layer names
  Vector2,
  Vector3,
  Vector4,
  Quaternion,    // JSON: Euler degrees [x,y,z] or [x,y,z,w]
  Color,         // JSON: [r,g,b] or [r,g,b,a]
  List,          // std::vector<E> (resizable) or std::array<E, N> (fixed)
  Record,        // a plain struct with its own Reflect
  ObjectRef,     // Ref<GameObject>
  TransformRef,  // Ref<Transform>
  ComponentRef,  // Ref<C> for a component class C
  Asset,         // a type with an AssetCodec (materials, meshes, sounds)
  Event,         // Event<...>: its persistent listeners
};

struct TypeDesc {
  FieldKind kind = FieldKind::Int;
  /// Readable type name for messages ("int", "GameState", "list of Transform").
  std::string name;

  // Int, Enum, Flags, LayerMask: the value as a wide integer, whatever the C++ width.
  std::function<long long(const void*)> getInt;
  std::function<void(void*, long long)> setInt;
  /// Int: the values the C++ type holds (a file value outside is an error, not a wrap).
  long long intMin = 0, intMax = 0;
  // Float: the value as a double.
  std::function<double(const void*)> getFloat;
  std::function<void(void*, double)> setFloat;
  /// Enum: member name -> value. Flags: name -> bit value (1 << i).
  std::vector<std::pair<std::string, long long>> enumNames;

  // List
  const TypeDesc* element = nullptr;
  /// 0 for a resizable list; N for std::array<E, N>.
  size_t fixedSize = 0;
  std::function<size_t(const void*)> size;
  std::function<void(void*, size_t)> resize;  // null for fixed arrays
  std::function<void*(void*, size_t)> at;

  // Record
  const RecordDesc* record = nullptr;

  // ObjectRef, TransformRef, ComponentRef: the Ref as its untyped base.
  std::function<RefBase*(void*)> ref;
  /// ComponentRef: the component of the field's type on `go`, or nullptr.
  std::function<Component*(GameObject& go)> pickComponent;

  // Asset
  const AssetKind* asset = nullptr;

  // Event: the persistent listener list.
  std::function<std::vector<PersistentCall>*(void*)> persistent;
};

/// One reflected member of a record or component.
struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  /// The member inside its owner (`owner` is the reflected class, as void*).
  std::function<void*(void*)> at;
  /// An empty reference here is not a set-up fault (`marchline validate` stays quiet).
  bool optional = false;
  /// Declared engine::RuntimeOnly: state of a running component, which a copy starts afresh.
  bool runtimeOnly = false;
};

/// The reflected members of one class, base classes' first.
struct RecordDesc {
  std::string name;
  std::vector<FieldDesc> fields;
  /// Set-up checks of a component class (Reflection::Check), run by `marchline validate` on
  /// the wired objects: each appends one line per fault it finds (`owner` as in FieldDesc::at).
  std::vector<std::function<void(void* owner, std::vector<std::string>& faults)>> checks;
  /// The checks whose faults make the game hang or stop working (Reflection::CheckStops):
  /// listed by validate like the others, and refused by the front ends before anything wakes.
  std::vector<std::function<void(void* owner, std::vector<std::string>& faults)>> stopChecks;

  const FieldDesc* Find(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

}  // namespace engine

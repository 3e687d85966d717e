#pragma once
// Reflection: each component or plain record declares its scene fields and its methods
// callable by name in one static function:
//
//   static void Reflect(engine::Reflection<MeshRenderer>& r) {
//     r.Base<Renderer>();                        // a reflected base class's fields and methods
//     r.Field("materials", &MeshRenderer::materials);
//     r.Method("Play", &ParticleSystem::Play);   // void() or void(bool|int|float|std::string)
//     r.Static("money", &GameManager::money);    // class-wide value, dumped as "Class.money"
//   }
//   engine::RegisterReflected<MeshRenderer>();   // loadable by name, methods callable by name
//
// Field types: bool, integers, float/double, std::string, enums with names (below), flag
// sets, Vector2/3/4, Quaternion, Color, std::vector / std::array of any field type, plain
// records with their own Reflect, Ref<GameObject>, Ref<Transform>, Ref<C> for a component
// class C, asset types with an AssetCodec (AssetKind.h), and Event<...> (its persistent
// listeners). A layer mask type (an `int value` member and a `kEverything` constant) reads
// as an int or a list of layer names. Anything else fails to compile at the Field call. A
// field declared RuntimeOnly<V> reads and writes as V and is marked FieldDesc::runtimeOnly.
//
// Enum names, next to the enum (value i is names[i]):
//   template <> struct engine::EnumNames<GameState> {
//     static constexpr std::array names{"Game", "Pause"};
//   };
// or, inside any namespace: ENGINE_ENUM_NAMES(GameState, "Game", "Pause");
// Flag sets (bit i is names[i], JSON: a list of names or an int): add
// `static constexpr bool flags = true;` to the trait, or use ENGINE_FLAG_NAMES(...).
//
// Sections (search for the "// ----" lines):
//   enum and flag names       EnumNames, ENGINE_ENUM_NAMES, ENGINE_FLAG_NAMES
//   field types, calls by name   (detail) how each field type is described (MakeTypeDesc)
//                             and how a method is called with a scene argument (MakeMethod)
//   what Reflect calls        FieldOptions, Reflection<T> (Base, Field, Method, Check, Static)
//   descriptors and registration   TypeDescOf, RecordDescOf, RegisterReflected, RegisterStatic
#include <algorithm>
#include <array>
#include <cassert>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/RuntimeOnly.h"
#include "platform/core/TypeOf.h"
#include "platform/core/Vector.h"
#include "platform/serialization/ReflectedClasses.h"
#include "platform/serialization/StaticValues.h"
#include "platform/serialization/TypeDesc.h"

namespace engine {

// ---------------------------------------------------------------- enum and flag names

/// Member names of an enum; see the top of this file.
template <class E>
struct EnumNames;

#define ENGINE_ENUM_NAMES(E, ...)                     \
  [[maybe_unused]] inline auto EngineEnumNames(E) {   \
    return std::to_array<const char*>({__VA_ARGS__}); \
  }
#define ENGINE_FLAG_NAMES(E, ...)                     \
  [[maybe_unused]] inline auto EngineFlagNames(E) {   \
    return std::to_array<const char*>({__VA_ARGS__}); \
  }

template <class T>
class Reflection;
template <class T>
const TypeDesc& TypeDescOf();
template <class R>
const RecordDesc& RecordDescOf();

/// T declares `static void Reflect(engine::Reflection<T>&)`.
template <class T>
concept Reflectable = requires(Reflection<T>& r) {
  T::Reflect(r);
};

// ---------------------------------------------------------------- field types, calls by name

namespace detail {

template <class E>
concept HasEnumTrait = requires {
  EnumNames<E>::names;
};
template <class E>
concept HasEnumFn = requires(E e) {
  EngineEnumNames(e);
};
template <class E>
concept HasFlagFn = requires(E e) {
  EngineFlagNames(e);
};

template <class E>
constexpr bool IsFlagEnum() {
  if constexpr (HasEnumTrait<E>) {
    if constexpr (requires { EnumNames<E>::flags; })
      return EnumNames<E>::flags;
    else
      return false;
  } else {
    return HasFlagFn<E>;
  }
}

template <class E>
std::vector<std::pair<std::string, long long>> EnumTable() {
  std::vector<std::pair<std::string, long long>> out;
  constexpr bool flags = IsFlagEnum<E>();
  auto add = [&](const auto& names) {
    for (size_t i = 0; i < names.size(); ++i)
      out.emplace_back(std::string(names[i]), flags ? (1LL << i) : static_cast<long long>(i));
  };
  if constexpr (HasEnumTrait<E>)
    add(EnumNames<E>::names);
  else if constexpr (HasEnumFn<E>)
    add(EngineEnumNames(E{}));
  else
    add(EngineFlagNames(E{}));
  return out;
}

template <class T>
struct VectorTraits : std::false_type {};
template <class E, class A>
struct VectorTraits<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct ArrayTraits : std::false_type {};
template <class E, size_t N>
struct ArrayTraits<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr size_t size = N;
};
template <class T>
struct RefTraits : std::false_type {};
template <class U>
struct RefTraits<Ref<U>> : std::true_type {
  using Target = U;
};
template <class T>
struct EventTraits : std::false_type {};
template <class... A>
struct EventTraits<Event<A...>> : std::true_type {};

template <class T>
constexpr bool kAlwaysFalse = false;

template <class T>
concept LayerMaskLike = requires(T t) {
  { t.value } -> std::convertible_to<int>;
  T::kEverything;
};

template <class T>
void SetNumberAccess(TypeDesc& d) {
  if constexpr (std::is_floating_point_v<T>) {
    d.getFloat = [](const void* p) { return static_cast<double>(*static_cast<const T*>(p)); };
    d.setFloat = [](void* p, double v) {
      // Narrowing an out-of-range double is undefined; a file may hold 1e300.
      constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
      *static_cast<T*>(p) = static_cast<T>(std::clamp(v, -kMax, kMax));
    };
  } else {
    d.getInt = [](const void* p) { return static_cast<long long>(*static_cast<const T*>(p)); };
    d.setInt = [](void* p, long long v) { *static_cast<T*>(p) = static_cast<T>(v); };
    using Limits = std::numeric_limits<T>;
    d.intMin = static_cast<long long>(Limits::min());
    d.intMax =
        Limits::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
            ? std::numeric_limits<long long>::max()
            : static_cast<long long>(Limits::max());
  }
}

template <class T>
void DescribeRef(TypeDesc& d) {
  using U = typename RefTraits<T>::Target;
  d.ref = [](void* p) -> RefBase* { return static_cast<T*>(p); };
  if constexpr (std::is_same_v<U, GameObject>) {
    d.kind = FieldKind::ObjectRef;
    d.name = "reference to GameObject";
  } else if constexpr (std::is_same_v<U, Transform>) {
    d.kind = FieldKind::TransformRef;
    d.name = "reference to Transform";
  } else {
    static_assert(std::is_base_of_v<Component, U>, "Ref fields hold objects or components");
    d.kind = FieldKind::ComponentRef;
    d.name = "reference to " + ComponentTypeName(typeid(U));
    d.pickComponent = [](GameObject& go) -> Component* { return go.GetComponent<U>(); };
  }
}

template <class T, class E>
void DescribeList(TypeDesc& d) {
  static_assert(!std::is_same_v<E, bool>,
                "use std::vector<int> or a record: vector<bool> has no element addresses");
  d.kind = FieldKind::List;
  d.element = &TypeDescOf<E>();
  d.name = "list of " + d.element->name;
  d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
  d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
}

template <class T>
TypeDesc MakeTypeDesc() {
  TypeDesc d;
  d.name = ComponentTypeName(typeid(T));
  if constexpr (std::is_same_v<T, bool>) {
    d.kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<T, std::string>) {
    d.kind = FieldKind::String;
    d.name = "text";
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(HasEnumTrait<T> || HasEnumFn<T> || HasFlagFn<T>,
                  "enum field needs engine::EnumNames<E> or ENGINE_ENUM_NAMES next to the enum");
    d.kind = IsFlagEnum<T>() ? FieldKind::Flags : FieldKind::Enum;
    d.enumNames = EnumTable<T>();
    d.getInt = [](const void* p) { return static_cast<long long>(*static_cast<const T*>(p)); };
    d.setInt = [](void* p, long long v) { *static_cast<T*>(p) = static_cast<T>(v); };
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    d.kind = std::is_integral_v<T> ? FieldKind::Int : FieldKind::Float;
    SetNumberAccess<T>(d);
  } else if constexpr (LayerMaskLike<T>) {
    d.kind = FieldKind::LayerMask;
    d.getInt = [](const void* p) {
      return static_cast<long long>(static_cast<const T*>(p)->value);
    };
    d.setInt = [](void* p, long long v) { static_cast<T*>(p)->value = static_cast<int>(v); };
  } else if constexpr (std::is_same_v<T, Vector2>) {
    d.kind = FieldKind::Vector2;
  } else if constexpr (std::is_same_v<T, Vector3>) {
    d.kind = FieldKind::Vector3;
  } else if constexpr (std::is_same_v<T, Vector4>) {
    d.kind = FieldKind::Vector4;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    d.kind = FieldKind::Quaternion;
  } else if constexpr (std::is_same_v<T, Color>) {
    d.kind = FieldKind::Color;
  } else if constexpr (VectorTraits<T>::value) {
    DescribeList<T, typename VectorTraits<T>::Element>(d);
    d.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
  } else if constexpr (ArrayTraits<T>::value) {
    DescribeList<T, typename ArrayTraits<T>::Element>(d);
    d.fixedSize = ArrayTraits<T>::size;
  } else if constexpr (RefTraits<T>::value) {
    DescribeRef<T>(d);
  } else if constexpr (EventTraits<T>::value) {
    d.kind = FieldKind::Event;
    d.persistent = [](void* p) { return &static_cast<T*>(p)->persistent; };
  } else if constexpr (requires { AssetCodec<T>::Kind(); }) {
    d.kind = FieldKind::Asset;
    d.asset = &AssetCodec<T>::Kind();
  } else if constexpr (Reflectable<T>) {
    d.kind = FieldKind::Record;
    d.record = &RecordDescOf<T>();
  } else {
    static_assert(kAlwaysFalse<T>, "this member type cannot be a reflected field");
  }
  return d;
}

/// A method argument as the parameter type the method declares.
template <class P>
std::decay_t<P> ArgAs(const CallArg& a) {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, std::string>) {
    const auto* s = std::get_if<std::string>(&a);
    return s ? *s : std::string();
  } else {
    if (const auto* b = std::get_if<bool>(&a)) return static_cast<D>(*b);
    if (const auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
    if (const auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
    return D{};
  }
}

template <class C, class F, class... A>
MethodFn MakeMethod(F fn) {
  static_assert(sizeof...(A) <= 1, "methods callable by name take at most one argument");
  return [fn](Component& c, const CallArg& arg) {
    C& self = static_cast<C&>(c);
    if constexpr (sizeof...(A) == 0) {
      (void)arg;
      (self.*fn)();
    } else {
      (self.*fn)(ArgAs<A...>(arg));
    }
  };
}

}  // namespace detail

// ---------------------------------------------------------------- what Reflect calls

/// Returned by Reflection::Field for per-field options.
class FieldOptions {
 public:
  FieldOptions(RecordDesc& record, size_t index) : record_(record), index_(index) {}
  /// An empty reference in this field (or in the records and lists inside it) is allowed, or
  /// the game fills it itself (at start, from other fields): `marchline validate` does not
  /// list it.
  FieldOptions& Optional() {
    record_.fields[index_].optional = true;
    return *this;
  }

 private:
  RecordDesc& record_;
  size_t index_;
};

template <class T>
class Reflection {
 public:
  /// `cast` turns the owner pointer the loader holds into a T*; `type` is null for records.
  Reflection(RecordDesc& record, ComponentType* type, std::function<T*(void*)> cast,
             std::string className)
      : record_(record), type_(type), cast_(std::move(cast)), className_(std::move(className)) {}

  /// Adds the fields and methods of base class B (when B declares its own Reflect).
  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs a base class of T");
    if constexpr (Reflectable<B>) {
      auto outer = cast_;
      Reflection<B> rb(
          record_, type_, [outer](void* o) -> B* { return outer(o); },
          detail::ComponentTypeName(typeid(B)));
      B::Reflect(rb);
    }
  }

  /// A field called `name` in scene files and dumps (the C++ member name).
  template <class C, class V>
  FieldOptions Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to T or a base of T");
    assert(!record_.Find(name) && "field reflected twice");
    FieldDesc f;
    f.name = std::move(name);
    auto cast = cast_;
    if constexpr (IsRuntimeOnly<V>::value) {
      // Read and written as the value inside; Instantiate's copy leaves it out.
      f.type = &TypeDescOf<typename V::Value>();
      f.runtimeOnly = true;
      f.at = [cast, member](void* owner) -> void* {
        return &(static_cast<C*>(cast(owner))->*member).value();
      };
    } else {
      f.type = &TypeDescOf<V>();
      f.at = [cast, member](void* owner) -> void* {
        return &(static_cast<C*>(cast(owner))->*member);
      };
    }
    record_.fields.push_back(std::move(f));
    return FieldOptions(record_, record_.fields.size() - 1);
  }

  /// A method callable by name (persistent listeners, Invoke, scene scripts).
  template <class C, class R, class... A>
  void Method(const std::string& name, R (C::*fn)(A...)) {
    AddMethod(name, detail::MakeMethod<C, R (C::*)(A...), A...>(fn));
  }
  template <class C, class R, class... A>
  void Method(const std::string& name, R (C::*fn)(A...) const) {
    AddMethod(name, detail::MakeMethod<C, R (C::*)(A...) const, A...>(fn));
  }

  /// A set-up check for `marchline validate`, run once the file's references are wired. It
  /// appends one line per fault (the field and its value); the loader adds file and object.
  template <class C>
  void Check(void (C::*fn)(std::vector<std::string>& faults) const) {
    static_assert(std::is_base_of_v<C, T>, "the check must belong to T or a base of T");
    auto cast = cast_;
    record_.checks.push_back([cast, fn](void* owner, std::vector<std::string>& faults) {
      (static_cast<const C*>(cast(owner))->*fn)(faults);
    });
  }

  /// A set-up check as Check, for faults with which the game would hang or stop working
  /// (a spawn period of 0, a chain too short to play): `marchline run` and `play` refuse a
  /// scene that has one.
  template <class C>
  void CheckStops(void (C::*fn)(std::vector<std::string>& faults) const) {
    Check(fn);
    record_.stopChecks.push_back(record_.checks.back());
  }

  /// A class-wide value, shown in dumps as "<Class>.<name>".
  template <class V>
  void Static(const std::string& name, V* value) {
    StaticValues::Add(className_ + "." + name, TypeDescOf<V>(), value);
  }

 private:
  void AddMethod(const std::string& name, MethodFn fn) {
    static_assert(std::is_base_of_v<Component, T>, "only components have methods callable by name");
    assert(type_ && "methods need a component type");
    type_->methods[name] = std::move(fn);
  }

  RecordDesc& record_;
  ComponentType* type_;
  std::function<T*(void*)> cast_;
  std::string className_;
};

// ---------------------------------------------------------------- descriptors and registration

template <class T>
const TypeDesc& TypeDescOf() {
  static const TypeDesc desc = detail::MakeTypeDesc<T>();
  return desc;
}

template <class R>
const RecordDesc& RecordDescOf() {
  static const RecordDesc desc = [] {
    RecordDesc d;
    d.name = detail::ComponentTypeName(typeid(R));
    Reflection<R> r(
        d, nullptr, [](void* o) { return static_cast<R*>(o); }, d.name);
    R::Reflect(r);
    return d;
  }();
  return desc;
}

/// Registers component class T by name with its reflected fields and methods. Safe to call
/// more than once. Called from the modules' registration functions (EngineComponents.h,
/// game::RegisterGameComponents).
template <class T>
ComponentType& RegisterReflected() {
  static_assert(std::is_base_of_v<Component, T>, "RegisterReflected is for component classes");
  ComponentType& type = RegisterComponent<T>();
  ReflectedClass& cls = ReflectedClasses::Get(type);
  if (cls.self) return type;
  cls.record.name = type.name;
  cls.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
  if constexpr (Reflectable<T>) {
    Reflection<T> r(
        cls.record, &type, [](void* o) { return static_cast<T*>(o); }, type.name);
    T::Reflect(r);
  }
  return type;
}

/// A class-wide value not declared in a Reflect ("GameManager.money").
template <class V>
void RegisterStatic(const std::string& name, V* value) {
  StaticValues::Add(name, TypeDescOf<V>(), value);
}

}  // namespace engine
